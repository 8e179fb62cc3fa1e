/*
 * Remembers the rectangle of the tab under the pointer and paints a translucent white layer over
 * the finished tabs there.
 */
#include "common/dormant/kcfancytabbar.h"

#include <QMouseEvent>
#include <QPainter>

KcFancyTabBar::KcFancyTabBar(QWidget *parent) : QTabBar(parent)
{
    // Without tracking, move events arrive only while a button is held.
    setMouseTracking(true);
}

void KcFancyTabBar::updateHover()
{
    update(hoverRect);
}

void KcFancyTabBar::mouseMoveEvent(QMouseEvent *event)
{
    QTabBar::mouseMoveEvent(event);
    // Off the tabs, tabAt gives -1 and tabRect a null rectangle, which ends the highlight.
    const QRect hovered = tabRect(tabAt(event->position().toPoint()));
    if (hovered == hoverRect)
        return;
    // Schedules the old rectangle; the call after the assignment schedules the new one.
    updateHover();
    hoverRect = hovered;
    updateHover();
}

void KcFancyTabBar::leaveEvent(QEvent *event)
{
    QTabBar::leaveEvent(event);
    updateHover();
    hoverRect = QRect();
}

void KcFancyTabBar::paintEvent(QPaintEvent *event)
{
    QTabBar::paintEvent(event);
    if (hoverRect.isNull())
        return;
    QPainter painter(this);
    painter.fillRect(hoverRect, QColor(255, 255, 255, 40));
}
