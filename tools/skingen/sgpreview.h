#pragma once

#include "sgmodel.h"

// Pictures of the skin as a user would see it, composed from the skin's
// own frames with sample values (a track playing, a few playlist rows).
// The player window alone, at its window size:
QImage sgPlayerPicture(const SgSkin &skin);
// Player, equalizer, playlist, quick-info, tray control and an open menu
// side by side on a desktop-coloured ground.
QImage sgPreview(const SgSkin &skin);
