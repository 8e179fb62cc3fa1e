#ifndef KCSYNCNOTIFIER_H
#define KCSYNCNOTIFIER_H

#include "platform/audio/kcaudio.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// The library's notification thread: runs sync procedures in the order they
// were posted, never on the mixer or the output thread. A job still queued
// for the same sync is not queued twice, so a fast sender cannot grow the
// queue. cancel() drops a channel's queued jobs and waits for its running
// procedure, unless called from that procedure. Any thread; one lock guards
// the queue and is never held while a procedure runs.
class KcSyncNotifier
{
public:
    // The thread's name, as top -H and /proc show it; it starts with the
    // first post and lasts as long as the process.
    static constexpr const char *threadName = "kc-notify";

    static KcSyncNotifier &instance();
    // False once the notifier was destroyed at exit (streams still alive in
    // other static objects then skip it).
    static bool available() noexcept;
    ~KcSyncNotifier();

    void post(HSTREAM channel, HSYNC sync, SYNCPROC *proc, void *user);
    void cancel(HSTREAM channel);

private:
    struct Job {
        HSTREAM channel;
        HSYNC sync;
        SYNCPROC *proc;
        void *user;
    };

    KcSyncNotifier() = default;
    void run();

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<Job> m_jobs;
    HSTREAM m_running = 0;
    bool m_stopping = false;
    std::thread m_thread;
};

#endif // KCSYNCNOTIFIER_H
