#pragma once

#include "sgmodel.h"
#include "sgpackage.h"

// Turns the skin into its files: every picture as "<Name><Role>.png" in its
// node's image folder, the fonts in "fonts/", and "skin.xml" last. Sets the
// file name of every picture in the skin.
SgPackage sgPackSkin(SgSkin &skin);

// The encoded "skin.xml" alone.
QByteArray sgSkinDocument(const SgSkin &skin);
