#include "common/kcupdatetimer.h"

#include "common/kexthreadinterruption.h"

#include <QCoreApplication>
#include <QEvent>

namespace
{
constexpr int TickMs = 33;
// Posted to the timer after a tick's emissions: the owner's thread has
// handled them once it gets here.
const QEvent::Type TickHandled = QEvent::Type(QEvent::registerEventType());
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
    if (event->type() != TickHandled)
        return QThread::event(event);
    pending.storeRelease(0);
    return true;
}

void KcUpdateTimer::run()
{
    try {
        for (;;) {
            checkThreadInterruption(interruption);
            QThread::msleep(TickMs);
            // 0 nothing due yet, 1 emitting, -1 the owner is still busy.
            int emitting = 0;
            for (auto it = timers.begin(); it != timers.end(); ++it) {
                if (--it.value() != 0)
                    continue;
                it.value() = int(it.key() / TickMs);
                // A busy owner thread gets one tick, not a burst of them later.
                if (emitting == 0)
                    emitting = pending.testAndSetAcquire(0, 1) ? 1 : -1;
                if (emitting == 1)
                    Q_EMIT timeout(it.key());
            }
            // Handled behind the receivers' calls of this tick.
            if (emitting == 1)
                QCoreApplication::postEvent(this, new QEvent(TickHandled));
        }
    } catch (const KexThreadInterruption &) {
    }
}
