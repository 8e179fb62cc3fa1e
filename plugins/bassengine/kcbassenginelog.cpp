/*
 * Defines the logging category used by the capture and effects code.
 */
#include "plugins/bassengine/kcbassenginelog.h"

Q_LOGGING_CATEGORY(lcBassEngine, "kestrella.bassengine")
