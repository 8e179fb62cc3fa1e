#pragma once

#include <QString>

// Writes the broken variants of a skin that the reader's tests load, one
// package each, into folder, with "faults.json" naming each file and what
// loading it must do ("loads", "skips", "fails"). Every variant is the probe
// skin named "Default" with one fault:
//   omit-global        no "global" node                         fails
//   unknown-element    an element word no table has             skips (warning)
//   bad-property-word  a property word no table has             fails
//   bad-window-word    a window word no table has               fails
//   jpeg-image         the player's Base stored as JPEG bytes   fails
//   capital-skin-xml   the document entry named "Skin.XML"      loads
//   missing-font-file  a font node whose file is not stored     fails
//   dotdot-entry       a picture at "images/Player/../../x.png" fails
//   oversized-image    a 4097 x 8 picture                       fails
//   container-in-player a container among the player's elements loads (binding fails)
bool sgWriteFaults(const QString &folder, const QString &fontPath);
