#pragma once

#include <QString>

// Draws the 16 x 16 page icons of the settings dialog's tree into folder:
// "BulletIcon_16.png", "KeyboardIcon_16.png", "PlaylistIcon_16.png",
// "PluginsIcon_16.png", "SoundEngineIcon_16.png",
// "SoundEngineExtensionIcon_16.png", "AddonIcon_16.png",
// "VisualizationEngineIcon_16.png", "VisualizationIcon_16.png",
// "SkinsIcon_16.png".
bool sgWriteDialogArt(const QString &folder);
