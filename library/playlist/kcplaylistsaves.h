#ifndef KCPLAYLISTSAVES_H
#define KCPLAYLISTSAVES_H

#include "library/db/kcdatabase.h"
#include "sdk/playlist/kiplaylist.h"

#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QSharedPointer>

namespace playlist
{

class KcPlaylistManagerWorker;

// The save workers that store the items of new tracks
// (KcPlaylistManagerWorker): starts them, passes their reports on (the
// progress reports gathered on the worker's thread, a turn's worth at a
// time, so that a worker does not wake this thread once per item), and
// stops them without waiting on a worker longer than a bound. A worker is
// known by its handle (its own address) while it lives. GUI thread only.
class KcPlaylistSaves : public QObject
{
    Q_OBJECT
public:
    using Item = QSharedPointer<sdk::playlist::KiPlaylistItem>;

    // How long a stop waits for a worker.
    static constexpr int stopWaitMs = 500;

    explicit KcPlaylistSaves(QObject *parent = nullptr);
    // Stops every worker (stopAll, bounded by stopWaitMs).
    ~KcPlaylistSaves() override;

    // Starts a worker storing items into playlist; answers its handle.
    Qt::HANDLE start(const QSharedPointer<kdb::KcDatabase> &db, const QList<Item> &items,
                     const QSharedPointer<sdk::playlist::KiPlaylist> &playlist);
    bool owns(Qt::HANDLE handle) const;
    // Stops the worker and waits for it at most stopWaitMs; one still
    // running then ends on its own, stays listed and goes at stopAll(). A
    // worker that stored every item is not waited for: it goes once ended.
    void stop(Qt::HANDLE handle);
    // Stops every worker at once and waits until deadline; false when one
    // is still running then (it is left to end on its own: the process must
    // not outlive it).
    bool stopAll(QDeadlineTimer deadline);
    // The workers of playlist leave these items alone; call inside the
    // removing write transaction.
    void discard(const QSharedPointer<sdk::playlist::KiPlaylist> &playlist, const QList<Item> &removed);

Q_SIGNALS:
    void progress(int totalFiles, int processedFiles, QString comment, Qt::HANDLE threadId);
    void saveFinished(Qt::HANDLE threadId);
    // A worker's writes fail for the disk (its items wait), or it lost an
    // item the database refused.
    void saveFailed(QSharedPointer<sdk::playlist::KiPlaylist> playlist, kdb::KeDbCause cause);
    // A worker's write for playlist committed after saveFailed.
    void saveRecovered(QSharedPointer<sdk::playlist::KiPlaylist> playlist);

private:
    // Deletes a worker left to end on its own once it has ended, looking
    // again every collectAgainMs until then.
    void collect(KcPlaylistManagerWorker *worker);

    QList<KcPlaylistManagerWorker *> workers;
    // Stopped after storing every item, still giving memory back.
    QList<KcPlaylistManagerWorker *> ending;
};

} // namespace playlist

#endif // KCPLAYLISTSAVES_H
