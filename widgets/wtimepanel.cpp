#include "widgets/wtimepanel.h"

#include <QMouseEvent>

void WTimePanel::slotSetEndTime(const QTime &time)
{
    currentTime = QTime(0, 0);
    endTime = time;
    if (time.isNull())
        m_timerMode = 1;
    refreshTime();
}

void WTimePanel::slotSetCurrentTime(const QTime &time)
{
    currentTime = endTime.isNull() || !(endTime < time) ? time : endTime;
    refreshTime();
}

void WTimePanel::slotSetCurrentTime(int seconds)
{
    slotSetCurrentTime(QTime(0, 0).addSecs(seconds));
}

void WTimePanel::slotChangeTimerMode()
{
    m_timerMode = m_timerMode == 1 && !endTime.isNull() ? 2 : 1;
    refreshTime();
}

void WTimePanel::refreshTime()
{
    const QTime current = currentTime.isNull() ? QTime(0, 0) : currentTime;
    if (m_timerMode == 2)
        showSeconds(endTime.secsTo(current));
    else
        showSeconds(QTime(0, 0).secsTo(current));
}

void WTimePanel::mouseReleaseEvent(QMouseEvent *event)
{
    WStatus::mouseReleaseEvent(event);
    if (elementsRect().contains(event->position().toPoint()))
        Q_EMIT signalClicked();
}
