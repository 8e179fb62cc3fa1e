#include "common/kcupdatetimer.h"

#include "common/kexthreadinterruption.h"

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
            for (auto it = timers.begin(); it != timers.end(); ++it) {
                if (--it.value() == 0) {
                    emit timeout(it.key());
                    it.value() = int(it.key() / TickMs);
                }
            }
        }
    } catch (const KexThreadInterruption &) {
    }
}
