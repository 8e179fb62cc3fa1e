/*
 * Defines the one logging category object that the header declares.
 */
#include "library/kclibrarylog.h"

Q_LOGGING_CATEGORY(lcLibrary, "kestrella.library")
