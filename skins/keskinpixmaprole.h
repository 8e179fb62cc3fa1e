#ifndef KESKINPIXMAPROLE_H
#define KESKINPIXMAPROLE_H

// What a picture of a skin element is for: the "name" word of a pixmap node.
enum KeSkinPixmapRole {
    SkinPixmapBase = 1,
    SkinPixmapProgress = 2,
    SkinPixmapThumb = 3,
    SkinPixmapHeader = 4,
    SkinPixmapFooter = 5,
    SkinPixmapLeft = 6,
    SkinPixmapRight = 7,
    SkinPixmapUp = 8,
    SkinPixmapDown = 9,
    SkinPixmapSpectrum = 10,
    SkinPixmapSpectrumPeek = 11,
    SkinPixmapActive = 12,
    SkinPixmapCustom = 13,
    SkinPixmapOn = 14,
    SkinPixmapOff = 15,
    SkinPixmapTray = 16,
    SkinPixmapFull = 17,
    SkinPixmapShort = 18,
    SkinPixmapSeparator = 19,
    SkinPixmapArrow = 20,
    SkinPixmapRating = 21,
    SkinPixmapSelected = 22,
    SkinPixmapSwitch = 23
};

#endif // KESKINPIXMAPROLE_H
