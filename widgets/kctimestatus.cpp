/*
 * Turns a time into frame numbers, 0 to 9 for digits and three more for colon, minus and blank,
 * and hands them to the base.
 */
#include "widgets/kctimestatus.h"

namespace
{
constexpr int ColonFrame = 10;
constexpr int MinusFrame = 11;
constexpr int BlankFrame = 12;

void appendDigits(QList<int> &list, int value)
{
    for (const QChar c : QString::number(value))
        list << c.unicode() - '0';
}
} // namespace

KcTimeStatus::KcTimeStatus(QWidget *parent) : WStatus(parent) {}

void KcTimeStatus::showSeconds(int seconds)
{
    QList<int> symbols;
    // 64 bits, so that negating the smallest int does not overflow.
    qint64 s = seconds;
    if (s < 0) {
        symbols << MinusFrame;
        s = -s;
    } else {
        symbols << BlankFrame;
    }
    if (m_timeMode == int(TimeMode::WithHours)) {
        const qint64 h = s / 3600;
        // tens is all but the last digit: 5 hours give 0 and 5, 123 give 12 and 3, listed as 1, 2,
        // 3.
        const qint64 tens = h > 9 ? h / 10 : 0;
        appendDigits(symbols, int(tens));
        appendDigits(symbols, int(h - 10 * tens));
        symbols << ColonFrame;
        s -= 3600 * h;
    }
    // Without the hours part minutes run on: 3725 seconds read 62:05, and 01:02:05 with it.
    const qint64 m = s / 60;
    if (m < 10)
        symbols << 0;
    appendDigits(symbols, int(m));
    const qint64 rest = s % 60;
    // The cut that follows drops symbols from the front, the sign first.
    symbols << ColonFrame << int(rest / 10) << int(rest % 10);
    // The same time again (the tick comes 30 times a second) repaints nothing.
    setElements(symbols.mid(qMax<qsizetype>(0, symbols.size() - maximum())));
    updateSize();
}

void KcTimeStatus::setMode(int value)
{
    if (value == m_timeMode)
        return;
    m_timeMode = value;
    refreshTime();
}

void KcTimeStatus::refreshTime()
{
    showSeconds(currentTime.isNull() ? 0 : QTime(0, 0).secsTo(currentTime));
}

void KcTimeStatus::slotSetCurrentTime(const QTime &time)
{
    currentTime = time;
    refreshTime();
}
