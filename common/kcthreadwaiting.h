#ifndef KCTHREADWAITING_H
#define KCTHREADWAITING_H

#include <chrono>

// How long one thread has waited, neither running nor ready to run (in the
// kernel for a disk or a share, or on a lock), since a mark: the wall time
// less what the kernel's scheduler counts for the thread on a processor and
// in its run queue (/proc/thread-self/schedstat). A thread that parses a
// large file, or stands in the queue of a busy machine, works rather than
// waits, and is not taken for one whose disk does not answer.
//
// Made on the thread it measures, which keeps the object alive as long as
// any other thread may ask; mark() and waitedSince() may then be called on
// any thread. Where the kernel gives no statistics (they cannot be opened
// or read), the thread counts as waiting the whole wall time.
class KcThreadWaiting
{
public:
    using Clock = std::chrono::steady_clock;
    struct Mark {
        Clock::time_point wall;
        std::chrono::nanoseconds busy{0};
    };

    KcThreadWaiting();
    ~KcThreadWaiting();
    KcThreadWaiting(const KcThreadWaiting &) = delete;
    KcThreadWaiting &operator=(const KcThreadWaiting &) = delete;

    Mark mark() const;
    // The thread's waiting from since to now.
    std::chrono::nanoseconds waitedSince(const Mark &since) const;
    // When the thread will have waited `wait` since since, should it wait
    // from now on.
    Clock::time_point due(const Mark &since, std::chrono::nanoseconds wait) const;

private:
    // Time on a processor and in the run queue so far; 0 without statistics.
    std::chrono::nanoseconds busy() const;

    int fd = -1;
};

#endif // KCTHREADWAITING_H
