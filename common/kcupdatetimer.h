#ifndef KCUPDATETIMER_H
#define KCUPDATETIMER_H

#include "common/kchandovertarget.h"

#include <QAtomicInt>
#include <QMap>
#include <QThread>

// The player's clock: a thread that sleeps 33 ms at a time. On each tick
// where a registered interval ran out it hands one call to its owner's
// thread (the GUI thread), which emits timeout(interval) there for each of
// those intervals in ascending order: one wake-up of the GUI thread per tick,
// whatever the number of intervals and receivers. A tick is not posted while
// the owner's thread has not yet handled the previous one: a busy GUI thread
// misses ticks instead of running them in a burst. A tick that reaches the
// owner after the thread has finished is dropped.
//
// Threads: addTimer() before start(), on the owner's thread. After start()
// only `interruption`, the pending flag and the due intervals are shared,
// changed by atomic operations. To stop:
// interrupt() (or increment `interruption`), then wait() and delete; any
// number of requests stops the thread within one tick.
class KcUpdateTimer : public QThread
{
    Q_OBJECT
public:
    explicit KcUpdateTimer(QObject *parent = nullptr);
    ~KcUpdateTimer() override;

    // Registers the interval ticks x 33 ms; registering it again resets its
    // count. Call before start(); ticks below 1 and intervals past the 32nd
    // are ignored.
    void addTimer(int ticks);

    // Stop requests pending; 0 when none.
    QAtomicInt interruption;

Q_SIGNALS:
    void timeout(ulong ival);

public Q_SLOTS:
    // Requests a stop; any thread.
    void interrupt();

protected:
    void run() override;

private:
    // On the owner's thread.
    void tick();

    QMap<ulong, int> timers;
    KcHandOverTarget tickCalls{this};
    // 1 from a tick's posting until the owner's thread has handled it.
    QAtomicInt pending;
    // The intervals the posted tick carries: bit i for the i-th smallest.
    QAtomicInteger<quint32> due;
};

#endif // KCUPDATETIMER_H
