#ifndef KCBACKGROUNDPRIORITY_H
#define KCBACKGROUNDPRIORITY_H

#include <pthread.h>

// The scheduling class of background work: the library's and the
// playlists' worker threads and the threads they start. On Linux that is
// SCHED_BATCH: such a thread still gets its fair share of a busy processor,
// unlike SCHED_IDLE (which waits while anything else wants the core), but
// never preempts an interactive thread when it wakes, so the GUI and sound
// threads, at the normal class, answer first. Threads a background thread
// starts inherit its class.
//
// Any thread. A failure is logged (naming the caller) and leaves the thread
// as it was.
class KcBackgroundPriority
{
public:
    // Puts the calling thread at the background class.
    static void enter(const char *caller);
    // Puts thread back at the normal class, so that whoever waits for it to
    // stop waits no longer than for a thread of its own.
    static void leave(pthread_t thread, const char *caller);
};

#endif // KCBACKGROUNDPRIORITY_H
