/*
 * Defines the one lcCommon category object that the header declares.
 */
#include "common/kccommonlog.h"

Q_LOGGING_CATEGORY(lcCommon, "kestrella.common")
