#include "widgets/kcwindowsnap.h"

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
    const QRect u = r.united(b);
    const int hs = r.height() + b.height();
    const int ws = r.width() + b.width();
    return (u.height() == hs && u.width() < ws) || (u.width() == ws && u.height() < hs);
}

int borderAt(const QPoint &p, const QSize &size, bool united, bool bottomOnly)
{
    const int w = size.width(), h = size.height();
    if (united)
        return bottomOnly && p.y() > h - BorderWidth ? Bottom : 0;
    int edges = 0;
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
