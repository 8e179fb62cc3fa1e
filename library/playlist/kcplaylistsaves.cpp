#include "library/playlist/kcplaylistsaves.h"

#include "library/playlist/kcplaylistmanagerworker.h"

#include <utility>

namespace playlist
{

KcPlaylistSaves::KcPlaylistSaves(QObject *parent) : QObject(parent) {}

KcPlaylistSaves::~KcPlaylistSaves()
{
    if (!stopAll(QDeadlineTimer(stopWaitMs)))
        qWarning("KcPlaylistSaves: a save did not stop within %d ms", stopWaitMs);
}

Qt::HANDLE KcPlaylistSaves::start(const QSharedPointer<kdb::KcDatabase> &db, const QList<Item> &items,
                                  const QSharedPointer<sdk::playlist::KiPlaylist> &playlist)
{
    auto *worker = new KcPlaylistManagerWorker(db, items, playlist);
    connect(worker, &KcPlaylistManagerWorker::progress, this, &KcPlaylistSaves::progress);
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
    for (KcPlaylistManagerWorker *worker : std::exchange(workers, {})) {
        if (!worker->wait(deadline)) {
            stopped = false;
            continue;
        }
        worker->joined();
        delete worker;
    }
    return stopped;
}

void KcPlaylistSaves::discard(const QSharedPointer<sdk::playlist::KiPlaylist> &playlist,
                              const QList<Item> &removed)
{
    for (KcPlaylistManagerWorker *worker : std::as_const(workers))
        if (worker->targetPlaylist() == playlist)
            worker->discard(removed);
}

} // namespace playlist
