#ifndef KCLIBRARYLOG_H
#define KCLIBRARYLOG_H

// "kestrella.library", the log category of the media library: library/ with
// audio/, db/ and playlist/. Its debug lines are off in a release build of the
// player unless QT_LOGGING_RULES="kestrella.library.debug=true" turns them on.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcLibrary)

#endif // KCLIBRARYLOG_H
