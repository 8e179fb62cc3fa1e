/*
 * Queues blocking jobs and runs them on detached threads that are started as needed. start() adds
 * a job and wakes the waiting threads; each thread in work() takes the first job that mayStart()
 * allows, runs it unlocked, then notes that its mount answered. The helpers that judge the queue
 * read shared state without locking, so their callers hold the mutex. Time alone changes what may
 * start, as a running job stalls, so waiting threads also wake by deadline.
 */
#include "common/kcfilesystempool.h"

#include "common/kcbackgroundpriority.h"
#include "common/kcmounttable.h"

#include <QStringList>

#include <algorithm>
#include <memory>
#include <thread>

KcFileSystemPool &KcFileSystemPool::instance()
{
    // Never destroyed: detached threads may still use it while the process
    // ends.
    static auto *pool = new KcFileSystemPool;
    return *pool;
}

void KcFileSystemPool::start(const QString &key, Job job)
{
    // Looked up before the lock, so that finding the mount holds up no other thread.
    QString mount = KcMountTable::mountInProcess(key);
    std::lock_guard lock(mutex);
    queue.push_back({key, std::move(mount), std::move(job)});
    spawnIfNeeded(Clock::now());
    wake.notify_all();
}

bool KcFileSystemPool::stalled(const QString &path) const
{
    const QString mount = KcMountTable::mountInProcess(path);
    std::lock_guard lock(mutex);
    return mountStalled(mount, Clock::now());
}

bool KcFileSystemPool::mountStalled(const QString &mount, Clock::time_point now) const
{
    return std::any_of(running.begin(), running.end(), [&](const Running &job) {
        return job.mount == mount && now - job.since >= StallTime;
    });
}

void KcFileSystemPool::spawnIfNeeded(Clock::time_point now)
{
    // One waiting thread per job that may start now, and at least one while
    // a job waits for others to stall: it wakes when they do.
    QStringList keys;
    // Several jobs of one key count once, since they run one after another.
    for (const Queued &queued : queue) {
        if (mayStart(queued, now) && !keys.contains(queued.key))
            keys.append(queued.key);
    }
    // With three startable keys and two live jobs, free() is 2 and two waiting threads are wanted;
    // with four live jobs it is 0, yet one thread is kept to wake at the next stall.
    const int wanted = keys.isEmpty() ? 0 : std::max(1, std::min(int(keys.size()), free(now)));
    if (waiting < wanted && threads < MaxThreads) {
        ++threads;
        // Counted as waiting until it looks at the queue.
        ++waiting;
        std::thread([this] { work(); }).detach();
    }
}

int KcFileSystemPool::pendingJobs() const
{
    std::lock_guard lock(mutex);
    return int(queue.size() + running.size());
}

int KcFileSystemPool::free(Clock::time_point now) const
{
    // Stalled jobs give their place back: of four running, one stalled, three count and one more
    // may start.
    const auto live = std::count_if(running.begin(), running.end(),
                                    [now](const Running &job) { return now - job.since < StallTime; });
    return MaxRunning - int(live);
}

bool KcFileSystemPool::keyRunning(const QString &key) const
{
    return std::any_of(running.begin(), running.end(), [&key](const Running &job) { return job.key == key; });
}

bool KcFileSystemPool::mayStart(const Queued &queued, Clock::time_point now) const
{
    if (keyRunning(queued.key))
        return false;
    if (mountStalled(queued.mount, now))
        return false;
    const bool mountBusy = std::any_of(running.begin(), running.end(),
                                       [&](const Running &job) { return job.mount == queued.mount; });
    // An idle mount may always try one job, even if it never answered; that job finds out whether
    // it does.
    if (!mountBusy)
        return true;
    // A second job beside a running one needs a recent answer: one 1.5 s old lets it start, one 2
    // s old makes it wait.
    const auto last = answered.find(queued.mount);
    return last != answered.end() && now - last->second < StallTime;
}

std::deque<KcFileSystemPool::Queued>::iterator KcFileSystemPool::nextJob(Clock::time_point now)
{
    if (free(now) <= 0)
        return queue.end();
    return std::find_if(queue.begin(), queue.end(),
                        [this, now](const Queued &queued) { return mayStart(queued, now); });
}

KcFileSystemPool::Clock::time_point KcFileSystemPool::nextStall() const
{
    auto earliest = Clock::time_point::max();
    const auto now = Clock::now();
    for (const Running &job : running) {
        if (now - job.since < StallTime)
            earliest = std::min(earliest, job.since + StallTime);
    }
    return earliest;
}

void KcFileSystemPool::work()
{
    KcBackgroundPriority::enter("KcFileSystemPool::work");
    std::unique_lock lock(mutex);
    // Takes back the count spawnIfNeeded() made for this thread before it ran.
    --waiting;
    auto idleSince = Clock::now();
    for (;;) {
        const auto now = Clock::now();
        const auto next = nextJob(now);
        if (next != queue.end()) {
            Job job = std::move(next->job);
            // A list iterator stays valid while other threads add and remove entries, so mine can
            // be used again after the unlocked run.
            const auto mine = running.insert(running.end(), {next->key, next->mount, now});
            queue.erase(next);
            // This thread is now busy, so another may be needed for the jobs left in the queue.
            spawnIfNeeded(now);
            lock.unlock();
            job();
            // Destroys what the job captured while the mutex is free and its key still counts as
            // running.
            job = nullptr;
            lock.lock();
            const auto ended = Clock::now();
            std::erase_if(answered, [ended](const auto &last) { return ended - last.second >= StallTime; });
            // Reads the mount through mine, so it has to come before the erase. A job that had
            // stalled counts as an answer too once it ends.
            answered[mine->mount] = ended;
            idleSince = ended;
            running.erase(mine);
            wake.notify_all();
            continue;
        }
        if (queue.empty() && now - idleSince >= IdleTime) {
            --threads;
            return;
        }
        // A queued job held by the number running may start when one of
        // them stalls; one held by its key when that job ends.
        const auto until = queue.empty() ? idleSince + IdleTime : nextStall();
        ++waiting;
        // No live job is left to stall, so only a notification can change what may start.
        if (until == Clock::time_point::max())
            wake.wait(lock);
        else
            wake.wait_until(lock, until);
        --waiting;
    }
}
