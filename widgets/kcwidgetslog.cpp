/*
 * Defines the logging category that the widgets' qCWarning calls name.
 */
#include "widgets/kcwidgetslog.h"

Q_LOGGING_CATEGORY(lcWidgets, "kestrella.widgets")
