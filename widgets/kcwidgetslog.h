#ifndef KCWIDGETSLOG_H
#define KCWIDGETSLOG_H

// "kestrella.widgets", the log category of the skinned windows and widgets,
// widgets/. Its debug lines are off in a release build of the player unless
// QT_LOGGING_RULES="kestrella.widgets.debug=true" turns them on.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcWidgets)

#endif // KCWIDGETSLOG_H
