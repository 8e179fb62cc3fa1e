#ifndef KCSKINFRAME_H
#define KCSKINFRAME_H

#include <QRect>

class QPainter;
class QPixmap;

// Frames of a skin strip: frame n of a strip whose frames are size wide
// starts at x = n * size.width() (or, for grids, a cell at column and row).
// A skin may hold fewer frames than a widget asks for, or none of the size
// it expects: these helpers clip every source rectangle to the picture, so
// a missing frame or cell draws nothing instead of reading past the picture.
namespace KcSkinFrame
{
// The rectangle of frame index (column) in a strip of frames of size, or of
// the cell (column, row) in a grid.
QRect cell(const QSize &size, int column, int row = 0);

// Draws the part of source inside the picture at target's top-left corner,
// unscaled; the part of source outside the picture is left out.
void draw(QPainter &painter, const QPoint &target, const QPixmap &picture, const QRect &source);
} // namespace KcSkinFrame

#endif // KCSKINFRAME_H
