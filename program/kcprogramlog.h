#ifndef KCPROGRAMLOG_H
#define KCPROGRAMLOG_H

// "kestrella.program", the log category of the player program, program/. Its
// debug lines are off in a release build of the player unless
// QT_LOGGING_RULES="kestrella.program.debug=true" turns them on.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcProgram)

#endif // KCPROGRAMLOG_H
