/*
 * Defines the lcDialogs category that the dialogs write their log lines to.
 */
#include "dialogs/kcdialogslog.h"

Q_LOGGING_CATEGORY(lcDialogs, "kestrella.dialogs")
