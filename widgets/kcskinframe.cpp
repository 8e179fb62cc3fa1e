/*
 * Works out frame rectangles in a skin strip or grid and paints the part of a frame that its
 * picture holds.
 */
#include "widgets/kcskinframe.h"

#include <QPainter>
#include <QPixmap>

namespace KcSkinFrame
{

QRect cell(const QSize &size, int column, int row)
{
    return QRect(QPoint(column * size.width(), row * size.height()), size);
}

void draw(QPainter &painter, const QPoint &target, const QPixmap &picture, const QRect &source)
{
    const QRect clipped = source & picture.rect();
    if (clipped.isEmpty())
        return;
    // The target shifts by what was cut off at the left and top: a source starting at x = -3 is
    // drawn 3 pixels further right.
    painter.drawPixmap(target + (clipped.topLeft() - source.topLeft()), picture, clipped);
}

} // namespace KcSkinFrame
