#ifndef KCHOSTLOG_H
#define KCHOSTLOG_H

// "kestrella.host", the log category of the plug-in host, host/. Its debug
// lines are off in a release build of the player unless
// QT_LOGGING_RULES="kestrella.host.debug=true" turns them on.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcHost)

#endif // KCHOSTLOG_H
