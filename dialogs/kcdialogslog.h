#ifndef KCDIALOGSLOG_H
#define KCDIALOGSLOG_H

// "kestrella.dialogs", the log category of the dialogs, dialogs/. Its debug
// lines are off in a release build of the player unless
// QT_LOGGING_RULES="kestrella.dialogs.debug=true" turns them on.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDialogs)

#endif // KCDIALOGSLOG_H
