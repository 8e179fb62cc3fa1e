#pragma once

#include "sgmodel.h"

// The whole Default skin in one palette: probe gives every frame a flat
// colour of its own. fontPath names the TTF the skin ships (none when empty).
SgSkin sgDefaultSkin(bool probe, const QString &name, const QString &fontPath);
