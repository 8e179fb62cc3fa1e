#ifndef KCSKINSLOG_H
#define KCSKINSLOG_H

// "kestrella.skins", the log category of the skins, skins/. Its debug lines
// are off in a release build of the player unless
// QT_LOGGING_RULES="kestrella.skins.debug=true" turns them on.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSkins)

#endif // KCSKINSLOG_H
