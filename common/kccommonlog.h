#ifndef KCCOMMONLOG_H
#define KCCOMMONLOG_H

// "kestrella.common", the log category of the common library: common/ and
// common/dormant/. Its debug lines are off in a release build of the player
// unless QT_LOGGING_RULES="kestrella.common.debug=true" turns them on.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCommon)

#endif // KCCOMMONLOG_H
