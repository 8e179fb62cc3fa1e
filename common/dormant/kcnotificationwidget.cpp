/*
 * Runs a notification through appearing, standing and hiding with one 400 ms time line for both
 * movements. The showing and hiding flags tell valueChanged which way to move; the end of
 * appearing starts the display timer, whose time-out calls smoothHide, and the end of hiding
 * closes the widget.
 */
#include "common/dormant/kcnotificationwidget.h"

#include <QGuiApplication>
#include <QScreen>

KcNotificationWidget::KcNotificationWidget(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint), timeLine(400)
{
    displayTimer.setSingleShot(true);
    connect(&timeLine, &QTimeLine::valueChanged, this, &KcNotificationWidget::valueChanged);
    connect(&displayTimer, &QTimer::timeout, this, &KcNotificationWidget::smoothHide);
}

void KcNotificationWidget::startShowing()
{
    timeLine.stop();
    hiding = false;
    showing = true;
    // Puts the widget at its starting place, fully transparent, before the first animation step.
    valueChanged(0);
    timeLine.setCurrentTime(0);
    timeLine.start();
}

void KcNotificationWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    startShowing();
}

void KcNotificationWidget::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    mouseOver = true;
    displayTimer.stop();
}

void KcNotificationWidget::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    mouseOver = false;
    // During appearing the timer is left alone, because valueChanged starts it at the end.
    if (!showing && !hiding && !m_held)
        displayTimer.start(m_displayTime);
}

void KcNotificationWidget::smoothHide()
{
    if (hiding)
        return;
    if (timeLine.state() == QTimeLine::Running)
        timeLine.stop();
    // The flags must change before the time line is rewound, so that value 0 already means fully
    // visible.
    showing = false;
    hiding = true;
    timeLine.setCurrentTime(0);
    timeLine.start();
}

void KcNotificationWidget::valueChanged(qreal value)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    // p runs from 0, out, to 1, in place. With bottom 1039, height 80, offset 90 and p 0.5, the
    // top is at 899.
    const qreal p = showing ? value : 1 - value;
    move(area.right() - width() - 10, int(area.bottom() - p * height() - 10 - m_stackOffset));
    if (showing && value >= 1) {
        if (!m_held && !mouseOver)
            displayTimer.start(m_displayTime);
        showing = false;
        timeLine.stop();
    } else if (hiding && value >= 1) {
        hiding = false;
        timeLine.stop();
        close();
    }
    // The opacity follows the frame's own phase: an appearing that has just
    // ended stands fully opaque.
    setWindowOpacity(p);
    repaint();
}
