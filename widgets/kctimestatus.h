#ifndef KCTIMESTATUS_H
#define KCTIMESTATUS_H

#include "widgets/wstatus.h"

#include <QTime>

// A status strip showing a duration as [h:]mm:ss: a sign position (11 minus,
// 12 blank), digits and colons (frame 10). TimeMode::WithHours shows hours,
// any other mode minutes and seconds; minutes past 99 show all their
// digits. When the symbols outnumber "Maximum" the rightmost ones are kept.
class KcTimeStatus : public WStatus
{
    Q_OBJECT
public:
    // What setMode takes, as an int.
    enum class TimeMode { WithHours = 1, MinutesAndSeconds = 2 };

    explicit KcTimeStatus(QWidget *parent = nullptr);

    void showSeconds(int seconds);
    // Stores a changed time mode and shows the time again. (The editing mode
    // of the skin contract is KaSkinable::setMode.)
    void setMode(int value);
    int timeMode() const { return m_timeMode; }
    // Shows the seconds from midnight to the current time (null counts 0).
    virtual void refreshTime();

public Q_SLOTS:
    virtual void slotSetCurrentTime(const QTime &time);

protected:
    QTime currentTime;

private:
    int m_timeMode = int(TimeMode::MinutesAndSeconds);
};

#endif // KCTIMESTATUS_H
