/*
 * Computes window placement from rectangles alone, keeping no state between calls. The docking
 * rules compare the union of two rectangles with the sum of their sizes, which tells a gap, an
 * exact touch and an overlap apart. toWindow closes small differences, touches demands none, and
 * joined and restacked use touches to walk a docked group outward from its first rectangle.
 */
#include "widgets/kcwindowsnap.h"

#include <QRegion>

#include <algorithm>
#include <cstdlib>

namespace KcWindowSnap
{
namespace
{
constexpr int ScreenSnap = 6;
constexpr int WindowSnap = 6;
constexpr int BorderWidth = 6;
} // namespace

QRect toScreen(const QRect &r, const QRect &area, bool *snapped)
{
    QRect result = r;
    bool any = false;
    if (std::abs(result.left() - area.left()) < ScreenSnap) {
        result.moveLeft(area.left());
        any = true;
    }
    if (std::abs(result.top() - area.top()) < ScreenSnap) {
        result.moveTop(area.top());
        any = true;
    }
    // Tested on the result so far, so right wins over left when both are near: in an area 0 to
    // 1919, a window 1 to 1918 goes to 0 to 1917 and then to 2 to 1919.
    if (std::abs(result.right() - area.right()) < ScreenSnap) {
        result.moveRight(area.right());
        any = true;
    }
    if (std::abs(result.bottom() - area.bottom()) < ScreenSnap) {
        result.moveBottom(area.bottom());
        any = true;
    }
    if (snapped)
        *snapped = any;
    return result;
}

QRect toWindow(const QRect &r, const QRect &b)
{
    const QRect u = r.united(b);
    const int hs = r.height() + b.height();
    const int ws = r.width() + b.width();
    QRect result = r;
    // For r at rows 0 to 99 and b at 103 to 202 the union is 203 high and hs is 200, so d is 3 and
    // r moves down to 3 to 102. An overlap makes d negative, which moves r away from b. A union
    // narrower than ws means that the two share columns.
    if (hs - WindowSnap < u.height() && u.height() < hs + WindowSnap && u.width() < ws) {
        const int d = u.height() - hs;
        result.translate(0, r.top() < b.top() ? d : -d);
        // Stacked windows line up their left (else right) edges too.
        if (std::abs(r.left() - b.left()) < WindowSnap)
            result.moveLeft(b.left());
        else if (std::abs(r.right() - b.right()) < WindowSnap)
            result.moveRight(b.right());
    } else if (ws - WindowSnap < u.width() && u.width() < ws + WindowSnap && u.height() < hs) {
        const int d = u.width() - ws;
        result.translate(r.left() < b.left() ? d : -d, 0);
        // Windows side by side line up their top (else bottom) edges too.
        if (std::abs(r.top() - b.top()) < WindowSnap)
            result.moveTop(b.top());
        else if (std::abs(r.bottom() - b.bottom()) < WindowSnap)
            result.moveBottom(b.bottom());
    }
    return result;
}

bool touches(const QRect &r, const QRect &b)
{
    // Rectangles that meet only at a corner fail both halves, because their union is as large as
    // both sums.
    const QRect u = r.united(b);
    const int hs = r.height() + b.height();
    const int ws = r.width() + b.width();
    return (u.height() == hs && u.width() < ws) || (u.width() == ws && u.height() < hs);
}

QPoint shiftInside(const QRect &group, const QRect &area)
{
    const auto shift = [](int low, int high, int areaLow, int areaHigh) {
        // In an area 0 to 99, 90 to 119 shifts by -20; for -10 to 139, too long to fit, the
        // maximum picks 10, so the low edge lands on 0.
        if (high > areaHigh)
            return std::max(areaHigh - high, areaLow - low);
        return low < areaLow ? areaLow - low : 0;
    };
    return QPoint(shift(group.left(), group.right(), area.left(), area.right()),
                  shift(group.top(), group.bottom(), area.top(), area.bottom()));
}

QPoint shiftInside(const QRect &group, const QList<QRect> &areas)
{
    QRegion all;
    for (const QRect &area : areas)
        all += area;
    // Subtracting from the united region lets a rectangle spread over several areas count as
    // inside, provided no part falls in a gap.
    const auto inside = [&all](const QRect &r) { return QRegion(r).subtracted(all).isEmpty(); };
    if (areas.isEmpty() || inside(group))
        return QPoint();
    // Each area, and the bands that two neighbours side by side (or one
    // above the other) form where both reach.
    QList<QRect> candidates = areas;
    for (qsizetype i = 0; i < areas.size(); ++i) {
        for (qsizetype j = i + 1; j < areas.size(); ++j) {
            const QRect &a = areas.at(i), &b = areas.at(j);
            const QRect across(QPoint(std::min(a.left(), b.left()), std::max(a.top(), b.top())),
                               QPoint(std::max(a.right(), b.right()), std::min(a.bottom(), b.bottom())));
            const QRect down(QPoint(std::max(a.left(), b.left()), std::min(a.top(), b.top())),
                             QPoint(std::min(a.right(), b.right()), std::max(a.bottom(), b.bottom())));
            // Areas without common rows or columns give an invalid band, and the inside test drops
            // bands that cross a gap.
            for (const QRect &band : {across, down})
                if (band.isValid() && inside(band))
                    candidates << band;
        }
    }
    QPoint best;
    bool bestFits = false;
    int bestLength = -1;
    for (const QRect &candidate : std::as_const(candidates)) {
        const QPoint shift = shiftInside(group, candidate);
        const bool fits = inside(group.translated(shift));
        const int length = shift.manhattanLength();
        // A shift that fits beats one that does not, then the shorter wins; on a tie the earlier
        // stays, and single areas precede bands.
        if (bestLength < 0 || (fits && !bestFits) || (fits == bestFits && length < bestLength)) {
            best = shift;
            bestFits = fits;
            bestLength = length;
        }
    }
    return best;
}

QRect mostOf(const QRect &r, const QList<QRect> &areas)
{
    QRect most = areas.value(0);
    qint64 largest = 0;
    for (const QRect &area : areas) {
        const QRect common = area.intersected(r);
        const qint64 size = qint64(common.width()) * common.height();
        // Disjoint rectangles intersect to size 0, so they cannot replace the first area; equal
        // parts keep the earlier one.
        if (size > largest) {
            largest = size;
            most = area;
        }
    }
    return most;
}

QList<bool> joined(const QList<QRect> &rects)
{
    QList<bool> in(rects.size(), false);
    if (rects.isEmpty())
        return in;
    in[0] = true;
    // A rectangle may touch one listed after it, so passes repeat until none adds anything: if 1
    // touches only 2, and 2 touches 0, then 1 joins in the second pass.
    for (bool grew = true; grew;) {
        grew = false;
        for (qsizetype i = 1; i < rects.size(); ++i) {
            for (qsizetype j = 0; j < rects.size() && !in.at(i); ++j) {
                if (in.at(j) && touches(rects.at(i), rects.at(j))) {
                    in[i] = true;
                    grew = true;
                }
            }
        }
    }
    return in;
}

QList<QRect> restacked(const QList<QRect> &before, const QList<QSize> &sizes)
{
    QList<QRect> after;
    for (qsizetype i = 0; i < before.size(); ++i)
        after << QRect(before.at(i).topLeft(), sizes.value(i));
    QList<bool> placed(before.size(), false);
    if (!before.isEmpty())
        placed[0] = true;
    for (bool progress = true; progress;) {
        progress = false;
        for (qsizetype i = 1; i < before.size(); ++i) {
            for (qsizetype j = 0; j < before.size() && !placed.at(i); ++j) {
                const QRect &was = before.at(i), &by = before.at(j);
                // Contact is judged on the former rectangles, but the anchor must be placed
                // already, since its new position is final by then.
                if (!placed.at(j) || !touches(was, by))
                    continue;
                const QRect &anchor = after.at(j);
                QRect &now = after[i];
                // A master grown from rows 0 to 99 to rows 0 to 149 sends a window from top 100 to
                // top 150; its offset to the right stays as it was.
                if (was.top() == by.bottom() + 1 || was.bottom() + 1 == by.top()) {
                    now.moveLeft(anchor.left() + was.left() - by.left());
                    if (was.top() == by.bottom() + 1)
                        now.moveTop(anchor.bottom() + 1);
                    else
                        now.moveBottom(anchor.top() - 1);
                } else {
                    now.moveTop(anchor.top() + was.top() - by.top());
                    if (was.left() == by.right() + 1)
                        now.moveLeft(anchor.right() + 1);
                    else
                        now.moveRight(anchor.left() - 1);
                }
                placed[i] = true;
                progress = true;
            }
        }
    }
    return after;
}

int borderAt(const QPoint &p, const QSize &size, bool united, bool bottomOnly)
{
    const int w = size.width(), h = size.height();
    if (united)
        return bottomOnly && p.y() > h - BorderWidth ? Bottom : 0;
    int edges = 0;
    // Left is tested before right, so it wins in a window too narrow for both; at a corner the
    // edges combine, (0, 0) giving Left | Top, 3.
    if (p.x() < BorderWidth)
        edges |= Left;
    else if (p.x() > w - BorderWidth)
        edges |= Right;
    if (p.y() < BorderWidth)
        edges |= Top;
    else if (p.y() > h - BorderWidth)
        edges |= Bottom;
    return edges;
}
} // namespace KcWindowSnap
