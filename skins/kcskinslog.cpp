/*
 * Defines the category function lcSkins() once for the files that log to it.
 */
#include "skins/kcskinslog.h"

Q_LOGGING_CATEGORY(lcSkins, "kestrella.skins")
