#ifndef KCBASSENGINELOG_H
#define KCBASSENGINELOG_H

// "kestrella.bassengine", the log category of the sound engine plug-in,
// plugins/bassengine/. Its debug lines are off in a release build of the
// player unless QT_LOGGING_RULES="kestrella.bassengine.debug=true" turns them
// on.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcBassEngine)

#endif // KCBASSENGINELOG_H
