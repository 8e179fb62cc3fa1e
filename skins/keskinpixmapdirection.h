#ifndef KESKINPIXMAPDIRECTION_H
#define KESKINPIXMAPDIRECTION_H

// How the frames of a skin picture are laid out, and the axis along which
// its stretch areas grow: the "direction" word of a pixmap node, kept as an
// int in KcSkinPixmap::direction.
enum class KeSkinPixmapDirection {
    Horizontal = 1, // frames side by side; stretched in width
    Vertical = 2,   // frames one below the other; stretched in height
};

#endif // KESKINPIXMAPDIRECTION_H
