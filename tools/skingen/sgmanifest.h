#pragma once

#include "sgmodel.h"

#include <QByteArray>

// The manifest tests read instead of repeating the skin's numbers (JSON):
//
// {
//   "name": "Default", "palette": "normal" | "probe",
//   "childCounts": { "<id>": n, ... },    children of every window, container,
//                                          the menu (21001) and global (100000)
//   "windows": [ {
//       "word": "windowPlayer", "id": 1001, "name": "player", "size": [w, h],
//       "pixmaps": [ PIXMAP... ],
//       "containers": [ { "word", "id", "name", "pixmaps", "elements": [ELEMENT...] } ],
//       "elements": [ ELEMENT... ] } ],
//   "menus": [ { "word", "id", "name", "pixmaps" } ],
//   "global": { "pixmaps": [...] },
//   "fonts": [ "DejaVuSans.ttf" ]
// }
// ELEMENT: { "word", "id", "type", "name",
//            "rect": [x, y, w, h]   (where the widget lies in its window or
//                                    container; absent for laid-out widgets),
//            "pixmaps": [ PIXMAP... ] }
// PIXMAP:  { "role", "file" (entry name in the package), "size": [w, h],
//            "layout": "single" | "row" | "column" | "grid" | "separated",
//            "frames": n, "columns": c, "rows": r,
//            "cells": [[x, y, w, h], ...]   (each frame or grid cell, row by row),
//            "colours": ["#rrggbb", ...]    (probe palette only: the flat colour
//                                            of each cell, same order) }
// Window sizes follow the player's rule: Base plus half the Footer, and
// 300 x 300 for the playlist window, which has no Base.
QByteArray sgManifest(const SgSkin &skin, bool probe);
