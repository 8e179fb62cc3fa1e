#ifndef KCSHAREWATCH_H
#define KCSHAREWATCH_H

#include "common/kcfilesystempool.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace library::audio
{

// Watches the looks an addition takes at its folders and at the files it
// was given (a folder's names, where a link leads, whether a path is a
// file) as its read-ahead watches its reads (KcTrackReadAhead): each look
// runs as a job of the file-system pool (KcFileSystemPool) keyed by its
// path, on the mount the path really lies on, and the addition waits for
// it as long as its thread waits (KcThreadWaiting; the time it stands in
// the pool's queue counts as waiting too): twice answerTime (the time of a
// second try too) for a mount a look of which has answered, three times
// for a mount not heard from yet (a disk that sleeps takes a few seconds
// to wake), once for a mount that has left a look stuck already. A look
// that has not answered then is passed over: look() answers none and
// silent() names the path. While the looks of two paths of a mount are
// given up and still stuck, the other paths of that mount are passed over
// at once, so that a share that went away costs the wait once or twice
// and two pool threads, whatever the number of its folders.
//
// Threads: made, looked through and asked for silent() on the addition's
// thread; interrupt() on any. A look's job owns what it uses and may
// outlive the watch: it is left in the pool when given up.
class KcShareWatch
{
public:
    explicit KcShareWatch(std::chrono::milliseconds answerTime = KcFileSystemPool::AnswerTime);
    ~KcShareWatch();
    KcShareWatch(const KcShareWatch &) = delete;
    KcShareWatch &operator=(const KcShareWatch &) = delete;

    // What job answers for path, when it answers in time; none when it
    // did not (path, or the paths of named when given, are passed over) or
    // once interrupted.
    template <class Result>
    std::optional<Result> look(const QString &path, std::function<Result()> job,
                               const QStringList &named = {})
    {
        auto answer = std::make_shared<std::optional<Result>>();
        if (!wait(
                path, [answer, job = std::move(job)] { *answer = job(); },
                named.isEmpty() ? QStringList{path} : named))
            return std::nullopt;
        return std::move(*answer);
    }
    // Wakes a look waited for and answers none from now on; any thread.
    void interrupt();
    // The paths passed over so far, in the order they were looked at.
    QStringList silent() const { return passed; }

private:
    struct Shared;
    struct Look;

    // Runs job for path on the pool and waits for it; false when it did
    // not answer in time or the watch was interrupted.
    bool wait(const QString &path, std::function<void()> job, const QStringList &named);

    std::shared_ptr<Shared> shared;
    const std::chrono::milliseconds answerTime;
    QStringList passed;
};

} // namespace library::audio

#endif // KCSHAREWATCH_H
