#ifndef KCGUILOG_H
#define KCGUILOG_H

// "kestrella.gui", the log category of the GUI engine and the hot keys, gui/.
// Its debug lines are off in a release build of the player unless
// QT_LOGGING_RULES="kestrella.gui.debug=true" turns them on.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcGui)

#endif // KCGUILOG_H
