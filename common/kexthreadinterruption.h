#ifndef KEXTHREADINTERRUPTION_H
#define KEXTHREADINTERRUPTION_H

#include <QAtomicInt>

// The exception that unwinds an interruptible thread's job. Thrown by value by
// the thread's own loop and caught by reference in the same thread (its run()
// or job function); it never leaves the thread.
//
// The interruption scheme shared by the tick thread and the worker threads:
// the thread object holds a QAtomicInt counter, 0 when no stop is requested;
// a stop request is an atomic increment (any thread); the worker calls
// checkThreadInterruption() at every step of its job.
class KexThreadInterruption
{
};

// Throws KexThreadInterruption when any number of stop requests is pending and
// clears them. Testing "counter != 0" rather than "counter == 1" makes two
// requests that arrive before the thread looks stop it as surely as one.
inline void checkThreadInterruption(QAtomicInt &interruption)
{
    if (interruption.fetchAndStoreOrdered(0) != 0)
        throw KexThreadInterruption();
}

#endif // KEXTHREADINTERRUPTION_H
