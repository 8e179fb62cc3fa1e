/*
 * Answers from the installed provider if there is one, otherwise by comparing the primary screen's
 * full and available areas.
 */
#include "common/dormant/kctaskbarposition.h"

#include <QGuiApplication>
#include <QScreen>

namespace
{

std::function<KcTaskbarPosition()> &provider()
{
    // Built at first use, so a provider can be set even during static initialisation.
    static std::function<KcTaskbarPosition()> function;
    return function;
}

KcTaskbarPosition screenPanel()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect full = screen->geometry();
    const QRect available = screen->availableGeometry();
    // bottom() is the last row inside the rectangle: with 1080 rows and a 40-row panel, 1039 <
    // 1079 gives rows 1040 to 1079. The sides are tested in turn, so the bottom wins when several
    // are reduced.
    if (available.bottom() < full.bottom())
        return {QRect(QPoint(full.left(), available.bottom() + 1), full.bottomRight()), Qt::AlignBottom};
    if (available.top() > full.top())
        return {QRect(full.topLeft(), QPoint(full.right(), available.top() - 1)), Qt::AlignTop};
    if (available.left() > full.left())
        return {QRect(full.topLeft(), QPoint(available.left() - 1, full.bottom())), Qt::AlignLeft};
    if (available.right() < full.right())
        return {QRect(QPoint(available.right() + 1, full.top()), full.bottomRight()), Qt::AlignRight};
    return {};
}

} // namespace

KcTaskbarPosition taskbarPosition()
{
    return provider() ? provider()() : screenPanel();
}

void setTaskbarPositionProvider(std::function<KcTaskbarPosition()> function)
{
    provider() = std::move(function);
}
