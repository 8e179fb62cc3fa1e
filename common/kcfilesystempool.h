#ifndef KCFILESYSTEMPOOL_H
#define KCFILESYSTEMPOOL_H

#include <QString>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <mutex>

// Runs blocking file-system work (listing folders, looking at files and
// mounts) on a few threads of our own, apart from Qt's global thread pool,
// which Qt's own image and painting code on the GUI thread waits on.
//
// A path on a mount that does not answer (a network share that went away)
// holds the thread that touched it in the kernel for as long as the mount
// stays silent; nothing can stop or join such a thread. So:
// - jobs are known by a key, the path they touch: a job waits, without a
//   thread, while one of the same key runs, so a folder that does not
//   answer is touched once however often it is asked for;
// - at most MaxRunning jobs run at once, but one that has run longer than
//   StallTime no longer counts, so that stalled paths do not starve the
//   rest; the threads, stalled ones included, are at most MaxThreads;
// - a dead mount holds only the paths on it, and one thread: each job
//   belongs to the mount its key lies on (KcMountTable, which touches no
//   path). While a job of a mount has stalled, no other job of that mount
//   starts; and a mount that has not answered within the last StallTime
//   (a job of it ended) runs one job at a time, so that the first path
//   tried on a share that went away is the only one stuck on it;
// - the threads are detached and the pool is never destroyed: a quit never
//   waits for them, and the process ends with a stalled one still in the
//   kernel. A job must own whatever it uses (shared pointers, copies), and
//   hand its result back by a queued call that is dropped when the receiver
//   is gone. Idle threads end after IdleTime.
//
// Any thread may call. Locking: one mutex guards the queue and the running
// list; jobs run and are destroyed outside it.
class KcFileSystemPool
{
public:
    using Job = std::function<void()>;

    static constexpr int MaxRunning = 4;
    static constexpr int MaxThreads = 16;
    static constexpr std::chrono::milliseconds StallTime{2000};
    static constexpr std::chrono::seconds IdleTime{30};
    // How long a caller waits for a path before it tells the user that the
    // path's disk or network share does not answer.
    static constexpr std::chrono::milliseconds AnswerTime{5000};
    // How long a caller waits at most for a path of a mount none of whose
    // paths has answered yet: a disk that sleeps takes a few seconds to
    // wake, and a second try gets AnswerTime.
    static constexpr std::chrono::milliseconds WakeAnswerTime = AnswerTime * 3;

    // The process's pool.
    static KcFileSystemPool &instance();

    // Runs job on a thread of the pool once no job of the same key runs,
    // after the jobs of that key asked for before it.
    void start(const QString &key, Job job);
    // Jobs queued or running, stalled ones included.
    int pendingJobs() const;
    // Whether a job of the mount path lies on has run StallTime or longer
    // (its disk or share does not answer); touches no path.
    bool stalled(const QString &path) const;

private:
    using Clock = std::chrono::steady_clock;
    struct Queued {
        QString key;
        QString mount;
        Job job;
    };
    struct Running {
        QString key;
        QString mount;
        Clock::time_point since;
    };

    KcFileSystemPool() = default;
    // Whether a job of mount has run StallTime or longer; under the mutex.
    bool mountStalled(const QString &mount, Clock::time_point now) const;
    void work();
    // How many more jobs may run now.
    int free(Clock::time_point now) const;
    bool keyRunning(const QString &key) const;
    // Whether a queued job's key and mount let it start now, however many
    // run.
    bool mayStart(const Queued &queued, Clock::time_point now) const;
    // The first queued job that may start now; queue.end() when none.
    std::deque<Queued>::iterator nextJob(Clock::time_point now);
    // Starts a thread when the queue needs one more waiting.
    void spawnIfNeeded(Clock::time_point now);
    // When the next running job that still counts stalls; max() when none.
    Clock::time_point nextStall() const;

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<Queued> queue;
    std::list<Running> running;
    // When a job of each mount last ended; entries older than StallTime go.
    std::map<QString, Clock::time_point> answered;
    int threads = 0;
    int waiting = 0;
};

#endif // KCFILESYSTEMPOOL_H
