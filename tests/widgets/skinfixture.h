// Skin elements built in code for widget tests: flat-coloured pictures with
// the records the skin reader would make.
#ifndef SKINFIXTURE_H
#define SKINFIXTURE_H

#include "skins/kcadvancedimage.h"
#include "skins/kcskinelement.h"

#include <QImage>
#include <QPainter>

namespace skinfixture
{
// A picture of size whose rows of height rowHeight are filled with the
// colours in turn (one colour fills it all).
inline QImage stripes(const QSize &size, const QList<QColor> &colours, int rowHeight = 0)
{
    QImage image(size, QImage::Format_ARGB32);
    if (rowHeight <= 0)
        rowHeight = size.height();
    QPainter painter(&image);
    for (int i = 0; i * rowHeight < size.height(); ++i)
        painter.fillRect(0, i * rowHeight, size.width(), rowHeight, colours.at(i % colours.size()));
    return image;
}

inline void addPixmap(KcSkinElement &element, int role, const QImage &image, int style = 1,
                      const QList<QRect> &rects = {}, int direction = 1)
{
    KcSkinPixmap record;
    record.image = new KcAdvancedImage(image, 0, nullptr);
    record.rects = rects;
    record.direction = direction;
    record.style = style;
    record.role = role;
    element.setPixmap(record);
}

inline void addFlat(KcSkinElement &element, int role, const QSize &size, const QColor &colour, int style = 1)
{
    addPixmap(element, role, stripes(size, {colour}), style);
}
} // namespace skinfixture

#endif // SKINFIXTURE_H
