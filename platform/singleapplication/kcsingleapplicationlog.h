#ifndef KCSINGLEAPPLICATIONLOG_H
#define KCSINGLEAPPLICATIONLOG_H

// "kestrella.singleapplication", the log category of the single-instance
// layer (platform/singleapplication): the instance claim and the message
// server.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSingleApplication)

#endif // KCSINGLEAPPLICATIONLOG_H
