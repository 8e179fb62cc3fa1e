/*
 * Asks the disk about paths in pool jobs and bounds the wait for the answers. sort() starts one
 * job per path, gathers the kinds by index and answers once, when the last job reports or the time
 * is up. exists() blocks its caller instead, for at most about ExistsTime, and gives no value when
 * the answer is unknown.
 */
#include "core/kcpathcheck.h"

#include "common/kcfilesystempool.h"
#include "core/kccorelog.h"
#include "sdk/kclocalfilename.h"

#include <QTimer>

#include <condition_variable>
#include <mutex>

void KcPathCheck::sort(const QStringList &absolutePaths, QObject *receiver, Done answer)
{
    auto *check = new KcPathCheck(absolutePaths, receiver, std::move(answer));
    // Without paths no job would ever count down to the end. The answer is called here before
    // sort() returns, unlike the timed case.
    if (absolutePaths.isEmpty()) {
        check->finish();
        return;
    }
    for (int index = 0; index < absolutePaths.size(); ++index) {
        const QString path = absolutePaths.at(index);
        KcFileSystemPool::instance().start(path, [answers = check->answers.handOver(), check, path, index] {
            const Kind kind = KcLocalFileName::isDir(path)    ? Kind::Folder
                              : KcLocalFileName::isFile(path) ? Kind::File
                                                              : Kind::Missing;
            answers.post([check, index, kind] { check->answered(index, kind); });
        });
    }
    QTimer::singleShot(AnswerTime, check, [check] {
        if (!check->finished)
            qCWarning(lcCore).noquote() << "KcPathCheck: no answer within" << AnswerTime.count() << "ms";
        check->finish();
    });
}

KcPathCheck::KcPathCheck(const QStringList &absolutePaths, QObject *receiver, Done answer)
    : QObject(receiver), paths(absolutePaths), open(int(absolutePaths.size())), done(std::move(answer))
{
    kinds.resize(size_t(paths.size()));
}

void KcPathCheck::answered(int index, Kind kind)
{
    if (finished)
        return;
    kinds[size_t(index)] = kind;
    // With three paths, one of them on a dead share, open falls from 3 to 1 and stays there; the
    // timer then finishes the check and that path lands in silent.
    if (--open == 0)
        finish();
}

void KcPathCheck::finish()
{
    if (finished)
        return;
    finished = true;
    Result result;
    // Walking the paths by index keeps each list in the order asked for, whatever order the jobs
    // answered in.
    for (int index = 0; index < paths.size(); ++index) {
        const std::optional<Kind> kind = kinds[size_t(index)];
        if (!kind)
            result.silent << paths.at(index);
        else if (*kind == Kind::Folder)
            result.folders << paths.at(index);
        else if (*kind == Kind::File)
            result.files << paths.at(index);
        else
            result.missing << paths.at(index);
    }
    deleteLater();
    done(result);
}

std::optional<bool> KcPathCheck::exists(const QString &path)
{
    KcFileSystemPool &pool = KcFileSystemPool::instance();
    // A path the pool already reports as stalled is given up at once, without spending ExistsTime
    // on it.
    if (pool.stalled(path))
        return std::nullopt;
    struct Answer {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<bool> exists;
    };
    // The job owns the answer: it may come back long after nobody waits.
    auto answer = std::make_shared<Answer>();
    pool.start(path, [answer, path] {
        const bool found = KcLocalFileName::exists(path);
        std::lock_guard lock(answer->mutex);
        answer->exists = found;
        answer->done.notify_all();
    });
    std::unique_lock lock(answer->mutex);
    // The predicate covers a job that answered before the wait began, and wake-ups without an
    // answer. After a timeout the value is still empty and is returned as unknown.
    answer->done.wait_for(lock, ExistsTime, [&] { return answer->exists.has_value(); });
    return answer->exists;
}
