/*
 * Defines the category once for the files that declare lcProgram.
 */
#include "program/kcprogramlog.h"

Q_LOGGING_CATEGORY(lcProgram, "kestrella.program")
