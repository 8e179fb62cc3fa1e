#ifndef WTIMEPANEL_H
#define WTIMEPANEL_H

#include "widgets/kctimestatus.h"

// The playback clock: elapsed time (TimerMode::Elapsed) or, with a track
// length, the remaining time shown with a minus (TimerMode::Remaining), the
// mode as an int in timerMode(). The current time
// never passes the end; a new length resets the count. A release over the
// shown symbols, with any button and in every mode, emits signalClicked(),
// which the owner wires to slotChangeTimerMode().
class WTimePanel : public KcTimeStatus
{
    Q_OBJECT
public:
    enum class TimerMode { Elapsed = 1, Remaining = 2 };

    using KcTimeStatus::KcTimeStatus;

    void refreshTime() override;
    int timerMode() const { return m_timerMode; }

Q_SIGNALS:
    // Declared for the skin format's users; never emitted.
    void signalFinish();
    void signalClicked();

public Q_SLOTS:
    void slotChangeTimerMode();
    void slotSetCurrentTime(const QTime &time) override;
    void slotSetCurrentTime(int seconds);
    void slotSetEndTime(const QTime &time);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QTime endTime;
    int m_timerMode = int(TimerMode::Elapsed);
};

#endif // WTIMEPANEL_H
