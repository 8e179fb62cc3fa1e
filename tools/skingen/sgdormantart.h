#pragma once

#include <QString>

// Draws the pictures of the common library's dormant classes into folder:
// "worldmap.png", an equirectangular world map of 720 x 360 (two pixels per
// degree, longitude -180 at the left edge); the rich-text editor's
// "AddImageIcon_16.png" and "BrowseImageIcon_16.png" (16 x 16) and its
// placement pictures "FloatLeftIcon_64.png", "FloatInIcon_64.png" and
// "FloatRightIcon_64.png" (52 x 64); the avatar editor's
// "Background_800.jpg" (800 x 600).
bool sgWriteDormantPictures(const QString &folder);
