/*
 * Defines the one logging category object behind the header's declaration.
 */
#include "platform/singleapplication/kcsingleapplicationlog.h"

Q_LOGGING_CATEGORY(lcSingleApplication, "kestrella.singleapplication")
