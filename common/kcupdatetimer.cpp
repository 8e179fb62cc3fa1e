#include "common/kcupdatetimer.h"

#include "common/kexthreadinterruption.h"

#include <QCoreApplication>
#include <QEvent>
#include <QVarLengthArray>

namespace
{
constexpr int TickMs = 33;
const QEvent::Type TickEventType = QEvent::Type(QEvent::registerEventType());

// One tick crossing to the owner's thread: the intervals that ran out, in
// ascending order.
class TickEvent : public QEvent
{
public:
    TickEvent() : QEvent(TickEventType) {}
    QVarLengthArray<ulong, 4> due;
};
} // namespace

KcUpdateTimer::KcUpdateTimer(QObject *parent) : QThread(parent), interruption(0) {}

KcUpdateTimer::~KcUpdateTimer() = default;

void KcUpdateTimer::addTimer(int ticks)
{
    if (ticks < 1)
        return;
    timers.insert(ulong(ticks) * TickMs, ticks);
}

void KcUpdateTimer::interrupt()
{
    interruption.fetchAndAddOrdered(1);
}

bool KcUpdateTimer::event(QEvent *event)
{
    if (event->type() != TickEventType)
        return QThread::event(event);
    pending.storeRelease(0);
    // A tick that arrives after the thread has stopped is dropped.
    if (isFinished())
        return true;
    for (const ulong interval : static_cast<const TickEvent *>(event)->due)
        Q_EMIT timeout(interval);
    return true;
}

void KcUpdateTimer::run()
{
    try {
        for (;;) {
            checkThreadInterruption(interruption);
            QThread::msleep(TickMs);
            // One event per tick carries every interval that ran out; a
            // busy owner thread gets one tick, not a burst of them later.
            TickEvent *tick = nullptr;
            bool busy = false;
            for (auto it = timers.begin(); it != timers.end(); ++it) {
                if (--it.value() != 0)
                    continue;
                it.value() = int(it.key() / TickMs);
                if (!tick && !busy) {
                    busy = !pending.testAndSetAcquire(0, 1);
                    if (!busy)
                        tick = new TickEvent;
                }
                if (tick)
                    tick->due.append(it.key());
            }
            if (tick)
                QCoreApplication::postEvent(this, tick);
        }
    } catch (const KexThreadInterruption &) {
    }
}
