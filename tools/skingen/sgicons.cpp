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
    p.setPen(s >= 24 ? QPen(sgc::Outline, 1) : Qt::NoPen);
    p.setBrush(body);
    p.drawRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

    const QRectF disc = tile.adjusted(s * 0.14, s * 0.14, -s * 0.14, -s * 0.14);
    QRadialGradient glow(disc.center() - QPointF(disc.width() * 0.2, disc.height() * 0.25),
                         disc.width() * 0.8);
    const bool off = state == 1;
    glow.setColorAt(0, off ? QColor(150, 154, 162) : sgc::AccentLight);
    glow.setColorAt(1, off ? QColor(80, 84, 92) : sgc::AccentDark);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(disc);

    // The wing: a swept shape that also reads as a play arrow.
    const double u = disc.width();
    const QPointF o = disc.topLeft();
    QPainterPath wing;
    wing.moveTo(o + QPointF(0.30 * u, 0.20 * u));
    wing.cubicTo(o + QPointF(0.55 * u, 0.28 * u), o + QPointF(0.74 * u, 0.40 * u),
                 o + QPointF(0.84 * u, 0.50 * u));
    wing.cubicTo(o + QPointF(0.70 * u, 0.60 * u), o + QPointF(0.52 * u, 0.72 * u),
                 o + QPointF(0.30 * u, 0.80 * u));
    wing.cubicTo(o + QPointF(0.38 * u, 0.62 * u), o + QPointF(0.40 * u, 0.42 * u),
                 o + QPointF(0.30 * u, 0.20 * u));
    wing.closeSubpath();
    p.setBrush(QColor(255, 255, 255, off ? 150 : 240));
    p.drawPath(wing);

    if (state >= 1) {
        // A state badge in the lower right corner.
        const QRectF badge(tile.right() - s * 0.46, tile.bottom() - s * 0.46, s * 0.46, s * 0.46);
        p.setPen(QPen(sgc::Outline, s >= 24 ? 1.5 : 1));
        p.setBrush(QColor(236, 238, 242));
        p.drawEllipse(badge.adjusted(0.5, 0.5, -0.5, -0.5));
        const SgGlyph glyphs[] = {SgGlyph::Close, SgGlyph::Stop, SgGlyph::Play, SgGlyph::Pause};
        const QColor colour = state == 1 ? QColor(200, 60, 50) : QColor(30, 33, 39);
        sgDrawGlyph(p, badge.adjusted(s * 0.11, s * 0.11, -s * 0.11, -s * 0.11), glyphs[state - 1], colour);
    }
    p.restore();
}
