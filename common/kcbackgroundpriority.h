#ifndef KCBACKGROUNDPRIORITY_H
#define KCBACKGROUNDPRIORITY_H

#include <pthread.h>
#include <sys/types.h>

// The scheduling class of background work: the library's and the
// playlists' worker threads, the threads they start and the file-system
// pool. On Linux that is SCHED_BATCH at a positive nice value, per thread:
// such a thread still gets its share of a busy processor, unlike SCHED_IDLE
// (which waits while anything else wants the core), but never preempts an
// interactive thread when it wakes and weighs about a third of a thread at
// the normal class (nice 5), so the GUI and sound threads, which keep the
// normal class, answer first also when the player's own session is busy,
// while an addition on a busy machine still moves at a useful pace. Threads a
// background thread starts inherit its class and nice value.
//
// Any thread. A failure is logged (naming the caller) and leaves the thread
// as it was.
class KcBackgroundPriority
{
public:
    static constexpr int Nice = 5;

    // A thread put at the background class.
    struct Thread {
        pthread_t handle;
        pid_t id;
    };

    // Puts the calling thread at the background class.
    static Thread enter(const char *caller);
    // Puts thread back at the normal class, so that whoever waits for it to
    // stop waits no longer than for a thread of its own. Lowering the nice
    // value again needs the right to (RLIMIT_NICE or CAP_SYS_NICE); without
    // it the thread keeps its weight, silently.
    static void leave(const Thread &thread, const char *caller);
};

#endif // KCBACKGROUNDPRIORITY_H
