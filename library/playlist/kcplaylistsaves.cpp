#include "library/playlist/kcplaylistsaves.h"

#include "common/kchandovertarget.h"
#include "library/kclibrarylog.h"
#include "library/playlist/kcplaylistmanagerworker.h"

#include <QPointer>
#include <QTimer>

#include <memory>
#include <mutex>
#include <utility>

namespace playlist
{

namespace
{

// How often a worker left to end on its own is looked at until it has.
constexpr int collectAgainMs = 10;

// The progress reports of one worker on their way to the GUI thread.
struct GatheredProgress {
    struct Report {
        int total;
        int processed;
        QString comment;
    };
    std::mutex mutex;
    QList<Report> reports;
};

} // namespace

KcPlaylistSaves::KcPlaylistSaves(QObject *parent) : QObject(parent) {}

KcPlaylistSaves::~KcPlaylistSaves()
{
    if (!stopAll(QDeadlineTimer(stopWaitMs)))
        qCWarning(lcLibrary, "KcPlaylistSaves::~KcPlaylistSaves: a save did not stop within %d ms",
                  stopWaitMs);
}

Qt::HANDLE KcPlaylistSaves::start(const QSharedPointer<kdb::KcDatabase> &db, const QList<Item> &items,
                                  const QSharedPointer<sdk::playlist::KiPlaylist> &playlist)
{
    auto *worker = new KcPlaylistManagerWorker(db, items, playlist);
    // A worker reports progress once per item. Queued one by one, every
    // report would wake the GUI thread, which then takes the worker's core
    // (the worker runs at the background class): on a busy machine the
    // worker would wait for a time slice at each of them. Its reports are
    // gathered on its own thread instead and come here in one call per turn
    // of the GUI thread, each still passed on, in order. The call goes to a
    // target owned by the worker object, which outlives its thread, and is
    // dropped with it.
    const auto gathered = std::make_shared<GatheredProgress>();
    auto *replies = new KcHandOverTarget(worker);
    connect(
        worker, &KcPlaylistManagerWorker::progress, worker,
        [gathered, worker, replies, saves = QPointer<KcPlaylistSaves>(this)](int total, int processed,
                                                                             const QString &comment) {
            {
                const std::lock_guard locker(gathered->mutex);
                gathered->reports.append({total, processed, comment});
                // The call posted for the first report waiting takes this one too.
                if (gathered->reports.size() > 1)
                    return;
            }
            replies->post([gathered, worker, saves] {
                QList<GatheredProgress::Report> taken;
                {
                    const std::lock_guard locker(gathered->mutex);
                    taken.swap(gathered->reports);
                }
                for (const GatheredProgress::Report &report : std::as_const(taken)) {
                    if (!saves)
                        return;
                    Q_EMIT saves->progress(report.total, report.processed, report.comment, worker);
                }
            });
        },
        Qt::DirectConnection);
    connect(worker, &KcPlaylistManagerWorker::saveFinished, this, &KcPlaylistSaves::saveFinished);
    connect(worker, &KcPlaylistManagerWorker::saveFailed, this,
            [this, playlist](kdb::KeDbCause cause) { Q_EMIT saveFailed(playlist, cause); });
    connect(worker, &KcPlaylistManagerWorker::saveRecovered, this,
            [this, playlist] { Q_EMIT saveRecovered(playlist); });
    workers.append(worker);
    worker->start();
    return worker;
}

bool KcPlaylistSaves::owns(Qt::HANDLE handle) const
{
    return workers.contains(static_cast<KcPlaylistManagerWorker *>(handle));
}

void KcPlaylistSaves::stop(Qt::HANDLE handle)
{
    const qsizetype at = workers.indexOf(static_cast<KcPlaylistManagerWorker *>(handle));
    if (at < 0)
        return;
    KcPlaylistManagerWorker *worker = workers[at];
    if (worker->isSaved()) {
        // Only giving memory back is left, which nobody waits for: it goes
        // once ended.
        workers.removeAt(at);
        ending.append(worker);
        collect(worker);
        return;
    }
    worker->interrupt();
    // A stopped worker commits at most the transaction under way; the items
    // it still holds were discarded inside the caller's erasing transaction.
    if (!worker->wait(QDeadlineTimer(stopWaitMs)))
        return;
    worker->joined();
    workers.removeAt(at);
    worker->deleteLater();
}

bool KcPlaylistSaves::stopAll(QDeadlineTimer deadline)
{
    // Every worker stops at once, beside the others.
    for (KcPlaylistManagerWorker *worker : std::as_const(workers))
        worker->interrupt();
    bool stopped = true;
    for (KcPlaylistManagerWorker *worker : std::exchange(workers, {}) + std::exchange(ending, {})) {
        if (!worker->wait(deadline)) {
            stopped = false;
            continue;
        }
        worker->joined();
        delete worker;
    }
    return stopped;
}

void KcPlaylistSaves::collect(KcPlaylistManagerWorker *worker)
{
    if (!ending.contains(worker))
        return;
    // Looked at again rather than waited for: on a busy machine its
    // clean-up takes a while. Not on QThread::finished, which Qt emits after
    // run() has returned: a thread checker would not see those last reads
    // of the worker end before its deletion (see joined()).
    if (!worker->wait(QDeadlineTimer(0))) {
        QTimer::singleShot(collectAgainMs, this, [this, worker] { collect(worker); });
        return;
    }
    ending.removeOne(worker);
    worker->joined();
    worker->deleteLater();
}

void KcPlaylistSaves::discard(const QSharedPointer<sdk::playlist::KiPlaylist> &playlist,
                              const QList<Item> &removed)
{
    for (KcPlaylistManagerWorker *worker : std::as_const(workers))
        if (worker->targetPlaylist() == playlist)
            worker->discard(removed);
}

} // namespace playlist
