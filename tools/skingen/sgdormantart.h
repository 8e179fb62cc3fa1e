#pragma once

#include <QString>

// Draws the pictures of the common library's dormant classes into folder:
// "worldmap.png", an equirectangular world map of 720 x 360 (two pixels per
// degree, longitude -180 at the left edge).
bool sgWriteDormantPictures(const QString &folder);
