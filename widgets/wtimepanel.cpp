/*
 * Holds the current time at or below the end when a length is set, and passes showSeconds the
 * seconds to show, negative while time remains in the remaining mode.
 */
#include "widgets/wtimepanel.h"

#include <QMouseEvent>

void WTimePanel::slotSetEndTime(const QTime &time)
{
    currentTime = QTime(0, 0);
    endTime = time;
    // The remaining mode needs a length to count from.
    if (time.isNull())
        m_timerMode = int(TimerMode::Elapsed);
    refreshTime();
}

void WTimePanel::slotSetCurrentTime(const QTime &time)
{
    currentTime = endTime.isNull() || !(endTime < time) ? time : endTime;
    refreshTime();
}

void WTimePanel::slotSetCurrentTime(int seconds)
{
    // addSecs wraps at midnight, so 86400 counts as 0.
    slotSetCurrentTime(QTime(0, 0).addSecs(seconds));
}

void WTimePanel::slotChangeTimerMode()
{
    const bool remaining = m_timerMode == int(TimerMode::Elapsed) && !endTime.isNull();
    m_timerMode = int(remaining ? TimerMode::Remaining : TimerMode::Elapsed);
    refreshTime();
}

void WTimePanel::refreshTime()
{
    const QTime current = currentTime.isNull() ? QTime(0, 0) : currentTime;
    if (m_timerMode == int(TimerMode::Remaining))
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
