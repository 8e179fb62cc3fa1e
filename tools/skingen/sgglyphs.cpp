/*
 * Draws a button symbol into a box with the caller's painter. sgDrawGlyph moves and scales the
 * painter so that a 10 x 10 grid fills the largest centred square, then one switch case draws the
 * symbol in grid units. Solid shapes use the brush without a pen; line symbols switch to a pen
 * whose width is worked out back from device pixels, so it keeps its thickness at any size. Two
 * helpers build the triangles and arrow heads that several symbols share. The painter's state is
 * saved and restored around the drawing.
 */
#include "sgglyphs.h"

#include <QPainterPath>

namespace
{

// Shapes are designed on a 10 x 10 grid.
QPainterPath triangle(double x, double y, double w, double h, bool right)
{
    // The box x, y, w, h bounds the triangle: the tip lies halfway down the side it points to, and
    // the opposite side is a full edge.
    QPainterPath path;
    if (right) {
        path.moveTo(x, y);
        path.lineTo(x + w, y + h / 2);
        path.lineTo(x, y + h);
    } else {
        path.moveTo(x + w, y);
        path.lineTo(x, y + h / 2);
        path.lineTo(x + w, y + h);
    }
    path.closeSubpath();
    return path;
}

// Builds a head that reaches back from tip by size and is 1.5 times size wide. direction must have
// length 1, because it is scaled by size as it stands. With tip (9, 3), direction (1, 0) and size
// 2 the back corners are (7, 4.5) and (7, 1.5).
QPainterPath arrowHead(QPointF tip, QPointF direction, double size)
{
    const QPointF normal(-direction.y(), direction.x());
    QPainterPath path;
    path.moveTo(tip);
    path.lineTo(tip - direction * size + normal * size * 0.75);
    path.lineTo(tip - direction * size - normal * size * 0.75);
    path.closeSubpath();
    return path;
}

} // namespace

void sgDrawGlyph(QPainter &p, const QRectF &box, SgGlyph glyph, const QColor &colour)
{
    // Returns before save(), so the painter stays untouched.
    if (glyph == SgGlyph::None)
        return;
    // The shorter side sets the scale, so symbols keep their proportions in a wide or tall box. A
    // 30 x 20 box gives side 20, a scale of 2 and a left margin of 5.
    const double side = std::min(box.width(), box.height());
    p.save();
    p.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    p.scale(side / 10.0, side / 10.0);
    // The pen is scaled along with the grid, so widths are divided by that scale first: at side 20
    // a unit is 0.5, and the pen of 0.65 grid units comes out 1.3 pixels wide. This counts pixels
    // of the painter as passed in, before any scale of its own.
    const double unit = 10.0 / side; // one device pixel in grid units
    QPen pen(colour, 1.3 * unit);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // Switches from filling to outlining. It captures pen by reference, so a case that changes cap
    // or width must do so before calling it. A case that fills again afterwards has to clear the
    // pen and set the brush back itself.
    const auto stroke = [&] {
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
    };
    switch (glyph) {
    case SgGlyph::Play:
        p.drawPath(triangle(2.5, 1, 6.5, 8, true));
        break;
    case SgGlyph::Pause:
        p.drawRect(QRectF(2, 1, 2.2, 8));
        p.drawRect(QRectF(5.8, 1, 2.2, 8));
        break;
    case SgGlyph::Stop:
        p.drawRect(QRectF(1.5, 1.5, 7, 7));
        break;
    case SgGlyph::Prev:
        // Prev and Next mirror each other about x = 5, so a change to one needs the matching
        // change in the other: the bar from 1 to 2.6 here answers the one from 7.4 to 9 there. The
        // two triangles overlap by 0.2, which leaves no gap between them.
        p.drawRect(QRectF(1, 1.5, 1.6, 7));
        p.drawPath(triangle(2.6, 1.5, 3.4, 7, false));
        p.drawPath(triangle(5.8, 1.5, 3.4, 7, false));
        break;
    case SgGlyph::Next:
        p.drawPath(triangle(0.8, 1.5, 3.4, 7, true));
        p.drawPath(triangle(4.0, 1.5, 3.4, 7, true));
        p.drawRect(QRectF(7.4, 1.5, 1.6, 7));
        break;
    case SgGlyph::Eject:
        p.drawPath([] {
            QPainterPath t;
            t.moveTo(5, 1);
            t.lineTo(9, 5.8);
            t.lineTo(1, 5.8);
            t.closeSubpath();
            return t;
        }());
        p.drawRect(QRectF(1, 7, 8, 1.8));
        break;
    case SgGlyph::Close:
        pen.setCapStyle(Qt::RoundCap);
        pen.setWidthF(1.5 * unit);
        stroke();
        p.drawLine(QPointF(2, 2), QPointF(8, 8));
        p.drawLine(QPointF(8, 2), QPointF(2, 8));
        break;
    case SgGlyph::Minimize:
        p.drawRect(QRectF(2, 6.8, 6, 1.6));
        break;
    case SgGlyph::Menu:
        p.drawPath([] {
            QPainterPath t;
            t.moveTo(1.5, 3);
            t.lineTo(8.5, 3);
            t.lineTo(5, 7.2);
            t.closeSubpath();
            return t;
        }());
        break;
    case SgGlyph::Playlist:
        for (int i = 0; i < 3; ++i) {
            p.drawRect(QRectF(1, 1.5 + i * 3, 1.6, 1.6));
            p.drawRect(QRectF(3.6, 1.5 + i * 3, 5.4, 1.6));
        }
        break;
    case SgGlyph::Equalizer: {
        // Bars hang from 9 minus their height, so they share the base line y = 9: the first runs
        // from y = 4 down to 9.
        const double heights[] = {5, 8, 3.5, 6.5};
        for (int i = 0; i < 4; ++i)
            p.drawRect(QRectF(1 + i * 2.2, 9 - heights[i], 1.5, heights[i]));
        break;
    }
    case SgGlyph::Pin:
        p.drawPath([] {
            QPainterPath t;
            t.moveTo(5, 1);
            t.lineTo(9, 5.5);
            t.lineTo(1, 5.5);
            t.closeSubpath();
            return t;
        }());
        p.drawRect(QRectF(4.1, 5.5, 1.8, 3.5));
        break;
    case SgGlyph::Repeat: {
        stroke();
        // Two separate open runs in one path, the second begun by moveTo. They must be drawn while
        // the brush is off, or each run would be filled as if closed.
        QPainterPath loop;
        loop.moveTo(7.5, 3);
        loop.lineTo(2.5, 3);
        loop.quadTo(1, 3, 1, 4.5);
        loop.lineTo(1, 5.5);
        loop.moveTo(2.5, 7);
        loop.lineTo(7.5, 7);
        loop.quadTo(9, 7, 9, 5.5);
        loop.lineTo(9, 4.5);
        p.drawPath(loop);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        // The heads reach back to x = 7 and x = 3, past the line ends at 7.5 and 2.5, so line and
        // head join without a gap.
        p.drawPath(arrowHead(QPointF(9, 3), QPointF(1, 0), 2));
        p.drawPath(arrowHead(QPointF(1, 7), QPointF(-1, 0), 2));
        break;
    }
    case SgGlyph::Shuffle: {
        stroke();
        QPainterPath lines;
        lines.moveTo(1, 2.5);
        lines.cubicTo(4.5, 2.5, 4.5, 7.5, 7.5, 7.5);
        lines.moveTo(1, 7.5);
        lines.cubicTo(4.5, 7.5, 4.5, 2.5, 7.5, 2.5);
        p.drawPath(lines);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        // With tip 9.5 and size 2 the back of each head lies at x = 7.5, exactly where the curves
        // end. The flat pen cap keeps the line from reaching into the head.
        p.drawPath(arrowHead(QPointF(9.5, 2.5), QPointF(1, 0), 2));
        p.drawPath(arrowHead(QPointF(9.5, 7.5), QPointF(1, 0), 2));
        break;
    }
    case SgGlyph::Speaker: {
        QPainterPath s;
        s.moveTo(1, 3.5);
        s.lineTo(3, 3.5);
        s.lineTo(6, 1);
        s.lineTo(6, 9);
        s.lineTo(3, 6.5);
        s.lineTo(1, 6.5);
        s.closeSubpath();
        p.drawPath(s);
        stroke();
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at -60 and spanning 120 gives a wave that opens evenly to the right.
        p.drawArc(QRectF(4.5, 3, 4, 4), -60 * 16, 120 * 16);
        break;
    }
    case SgGlyph::Settings: {
        // Three faders.
        stroke();
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(1, 2 + i * 3), QPointF(9, 2 + i * 3));
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        // Each value is the centre of a knob along its line. The first square runs from 5.5 to
        // 7.5, and its y from 1 to 3 centres it on the line at y = 2.
        const double knobs[] = {6.5, 2.5, 5};
        for (int i = 0; i < 3; ++i)
            p.drawRect(QRectF(knobs[i] - 1, 1 + i * 3, 2, 2));
        break;
    }
    case SgGlyph::Info:
        p.drawEllipse(QRectF(4, 0.8, 2, 2));
        p.drawRect(QRectF(4.1, 3.8, 1.8, 5.4));
        p.drawRect(QRectF(3, 3.8, 1.5, 1.2));
        p.drawRect(QRectF(3, 8, 4, 1.2));
        break;
    case SgGlyph::Record:
        p.drawEllipse(QRectF(2, 2, 6, 6));
        break;
    case SgGlyph::Plus:
        p.drawRect(QRectF(4.2, 1.5, 1.6, 7));
        p.drawRect(QRectF(1.5, 4.2, 7, 1.6));
        break;
    case SgGlyph::Minus:
        p.drawRect(QRectF(1.5, 4.2, 7, 1.6));
        break;
    case SgGlyph::Dots:
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QRectF(1 + i * 3, 4, 2, 2));
        break;
    case SgGlyph::Sort:
        // Shaft and head overlap by 0.2: this head ends at y = 3.2 while its shaft starts at 3,
        // and the other head begins at 6.8 while its shaft ends at 7.
        p.drawPath(arrowHead(QPointF(3, 1), QPointF(0, -1), 2.2));
        p.drawRect(QRectF(2.3, 3, 1.4, 6));
        p.drawPath(arrowHead(QPointF(7, 9), QPointF(0, 1), 2.2));
        p.drawRect(QRectF(6.3, 1, 1.4, 6));
        break;
    case SgGlyph::Left:
        p.drawPath(triangle(2.5, 1, 5, 8, false));
        break;
    case SgGlyph::Right:
        p.drawPath(triangle(2.5, 1, 5, 8, true));
        break;
    case SgGlyph::Up:
        p.drawPath([] {
            QPainterPath t;
            t.moveTo(5, 3);
            t.lineTo(8, 7);
            t.lineTo(2, 7);
            t.closeSubpath();
            return t;
        }());
        break;
    case SgGlyph::Down:
        p.drawPath([] {
            QPainterPath t;
            t.moveTo(2, 3);
            t.lineTo(8, 3);
            t.lineTo(5, 7);
            t.closeSubpath();
            return t;
        }());
        break;
    case SgGlyph::Library:
        stroke();
        p.drawRect(QRectF(1.5, 2.5, 7, 6));
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRect(QRectF(1, 1, 4, 2));
        p.drawRect(QRectF(3, 5, 4, 1.2));
        break;
    case SgGlyph::Window:
        stroke();
        p.drawRect(QRectF(1.5, 2, 7, 6));
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRect(QRectF(1, 1.5, 8, 2));
        break;
    case SgGlyph::Power:
        pen.setCapStyle(Qt::RoundCap);
        stroke();
        // Starts at 60 degrees and runs 300 degrees clockwise to 120, which leaves a gap of 60
        // degrees around the top for the upright line.
        p.drawArc(QRectF(1.5, 1.8, 7, 7), 60 * 16, -300 * 16);
        p.drawLine(QPointF(5, 0.8), QPointF(5, 4.5));
        break;
    case SgGlyph::None:
        break;
    case SgGlyph::Copy:
        stroke();
        // With the brush off, the edges of both sheets show where they overlap.
        p.drawRect(QRectF(1.5, 1.5, 5, 5.5));
        p.drawRect(QRectF(3.5, 3.5, 5, 5.5));
        break;
    }
    // Undoes the grid transform as well as the pen and brush, so a caller can go on in its own
    // coordinates.
    p.restore();
}
