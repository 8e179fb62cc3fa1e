/*
 * Lays skin frames out on one canvas per picture and records where each frame lies. The three
 * layouts share one loop: compute the cell rectangle, append it to cells, then either flood it
 * with a fresh probe colour or run the caller's painter clipped to it. In a probe run the painters
 * and grounds are skipped, and colours runs parallel to cells. The set of used colours and the
 * running index live in the object, so one SgArt must serve all the pictures whose probe colours
 * have to differ.
 */
#include "sgart.h"

#include "sgscheme.h"

#include <cmath>

SgArt::SgArt(bool probe) : m_probe(probe)
{
    // Reserved up front because separated() draws its dividing lines in probe runs too, and a
    // frame in the same colour would merge with them.
    m_used.insert(sgc::Separator.rgb());
}

QPainter *SgArt::begin(QPainter &painter, QImage &image)
{
    painter.begin(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    return &painter;
}

QImage SgArt::canvas(int width, int height, const QColor &fill) const
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(m_transparent && !m_probe ? QColor(Qt::transparent) : fill);
    return image;
}

QColor SgArt::nextProbeColour()
{
    // Golden-ratio hue walk over three saturation/value bands; skips
    // anything already used (and the separator colour).
    for (;;) {
        // The index advances on rejected colours as well, so the walk cannot stall on one. Index 0
        // gives hue 0 at full strength, pure red; index 1 gives hue 0.618 at saturation 0.7; index
        // 2 gives 1.236, wrapped to 0.236, at value 0.7.
        const int i = m_probeIndex++;
        const double hue = std::fmod(i * 0.61803398875, 1.0);
        const int band = i % 3;
        const QColor c = QColor::fromHsvF(hue, band == 1 ? 0.7 : 1.0, band == 2 ? 0.7 : 1.0).toRgb();
        // Rebuilt from 8-bit channels, so that the colour returned is the same value the set
        // compares.
        const QColor exact(c.red(), c.green(), c.blue());
        if (exact.red() == exact.green() && exact.green() == exact.blue())
            continue;
        if (m_used.contains(exact.rgb()))
            continue;
        m_used.insert(exact.rgb());
        return exact;
    }
}

QColor SgArt::fill(QPainter &p, const QRect &r)
{
    const QColor c = nextProbeColour();
    p.fillRect(r, c);
    return c;
}

SgPixmap SgArt::single(const QString &role, QSize size, const FramePainter &paint, const QImage &ground)
{
    return frames(role, size, 1, Qt::Horizontal, paint, ground);
}

SgPixmap SgArt::frames(const QString &role, QSize frame, int count, Qt::Orientation direction,
                       const FramePainter &paint, const QImage &ground)
{
    SgPixmap pix;
    pix.role = role;
    pix.frame = frame;
    pix.layout =
        count == 1 ? SgLayout::Single : (direction == Qt::Horizontal ? SgLayout::Row : SgLayout::Column);
    pix.columns = direction == Qt::Horizontal ? count : 1;
    pix.rows = direction == Qt::Horizontal ? 1 : count;
    pix.direction = direction == Qt::Horizontal ? "Horizontal" : "Vertical";
    pix.image = canvas(frame.width() * pix.columns, frame.height() * pix.rows, sgc::BodyBottom);
    QPainter p;
    begin(p, pix.image);
    for (int n = 0; n < count; ++n) {
        const QRect r(QPoint(direction == Qt::Horizontal ? n * frame.width() : 0,
                             direction == Qt::Horizontal ? 0 : n * frame.height()),
                      frame);
        pix.cells << r;
        if (m_probe) {
            pix.colours << fill(p, r);
            continue;
        }
        // The ground goes down before the clip is set, so nothing here trims one that is larger
        // than the frame.
        if (!ground.isNull())
            p.drawImage(r.topLeft(), ground);
        // The save and restore pair undoes the clip and whatever pen, brush or hint the callback
        // leaves, so the next frame starts from the state begin() set.
        p.save();
        p.setClipRect(r);
        paint(p, r, n);
        p.restore();
    }
    return pix;
}

SgPixmap SgArt::grid(const QString &role, QSize cell, int columns, int rows, const CellPainter &paint)
{
    SgPixmap pix;
    pix.role = role;
    pix.frame = cell;
    pix.layout = SgLayout::Grid;
    pix.columns = columns;
    pix.rows = rows;
    pix.image = canvas(cell.width() * columns, cell.height() * rows, sgc::Panel);
    QPainter p;
    begin(p, pix.image);
    // Cells are appended row by row, so the cell at (column, row) has the index row * columns +
    // column.
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const QRect r(QPoint(column * cell.width(), row * cell.height()), cell);
            pix.cells << r;
            if (m_probe) {
                pix.colours << fill(p, r);
                continue;
            }
            p.save();
            p.setClipRect(r);
            paint(p, r, column, row);
            p.restore();
        }
    return pix;
}

SgPixmap SgArt::separated(const QString &role, const QList<int> &widths, int height, const QColor &separator,
                          const FramePainter &paint)
{
    SgPixmap pix;
    pix.role = role;
    pix.layout = SgLayout::Separated;
    pix.columns = int(widths.size());
    // Widths of 10, 20 and 10 need two dividing columns: 42 pixels in all, with the frames at x 0,
    // 11 and 32. The recorded frame size is that of the widest one.
    int total = int(widths.size()) - 1;
    for (int w : widths) {
        total += w;
        pix.frame = pix.frame.expandedTo(QSize(w, height));
    }
    pix.image = canvas(total, height, sgc::Panel);
    QPainter p;
    begin(p, pix.image);
    int x = 0;
    for (int n = 0; n < widths.size(); ++n) {
        const QRect r(x, 0, widths[n], height);
        pix.cells << r;
        if (m_probe) {
            pix.colours << fill(p, r);
        } else {
            p.save();
            p.setClipRect(r);
            paint(p, r, n);
            p.restore();
        }
        x = r.right() + 1;
        if (n + 1 < widths.size()) {
            // Exact colour, drawn without antialiasing.
            p.save();
            p.setRenderHint(QPainter::Antialiasing, false);
            p.fillRect(QRect(x, 0, 1, height), separator);
            p.restore();
            ++x;
        }
    }
    return pix;
}
