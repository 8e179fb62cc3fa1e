#ifndef KESKINPIXMAPSTYLE_H
#define KESKINPIXMAPSTYLE_H

// How a container may grow its picture: the "type" word of a pixmap node. A
// word that is none of these gives 0.
enum KeSkinPixmapStyle { SkinStyleFixed = 1, SkinStyleStretch = 2, SkinStyleBrick = 3, SkinStyleCenter = 4 };

#endif // KESKINPIXMAPSTYLE_H
