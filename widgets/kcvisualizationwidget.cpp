#include "widgets/kcvisualizationwidget.h"

#include <QPainter>

KcVisualizationWidget::KcVisualizationWidget(QWidget *parent) : QWidget(parent) {}

QVariant KcVisualizationWidget::hostQuery(int code, qintptr argument) const
{
    switch (code) {
    case 0:
        return qlonglong(8256);
    case 104:
        return qlonglong(playState == 1 ? 1 : playState == 2 ? 3 : 0);
    case 105:
        return qlonglong(argument == 0 ? trackPosition : argument == 1 ? trackLength : 0);
    case 124:
    case 125:
        return qlonglong(1);
    case 126:
        return qlonglong(argument == 0 ? 44100 : argument == 2 ? 2 : 0);
    case 212:
        return trackName.toLocal8Bit();
    default:
        return qlonglong(0);
    }
}

void KcVisualizationWidget::setImage(const QImage &frame)
{
    image = frame;
    update();
}

void KcVisualizationWidget::setTrackName(const QString &name)
{
    trackName = name;
}

void KcVisualizationWidget::setTrackLength(const QTime &length)
{
    trackLength = length.isNull() ? 0 : QTime(0, 0).secsTo(length);
}

void KcVisualizationWidget::setTrackPosition(int position)
{
    trackPosition = position;
}

void KcVisualizationWidget::changeStateToPlayed()
{
    playState = 1;
}

void KcVisualizationWidget::changeStateToPaused()
{
    playState = 2;
}

void KcVisualizationWidget::paintEvent(QPaintEvent *)
{
    paintHost();
}

void KcVisualizationWidget::paintHost()
{
    if (image.isNull())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(0, 0, image);
}
