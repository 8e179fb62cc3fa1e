#include "common/kcupdatetimer.h"

#include "common/kexthreadinterruption.h"

#include <QCoreApplication>
#include <QEvent>

namespace
{
constexpr int TickMs = 33;
// Posted to the timer when intervals ran out; `due` says which. A plain
// event: Qt deletes it, also when it is still queued at the application's end.
const QEvent::Type TickEventType = QEvent::Type(QEvent::registerEventType());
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

bool KcUpdateTimer::event(QEvent *event)
{
    if (event->type() != TickEventType)
        return QThread::event(event);
    const quint32 ran = due.fetchAndStoreAcquire(0);
    pending.storeRelease(0);
    // A tick that arrives after the thread has stopped is dropped.
    if (isFinished())
        return true;
    int bit = 0;
    for (auto it = timers.cbegin(); it != timers.cend(); ++it, ++bit)
        if (ran & (1u << bit))
            Q_EMIT timeout(it.key());
    return true;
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
            // One event per tick carries every interval that ran out; a
            // busy owner thread gets one tick, not a burst of them later.
            if (ran != 0 && pending.testAndSetAcquire(0, 1)) {
                due.storeRelease(ran);
                QCoreApplication::postEvent(this, new QEvent(TickEventType));
            }
        }
    } catch (const KexThreadInterruption &) {
    }
}
