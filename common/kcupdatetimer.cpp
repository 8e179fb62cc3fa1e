#include "common/kcupdatetimer.h"

#include "common/kexthreadinterruption.h"

namespace
{
constexpr int TickMs = 33;
constexpr qsizetype MaxIntervals = 32;
} // namespace

KcUpdateTimer::KcUpdateTimer(QObject *parent) : QThread(parent), interruption(0) {}

KcUpdateTimer::~KcUpdateTimer() = default;

void KcUpdateTimer::addTimer(int ticks)
{
    const ulong interval = ulong(ticks) * TickMs;
    if (ticks < 1 || (timers.size() == MaxIntervals && !timers.contains(interval)))
        return;
    timers.insert(interval, ticks);
}

void KcUpdateTimer::interrupt()
{
    interruption.fetchAndAddOrdered(1);
}

void KcUpdateTimer::tick()
{
    const quint32 ran = due.fetchAndStoreAcquire(0);
    pending.storeRelease(0);
    // A tick that arrives after the thread has stopped is dropped.
    if (isFinished())
        return;
    int bit = 0;
    for (auto it = timers.cbegin(); it != timers.cend(); ++it, ++bit)
        if (ran & (1u << bit))
            Q_EMIT timeout(it.key());
}

void KcUpdateTimer::run()
{
    try {
        for (;;) {
            checkThreadInterruption(interruption);
            QThread::msleep(TickMs);
            quint32 ran = 0;
            int bit = 0;
            for (auto it = timers.begin(); it != timers.end(); ++it, ++bit) {
                if (--it.value() != 0)
                    continue;
                it.value() = int(it.key() / TickMs);
                ran |= 1u << bit;
            }
            // One call per tick carries every interval that ran out; a
            // busy owner thread gets one tick, not a burst of them later.
            if (ran != 0 && pending.testAndSetAcquire(0, 1)) {
                due.storeRelease(ran);
                tickCalls.post([this] { tick(); });
            }
        }
    } catch (const KexThreadInterruption &) {
    }
}
