/*
 * Defines the log category that the GUI code writes its messages to.
 */
#include "gui/kcguilog.h"

Q_LOGGING_CATEGORY(lcGui, "kestrella.gui")
