#include "library/audio/kcsharewatch.h"

#include "common/kcmounttable.h"
#include "common/kcthreadwaiting.h"

#include <QHash>
#include <QSet>

#include <condition_variable>
#include <mutex>

namespace library::audio
{

namespace
{

using Clock = std::chrono::steady_clock;

// Paths of one mount whose looks were given up and are still stuck, from
// which its other paths are passed over at once.
constexpr int stuckPathsOfDeadMount = 2;

} // namespace

// What the watch and its looks' jobs share, under `mutex`.
struct KcShareWatch::Shared {
    std::mutex mutex;
    std::condition_variable answered;
    bool stopping = false;
    // The mounts a look of which has answered.
    QSet<QString> answering;
    // The paths of the looks given up and still stuck, by mount.
    QHash<QString, QSet<QString>> stuck;
};

// One look; its job and the watch hold it.
struct KcShareWatch::Look {
    QString path;
    QString mount;
    bool started = false;
    bool done = false;
    bool abandoned = false;
    // Made by the pool's thread as the job starts.
    std::unique_ptr<KcThreadWaiting> waiting;
    KcThreadWaiting::Mark since;
};

KcShareWatch::KcShareWatch(std::chrono::milliseconds givenAnswerTime)
    : shared(std::make_shared<Shared>()), answerTime(givenAnswerTime)
{
}

KcShareWatch::~KcShareWatch() = default;

void KcShareWatch::interrupt()
{
    {
        const std::lock_guard locker(shared->mutex);
        shared->stopping = true;
    }
    shared->answered.notify_all();
}

bool KcShareWatch::wait(const QString &path, std::function<void()> job, const QStringList &named)
{
    auto look = std::make_shared<Look>();
    look->path = path;
    look->mount = KcMountTable::mountInProcess(path);
    std::unique_lock locker(shared->mutex);
    if (shared->stopping)
        return false;
    if (const auto stuck = shared->stuck.constFind(look->mount);
        stuck != shared->stuck.cend() && stuck->size() >= stuckPathsOfDeadMount) {
        passed.append(named);
        return false;
    }
    // Twice the answer time for a mount that answers (a second try's time
    // too), three times for one not heard from (a disk waking), once for
    // one that left a look stuck already.
    const int times = shared->answering.contains(look->mount) ? 2
                      : shared->stuck.contains(look->mount)   ? 1
                                                              : 3;
    const auto patience = std::chrono::nanoseconds(answerTime * times);
    locker.unlock();
    const Clock::time_point asked = Clock::now();
    KcFileSystemPool::instance().start(path, [shared = shared, look, job = std::move(job)] {
        auto waiting = std::make_unique<KcThreadWaiting>();
        {
            const std::lock_guard starting(shared->mutex);
            look->waiting = std::move(waiting);
            look->since = look->waiting->mark();
            look->started = true;
        }
        job();
        {
            const std::lock_guard ending(shared->mutex);
            look->done = true;
            look->waiting.reset();
            if (look->abandoned) {
                // It answered at last: its mount answers again.
                const auto stuck = shared->stuck.find(look->mount);
                if (stuck != shared->stuck.end()) {
                    stuck->remove(look->path);
                    if (stuck->isEmpty())
                        shared->stuck.erase(stuck);
                }
            } else {
                shared->answering.insert(look->mount);
            }
        }
        shared->answered.notify_all();
    });
    locker.lock();
    for (;;) {
        if (look->done)
            return true;
        if (shared->stopping)
            break;
        // Queued, the wall time counts; running, the job's waiting, after
        // the time it was queued.
        Clock::time_point due = asked + patience;
        if (look->started) {
            const auto queued = look->since.wall - asked;
            due = look->waiting->due(look->since, patience - queued);
        }
        if (shared->answered.wait_until(locker, due) == std::cv_status::no_timeout)
            continue;
        if (look->done)
            return true;
        const bool silent =
            !look->started || look->since.wall - asked + look->waiting->waitedSince(look->since) >= patience;
        if (silent) {
            look->abandoned = true;
            shared->stuck[look->mount].insert(path);
            passed.append(named);
            break;
        }
    }
    look->abandoned = true;
    return false;
}

} // namespace library::audio
