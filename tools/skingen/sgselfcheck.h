#pragma once

#include "sgmodel.h"
#include "sgpackage.h"

// Reads "skin.xml" of a finished package back and checks it against the
// generator's own word lists and pictures: every word known, every file
// present, Names unique per window, containers only in the playlist window,
// menu rows of one height, no frame column in the separator colour.
// Prints each problem on stderr; false when there was one.
bool sgSelfCheck(const SgSkin &skin, const SgPackage &package);
