#ifndef KCCORELOG_H
#define KCCORELOG_H

// "kestrella.core", the log category of the core, core/. Its debug lines are
// off in a release build of the player unless
// QT_LOGGING_RULES="kestrella.core.debug=true" turns them on.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCore)

#endif // KCCORELOG_H
