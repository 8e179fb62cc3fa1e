/*
 * Defines lcCore once, for the files that include its declaring header.
 */
#include "core/kccorelog.h"

Q_LOGGING_CATEGORY(lcCore, "kestrella.core")
