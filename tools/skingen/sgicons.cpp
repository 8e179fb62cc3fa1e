/*
 * Paints the emblem in layers, each over the last: tile, disc, a mark for the state, and a badge
 * when there is no sound engine. Sizes are fractions of the shorter side of the given rectangle,
 * with special treatment for small sizes. The stop mark and the badge's cross come from
 * sgDrawGlyph, while the pause bars and the wing are drawn here. States without a branch of their
 * own, such as 0 and 3, get the wing.
 */
#include "sgicons.h"

#include "sgglyphs.h"
#include "sgscheme.h"

#include <QPainterPath>
#include <QRadialGradient>

void sgDrawEmblem(QPainter &p, const QRectF &r, int state)
{
    p.save();
    const double s = std::min(r.width(), r.height());
    const QRectF tile(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
    const double radius = s * 0.22;
    QLinearGradient body(tile.topLeft(), tile.bottomLeft());
    body.setColorAt(0, QColor(70, 76, 88));
    body.setColorAt(1, QColor(30, 33, 39));
    // Below 24 pixels the outline is dropped, as it would take up too much of the tile.
    p.setPen(s >= 24 ? QPen(sgc::Outline, 1) : Qt::NoPen);
    p.setBrush(body);
    p.drawRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

    const QRectF disc = tile.adjusted(s * 0.14, s * 0.14, -s * 0.14, -s * 0.14);
    // The centre of the glow is moved up and left, so the disc looks lit from there.
    QRadialGradient glow(disc.center() - QPointF(disc.width() * 0.2, disc.height() * 0.25),
                         disc.width() * 0.8);
    const bool off = state == 1;
    glow.setColorAt(0, off ? QColor(150, 154, 162) : sgc::AccentLight);
    glow.setColorAt(1, off ? QColor(80, 84, 92) : sgc::AccentDark);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(disc);

    // The marks are placed in fractions of the disc, with o as origin and u as its width. The stop
    // box from 0.28 to 0.72 is thereby centred.
    const double u = disc.width();
    const QPointF o = disc.topLeft();
    const QColor mark(255, 255, 255, off ? 170 : 245);
    if (state == 2) {
        const QRectF box(o + QPointF(0.28 * u, 0.28 * u), QSizeF(0.44 * u, 0.44 * u));
        sgDrawGlyph(p, box, SgGlyph::Stop, mark);
    } else if (state == 4) {
        // Two bars on whole pixels, so they stay apart even at 16 px.
        const int bar = std::max(2, int(0.14 * u + 0.5));
        // At 16 px u is 11.52: the gap would round to 1 but is held at 2, and the bars are 2 wide,
        // so the mark spans 6 pixels.
        const int gap = std::max(2, int(0.12 * u + 0.5));
        const int height = int(0.46 * u + 0.5);
        const int left = int(disc.center().x() - (2 * bar + gap) / 2.0 + 0.5);
        const int top = int(disc.center().y() - height / 2.0 + 0.5);
        // Smoothing would blur the bar edges. It is turned on again for later drawing whatever the
        // caller had set; restore() brings back the caller's setting.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(QRect(left, top, bar, height), mark);
        p.fillRect(QRect(left + bar + gap, top, bar, height), mark);
        p.setRenderHint(QPainter::Antialiasing, true);
    } else {
        // The wing: a swept shape that also reads as a play arrow.
        QPainterPath wing;
        // Upper edge to the tip at 0.84, lower edge back, then a rear edge that curves inward.
        wing.moveTo(o + QPointF(0.30 * u, 0.20 * u));
        wing.cubicTo(o + QPointF(0.55 * u, 0.28 * u), o + QPointF(0.74 * u, 0.40 * u),
                     o + QPointF(0.84 * u, 0.50 * u));
        wing.cubicTo(o + QPointF(0.70 * u, 0.60 * u), o + QPointF(0.52 * u, 0.72 * u),
                     o + QPointF(0.30 * u, 0.80 * u));
        wing.cubicTo(o + QPointF(0.38 * u, 0.62 * u), o + QPointF(0.40 * u, 0.42 * u),
                     o + QPointF(0.30 * u, 0.20 * u));
        wing.closeSubpath();
        p.setBrush(mark);
        p.drawPath(wing);
    }
    if (off) {
        // No sound engine: a red cross over the lower right corner.
        const QRectF badge(tile.right() - s * 0.5, tile.bottom() - s * 0.5, s * 0.5, s * 0.5);
        p.setBrush(QColor(200, 56, 46));
        p.setPen(QPen(sgc::Outline, s >= 24 ? 1.5 : 1));
        p.drawEllipse(badge.adjusted(0.5, 0.5, -0.5, -0.5));
        // The inset leaves the cross 0.26 of the tile: about 8.3 pixels in a badge of 16 on a 32
        // pixel tile.
        sgDrawGlyph(p, badge.adjusted(s * 0.12, s * 0.12, -s * 0.12, -s * 0.12), SgGlyph::Close, Qt::white);
    }
    p.restore();
}
