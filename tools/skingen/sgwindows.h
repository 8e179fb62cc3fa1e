#pragma once

#include "sgart.h"

#include <QStringList>

// The Default skin, window by window. Each builder returns its finished
// node: properties, pictures and elements.
SgNode sgGlobalSection(SgArt &art);
SgNode sgContextMenu(SgArt &art);
SgNode sgPlayerWindow(SgArt &art);
SgNode sgPlaylistWindow(SgArt &art);
SgNode sgEqualizerWindow(SgArt &art);
SgNode sgQuickInfoWindow(SgArt &art);
QList<SgNode> sgTrayControlWindows(SgArt &art);

// "Custom" and the player's built-in equalizer presets, in the player's order.
QStringList sgPresetNames();
