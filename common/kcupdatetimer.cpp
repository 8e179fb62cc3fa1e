#include "common/kcupdatetimer.h"

#include "common/kexthreadinterruption.h"

#include <QList>
#include <QMetaObject>

namespace
{
constexpr int TickMs = 33;
}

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

void KcUpdateTimer::run()
{
    try {
        for (;;) {
            checkThreadInterruption(interruption);
            QThread::msleep(TickMs);
            QList<ulong> due;
            for (auto it = timers.begin(); it != timers.end(); ++it) {
                if (--it.value() == 0) {
                    due.append(it.key());
                    it.value() = int(it.key() / TickMs);
                }
            }
            // A busy owner thread gets one tick, not a burst of them later.
            if (due.isEmpty() || !pending.testAndSetAcquire(0, 1))
                continue;
            for (ulong interval : std::as_const(due))
                Q_EMIT timeout(interval);
            // Queued behind the receivers' calls of this tick.
            QMetaObject::invokeMethod(
                this, [this] { pending.storeRelease(0); }, Qt::QueuedConnection);
        }
    } catch (const KexThreadInterruption &) {
    }
}
