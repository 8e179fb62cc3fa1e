#ifndef KCSKINPIXMAP_H
#define KCSKINPIXMAP_H

#include "skins/keskinpixmapdirection.h"

#include <QList>
#include <QRect>

class KcAdvancedImage;

// One picture of a skin element. Copies share the image pointer; the image
// belongs to the element that holds the record (KcSkinElement), so a copy
// must not outlive it.
class KcSkinPixmap
{
public:
    KcAdvancedImage *image = nullptr;
    // Regions, in image pixels, that are stretched along direction when the
    // picture is scaled; everything else is copied unscaled.
    QList<QRect> rects;
    // KeSkinPixmapDirection.
    int direction = int(KeSkinPixmapDirection::Horizontal);
    // KeSkinPixmapStyle; 0 for a word that is no style.
    int style = 1;
    // KeSkinPixmapRole; 0 for none.
    int role = 0;
};

#endif // KCSKINPIXMAP_H
