#pragma once

#include <QString>

// Draws the player's own pictures in the Default skin's style into folder:
// "tray.png" (4 frames of 16 x 16: no sound engine, stopped, playing,
// paused), "check.png" 16 x 16, "MainIcon_16.png", "MainIcon_32.png" and
// "CloseButton.png" (4 frames of 21 x 19: normal, hovered, pressed, disabled),
// "KestrellaHeader.png" 1200 x 68 (the dialog banner), "RenameIcon_16.png"
// and "RenameIcon_32.png".
bool sgWriteResources(const QString &folder);
