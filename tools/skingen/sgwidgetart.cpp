/*
 * Paints the common look of the skin: bodies, panels and rules straight onto a painter, and the
 * frame strips of buttons, toggles, sliders, digits and ratings through SgArt. A strip function
 * hands SgArt a lambda that paints one frame, and the frame number it receives selects the
 * colours. Buttons and toggles go from face(), which picks the colours, to key(), which draws the
 * plate, and then put a glyph or emblem on top. Nothing is kept between calls; body, inset, rule,
 * text and segments restore the painter, while key and star leave their pen and brush set.
 */
#include "sgwidgetart.h"

#include "sgicons.h"
#include "sgproperties.h"
#include "sgscheme.h"

#include <cmath>
#include <QLinearGradient>
#include <QPainterPath>

namespace sga
{

namespace
{

// Linear blend per channel: t = 0 gives a, t = 1 gives b, and 0.35 keeps 65 percent of a. Alpha is
// not carried over, so the result is opaque.
QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

// Face colours of the four button states: top, bottom, glyph.
struct Face {
    // edge is the colour of the outline stroked by key(). face() fills these members by position,
    // so their order must not change.
    QColor top, bottom, glyph, edge;
};

// States are 0 normal, 1 hovered, 2 pressed and 3 disabled; other values fall back to normal. on
// changes the glyph colour alone, and a disabled face ignores it.
Face face(int state, bool on)
{
    switch (state) {
    case 1:
        return {{92, 98, 110}, {64, 69, 79}, on ? sgc::AccentLight : QColor(255, 255, 255), {10, 11, 14}};
    case 2:
        // The gradient is turned round here, darker at the top than at the bottom, which makes the
        // key look pushed in.
        return {{34, 37, 43}, {48, 52, 60}, on ? sgc::Accent : sgc::AccentLight, {8, 9, 11}};
    case 3:
        return {{52, 55, 61}, {48, 51, 57}, sgc::TextOff, {28, 30, 34}};
    default:
        return {{78, 83, 94}, {54, 58, 67}, on ? sgc::AccentLight : sgc::Text, {12, 13, 16}};
    }
}

// A rounded key with a 1 px edge and a light rim on its upper half.
void key(QPainter &p, const QRectF &r, const Face &f, double radius)
{
    // A 1 px pen is centred on its path, so half a pixel of inset keeps the edge within the frame
    // and on whole pixels: 0.5 to 17.5 in an 18 px frame covers pixels 0 to 17.
    const QRectF outer = r.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(outer.topLeft(), outer.bottomLeft());
    g.setColorAt(0, f.top);
    g.setColorAt(1, f.bottom);
    p.setPen(QPen(f.edge, 1));
    p.setBrush(g);
    p.drawRoundedRect(outer, radius, radius);
    // The rim is weaker on dark faces. The normal top has a lightness of 86 and gets alpha 40;
    // pressed at about 38 and disabled at about 56 get 14.
    p.setPen(QPen(QColor(255, 255, 255, f.top.lightness() > 60 ? 40 : 14), 1));
    p.setBrush(Qt::NoBrush);
    // Starts and stops one radius in from the sides, so the straight line does not run across the
    // rounded corners.
    p.drawLine(QPointF(outer.left() + radius, outer.top() + 1),
               QPointF(outer.right() - radius, outer.top() + 1));
}

// A pixel-exact seven-segment symbol filling the cell but its right column
// (the gap to the next symbol). Segment bits: 0 top, 1 upper right, 2 lower
// right, 3 bottom, 4 lower left, 5 upper left, 6 middle.
void segments(QPainter &p, const QRect &cell, int mask, const QColor &lit)
{
    // A cell of 6 by 9 leaves 5 columns for the symbol. mid is then row 4, and the upper and lower
    // bars take rows 1 to 3 and 5 to 7. The segments do not overlap and the corner pixels stay
    // dark.
    const QRect r = cell.adjusted(0, 0, -1, 0);
    const int mid = r.top() + r.height() / 2;
    const QRect rects[7] = {
        {r.left() + 1, r.top(), r.width() - 2, 1},     {r.right(), r.top() + 1, 1, mid - r.top() - 1},
        {r.right(), mid + 1, 1, r.bottom() - mid - 1}, {r.left() + 1, r.bottom(), r.width() - 2, 1},
        {r.left(), mid + 1, 1, r.bottom() - mid - 1},  {r.left(), r.top() + 1, 1, mid - r.top() - 1},
        {r.left() + 1, mid, r.width() - 2, 1},
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int s = 0; s < 7; ++s)
        if ((mask >> s) & 1)
            p.fillRect(rects[s], lit);
    p.restore();
}

// The index is the digit itself, and the bits follow the order of rects in segments(), which tests
// the lowest seven.
const int DigitMasks[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};

} // namespace

QFont font(int pixelSize, bool bold)
{
    QFont f(sgp::FontFamily);
    // Sized in pixels rather than points, so the text fits its fixed pixel rects whatever the
    // screen's resolution.
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

void text(QPainter &p, const QRect &r, const QString &s, int pixelSize, const QColor &c, bool bold,
          Qt::Alignment align)
{
    p.save();
    p.setFont(font(pixelSize, bold));
    p.setPen(c);
    p.drawText(r, int(align), s);
    p.restore();
}

void body(QPainter &p, const QRect &r, bool outline)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, sgc::BodyTop);
    g.setColorAt(1, sgc::BodyBottom);
    p.fillRect(r, g);
    if (outline) {
        p.setPen(sgc::Outline);
        p.setBrush(Qt::NoBrush);
        // A 1 px outline drawn by drawRect covers one pixel more than the rect's size, so the rect
        // shrinks by one to keep the right and bottom lines inside r.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(sgc::Rim);
        p.drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
        // Begins at row 2, since the line above has already painted the corner pixel at row 1.
        p.drawLine(r.left() + 1, r.top() + 2, r.left() + 1, r.bottom() - 1);
    }
    p.restore();
}

void inset(QPainter &p, const QRect &r, const QColor &fill)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(r, fill);
    p.setPen(sgc::PanelEdge);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.setPen(QColor(255, 255, 255, 30));
    // The light edge lies outside r, one pixel below and to the right. A panel from x 70 to 173
    // and y 55 to 67 also paints column 174 and row 68, so callers must leave that pixel free.
    p.drawLine(r.left(), r.bottom() + 1, r.right() + 1, r.bottom() + 1);
    p.drawLine(r.right() + 1, r.top(), r.right() + 1, r.bottom() + 1);
    p.restore();
}

void rule(QPainter &p, int x1, int x2, int y)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // Both lines are translucent, so the rule follows the body's gradient. It takes up two pixel
    // rows, y and y + 1.
    p.setPen(QColor(0, 0, 0, 110));
    p.drawLine(x1, y, x2, y);
    p.setPen(QColor(255, 255, 255, 26));
    p.drawLine(x1, y + 1, x2, y + 1);
    p.restore();
}

SgPixmap button(SgArt &art, QSize frame, SgGlyph glyph, const QImage &ground)
{
    return art.frames(
        "BasePixmap", frame, 4, Qt::Horizontal,
        [glyph](QPainter &p, const QRect &r, int state) {
            const Face f = face(state, false);
            key(p, r, f, 3);
            // The glyph box is half the shorter side, 9 px in an 18 px frame.
            const double g = std::min(r.width(), r.height()) * 0.5;
            QRectF box(0, 0, g, g);
            // A pressed key moves its glyph half a pixel down, in step with the reversed gradient.
            box.moveCenter(QRectF(r).center() + QPointF(0, state == 2 ? 0.5 : 0));
            sgDrawGlyph(p, box, glyph, f.glyph);
        },
        ground);
}

SgPixmap emblemButton(SgArt &art, QSize frame, const QImage &ground)
{
    return art.frames(
        "BasePixmap", frame, 4, Qt::Horizontal,
        [](QPainter &p, const QRect &r, int state) {
            key(p, r, face(state, false), 3);
            const double g = std::min(r.width(), r.height()) * 0.72;
            QRectF box(0, 0, g, g);
            box.moveCenter(QRectF(r).center() + QPointF(0, state == 2 ? 0.5 : 0));
            // The emblem has its own colour variants, so the glyph colour from face() goes unused
            // here; variant 1 is the disabled look.
            sgDrawEmblem(p, box, state == 3 ? 1 : 0);
        },
        ground);
}

SgPixmap flatButton(SgArt &art, QSize frame, SgGlyph glyph, const QImage &ground)
{
    return art.frames(
        "BasePixmap", frame, 4, Qt::Horizontal,
        [glyph](QPainter &p, const QRect &r, int state) {
            QColor glyphColour = state == 3 ? sgc::TextOff : sgc::TextDim;
            // The normal and disabled states skip this and show the bare ground with the glyph on
            // it, so the button looks flat at rest.
            if (state == 1 || state == 2) {
                p.setPen(Qt::NoPen);
                p.setBrush(state == 1 ? QColor(255, 255, 255, 36) : QColor(0, 0, 0, 90));
                p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
                // Close turns the same red on hover and press, with the well behind it telling the
                // two apart; other glyphs turn white, then accent.
                glyphColour = glyph == SgGlyph::Close
                                  ? QColor(255, 120, 110)
                                  : (state == 1 ? QColor(255, 255, 255) : sgc::AccentLight);
            }
            // Sized from the height alone: a 12 px frame gives a box of about 7.4 px.
            QRectF box(0, 0, r.height() * 0.62, r.height() * 0.62);
            box.moveCenter(QRectF(r).center());
            sgDrawGlyph(p, box, glyph, glyphColour);
        },
        ground);
}

SgPixmap toggle(SgArt &art, QSize frame, SgGlyph glyph, const QImage &ground)
{
    return art.frames(
        "BasePixmap", frame, 7, Qt::Horizontal,
        [glyph](QPainter &p, const QRect &r, int n) {
            // Frame 4, for example, is on with state 1, hovered. Frame 6 must be tested before the
            // remainder is taken, as 6 % 3 would make it the normal state.
            const bool on = n >= 3 && n < 6;
            const int state = n == 6 ? 3 : n % 3;
            Face f = face(state, on);
            // The accent tint skips the pressed state, so pressed on and pressed off differ in
            // their glyph colour alone.
            if (on && state != 2) {
                f.top = mix(f.top, sgc::AccentDark, 0.35);
                f.bottom = mix(f.bottom, sgc::AccentDark, 0.35);
            }
            key(p, r, f, 3);
            const double g = std::min(r.width(), r.height()) * 0.56;
            QRectF box(0, 0, g, g);
            box.moveCenter(QRectF(r).center() + QPointF(0, state == 2 ? 0.5 : 0));
            sgDrawGlyph(p, box, glyph, f.glyph);
        },
        ground);
}

SgPixmap track(SgArt &art, const QString &role, QSize size, Qt::Orientation o, bool filled,
               const QImage &ground)
{
    return art.single(
        role, size,
        [o, filled](QPainter &p, const QRect &r, int) {
            const QRectF groove = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
            const double radius = std::min(r.width(), r.height()) / 2.0;
            // The gradient runs across the groove, not along it: top to bottom on a horizontal
            // track, left to right on a vertical one.
            QLinearGradient g(groove.topLeft(),
                              o == Qt::Horizontal ? groove.bottomLeft() : groove.topRight());
            // Both kinds share the same outline and radius, so the filled copy covers the empty
            // track exactly when laid over it.
            if (filled) {
                g.setColorAt(0, sgc::AccentLight);
                g.setColorAt(1, sgc::Accent);
                p.setPen(QPen(sgc::AccentDark, 1));
            } else {
                g.setColorAt(0, QColor(10, 11, 13));
                g.setColorAt(1, QColor(26, 28, 33));
                p.setPen(QPen(QColor(8, 9, 11), 1));
            }
            p.setBrush(g);
            p.drawRoundedRect(groove, radius, radius);
        },
        ground);
}

SgPixmap thumb(SgArt &art, QSize frame, Qt::Orientation o, const QImage &ground)
{
    return art.frames(
        "ThumbPixmap", frame, 4, Qt::Horizontal,
        [o](QPainter &p, const QRect &r, int state) {
            QRectF k = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
            const double radius = std::min(k.width(), k.height()) / 2.0;
            // Runs from top to bottom for both orientations, so the light seems to come from above
            // on vertical sliders too.
            QLinearGradient g(k.topLeft(), k.bottomLeft());
            QColor top(236, 238, 242), bottom(178, 184, 194);
            if (state == 1) {
                top = QColor(255, 255, 255);
                bottom = QColor(206, 212, 222);
            } else if (state == 2) {
                top = sgc::AccentLight;
                bottom = sgc::Accent;
            } else if (state == 3) {
                top = QColor(110, 114, 122);
                bottom = QColor(92, 96, 104);
            }
            g.setColorAt(0, top);
            g.setColorAt(1, bottom);
            p.setPen(QPen(QColor(14, 15, 18), 1));
            p.setBrush(g);
            p.drawRoundedRect(k, radius, radius);
            // A grip line across the thumb.
            p.setPen(QPen(QColor(0, 0, 0, state == 3 ? 40 : 70), 1));
            const QPointF c = k.center();
            // The grip stands at right angles to the travel, and thumbs too small for it go
            // without. k is 1 px smaller than the frame, so the frame must be at least 9 px wide,
            // or 7 px high for a vertical slider. Rounding down and adding 0.5 puts the line on
            // one pixel column: a 12 px frame has its centre at 6 and the line at 6.5.
            if (o == Qt::Horizontal && k.width() >= 8)
                p.drawLine(QPointF(std::floor(c.x()) + 0.5, k.top() + 2.5),
                           QPointF(std::floor(c.x()) + 0.5, k.bottom() - 2.5));
            else if (o == Qt::Vertical && k.height() >= 6)
                p.drawLine(QPointF(k.left() + 2.5, std::floor(c.y()) + 0.5),
                           QPointF(k.right() - 2.5, std::floor(c.y()) + 0.5));
        },
        ground);
}

SgPixmap digits(SgArt &art, QSize digit, int separatorWidth, int extras, bool colon, const QColor &ground)
{
    // The list gives the frame count, 10 + extras for extras from 0 to 3. The extras build on each
    // other, so a minus cannot be had without the separator before it.
    QList<int> widths(10, digit.width());
    if (extras >= 1)
        widths << separatorWidth;
    if (extras >= 2)
        widths << digit.width();
    if (extras >= 3)
        widths << digit.width();
    // Tall strips draw their digits in the skin's bold face, small ones as
    // pixel segments.
    const bool text = digit.height() >= 11;
    // The separator frame may be narrower than a digit, so each frame has its own width and a
    // marking colour lies between them. A status element must name that same colour in its
    // ColorSeparator property.
    return art.separated(
        "BasePixmap", widths, digit.height(), sgc::Separator, [=](QPainter &p, const QRect &r, int n) {
            p.fillRect(r, ground);
            if (n < 10) {
                // The local flag text hides the function of that name, hence the sga:: on the
                // call.
                if (text)
                    sga::text(p, r.adjusted(0, 0, 0, 1), QString::number(n), digit.height(), sgc::Lcd, true,
                              Qt::AlignCenter);
                else
                    segments(p, r, DigitMasks[n], sgc::Lcd);
                return;
            }
            // From here on n is 10 for the separator, 11 for the minus and 12 for the blank, which
            // matches no branch and keeps just the ground filled in above.
            p.save();
            p.setRenderHint(QPainter::Antialiasing, false);
            const int s = text ? 2 : 1;
            // Centres the dot: a 3 px wide frame with a 1 px dot gives column 1.
            const int x = r.left() + (r.width() - s) / 2;
            if (n == 10 && colon) {
                // The dots sit at one and two thirds of the height: rows 3 and 6 in a frame 9 px
                // high.
                p.fillRect(x, r.top() + r.height() / 3 - s / 2, s, s, sgc::Lcd);
                p.fillRect(x, r.top() + 2 * r.height() / 3 - s / 2 + (text ? 1 : 0), s, s, sgc::Lcd);
            } else if (n == 10) {
                // The point rests on the bottom row, level with the foot of the digits.
                p.fillRect(x, r.bottom() - s + 1, s, s, sgc::Lcd);
            } else if (n == 11) {
                // Minus; frame 12 is the blank sign.
                p.fillRect(r.left() + 1, r.top() + (r.height() - s) / 2 + (text ? 1 : 0), r.width() - 3, s,
                           sgc::Lcd);
            }
            p.restore();
        });
}

SgPixmap playbackStates(SgArt &art, QSize frame, const QColor &ground)
{
    return art.frames("BasePixmap", frame, 4, Qt::Horizontal, [ground](QPainter &p, const QRect &r, int n) {
        p.fillRect(r, ground);
        const QRectF box = QRectF(r).adjusted(1.5, 1.5, -1.5, -1.5);
        const SgGlyph glyphs[] = {SgGlyph::Stop, SgGlyph::Play, SgGlyph::Pause, SgGlyph::Dots};
        // Playing alone gets the full display colour; the other states fade 35 percent towards the
        // ground.
        sgDrawGlyph(p, box, glyphs[n], n == 1 ? sgc::Lcd : mix(sgc::Lcd, ground, 0.35));
    });
}

void star(QPainter &p, const QRectF &r, const QColor &fill, const QColor &edge)
{
    QPainterPath path;
    // A star's lower tips reach about 0.81 of the radius below the centre while the upper one
    // reaches the full radius, so a small shift down balances it.
    const QPointF c = r.center() + QPointF(0, r.height() * 0.04);
    const double outer = std::min(r.width(), r.height()) / 2.0;
    const double inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        // Starts straight up, as y grows downwards, and turns by 36 degrees a step; even points
        // are tips and odd ones the notches between them.
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double rad = i % 2 ? inner : outer;
        const QPointF pt(c.x() + rad * std::cos(a), c.y() + rad * std::sin(a));
        i ? path.lineTo(pt) : path.moveTo(pt);
    }
    path.closeSubpath();
    // Passing an invalid colour such as QColor() as edge leaves out the outline.
    p.setPen(edge.isValid() ? QPen(edge, 1) : Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
}

SgPixmap stars(SgArt &art, QSize cell, int count, const QImage &ground)
{
    // The row number is ignored, so the count rows hold the same four pictures. ground is drawn
    // unscaled at each cell's corner and should therefore have the size of one cell.
    return art.grid("RatingPixmap", cell, 4, count, [ground](QPainter &p, const QRect &r, int column, int) {
        p.drawImage(r.topLeft(), ground);
        const QRectF box = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
        switch (column) {
        case 0:
            star(p, box, QColor(0, 0, 0, 60), QColor(118, 124, 136));
            break;
        case 1:
            // The preview has the rated star's colour at alpha 110 inside a solid edge, so the
            // ground shows through and it reads as not yet set.
            star(p, box, QColor(sgc::Star.red(), sgc::Star.green(), sgc::Star.blue(), 110), sgc::Star);
            break;
        case 2:
            star(p, box, sgc::Star, QColor(200, 140, 20));
            break;
        default:
            star(p, box, QColor(0, 0, 0, 40), QColor(74, 78, 86));
            break;
        }
    });
}

} // namespace sga
