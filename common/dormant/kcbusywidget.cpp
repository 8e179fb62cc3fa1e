/*
 * Draws a ring of eight dots of rising opacity and moves it one dot every 80 ms. The timer runs
 * from the show event to the hide event, and the frame count carries on from where it stopped.
 */
#include "common/dormant/kcbusywidget.h"

#include <QPainter>

KcBusyWidget::KcBusyWidget(QWidget *parent) : QWidget(parent)
{
    timer.setInterval(80);
    connect(&timer, &QTimer::timeout, this, &KcBusyWidget::updateProgress);
}

void KcBusyWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    timer.start();
}

void KcBusyWidget::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    timer.stop();
}

void KcBusyWidget::updateProgress()
{
    ++frameCounter;
    repaint();
}

void KcBusyWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    const qreal radius = qMin(width(), height()) / 2.0 - 2;
    for (int dot = 0; dot < 8; ++dot) {
        // Alpha runs from 40 at remainder 0 to 255 at remainder 7. The strongest dot is 7 at frame
        // 0 and 6 at frame 1, so the ring turns anticlockwise.
        painter.setBrush(QColor(80, 80, 80, 40 + 215 * ((dot + frameCounter) % 8) / 7));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(0, -radius * 0.7), radius * 0.18, radius * 0.18);
        painter.rotate(45);
    }
}
