/*
 * Defines the one category object that the header declares for its users.
 */
#include "host/kchostlog.h"

Q_LOGGING_CATEGORY(lcHost, "kestrella.host")
