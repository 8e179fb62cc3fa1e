/*
 * Keeps the latest frame and track data and serves them in two ways: hostQuery turns the stored
 * values into numbers or text, and painting draws the frame. Of the setters only setImage
 * schedules a repaint.
 */
#include "widgets/kcvisualizationwidget.h"

#include <QPainter>

KcVisualizationWidget::KcVisualizationWidget(QWidget *parent) : QWidget(parent) {}

QVariant KcVisualizationWidget::hostQuery(int code, qintptr argument) const
{
    switch (code) {
    case QueryHostVersion:
        return qlonglong(HostVersion);
    case QueryPlayState:
        return qlonglong(playState == Playing ? AnswerPlaying : playState == Paused ? AnswerPaused : 0);
    case QueryTrackTime:
        return qlonglong(argument == TimePosition ? trackPosition : argument == TimeLength ? trackLength : 0);
    case QueryPlaylistLength:
    case QueryPlaylistPosition:
        return qlonglong(1);
    case QueryStreamInfo:
        return qlonglong(argument == InfoSampleRate ? 44100 : argument == InfoChannels ? 2 : 0);
    // toLocal8Bit makes a new byte array, so the answer does not change with a later setTrackName.
    case QueryTrackTitle:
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
    // Counts from midnight, so 00:03:20 becomes 200 seconds; a null time becomes 0.
    trackLength = length.isNull() ? 0 : QTime(0, 0).secsTo(length);
}

void KcVisualizationWidget::setTrackPosition(int position)
{
    trackPosition = position;
}

void KcVisualizationWidget::changeStateToPlayed()
{
    playState = Playing;
}

void KcVisualizationWidget::changeStateToPaused()
{
    playState = Paused;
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
    // Unscaled from the top left corner: a smaller frame leaves black beside it, a larger one is
    // cut off.
    painter.drawImage(0, 0, image);
}
