#ifndef KCPLAYLISTMANAGERWORKER_H
#define KCPLAYLISTMANAGERWORKER_H

#include "common/kcbackgroundpriority.h"
#include "library/db/kcdatabase.h"
#include "sdk/playlist/kiplaylist.h"

#include <QAtomicInt>
#include <QList>
#include <QSet>
#include <QSharedPointer>
#include <QThread>

#include <condition_variable>
#include <mutex>
#include <optional>

#include <pthread.h>

namespace playlist
{

// Stores the items made for newly added tracks, once the library has stored
// the tracks, and appends them to their playlist's stored list: at the
// background class (KcBackgroundPriority), in transactions of up to batchSize items, each writing only the
// new tail of the list. Reports progress(total, done, "Saving items...",
// this) per item after its transaction committed; then emits
// saveFinished(this), and last closes the database's idle connections and
// trims the heap: from saveFinished on, isSaved() is true and only that is
// left, which writes nothing.
//
// A batch the database refuses for its data (a constraint: an item whose
// track was never stored) is stored again item by item, so that one bad
// item costs only itself; the first item lost so emits saveFailed(Refused,
// this). A batch that fails for the disk (full, read-only,
// busy, an I/O error) stays pending: the worker emits saveFailed(cause,
// this) once, waits (firstRetryMs, doubling up to lastRetryMs) and tries
// the same batch again until it commits, then emits saveRecovered(this). An
// item the playlist already holds (the manager puts new items there at
// once, in the order shown) is stored where it stands; others are appended.
// Items discarded by the GUI thread are skipped.
//
// interrupt() (any thread) stops the worker at the next item or during a
// wait, and lifts it to the normal class so that a busy machine does not
// hold the stop up: what it has done so far is committed, no saveFinished
// follows. A worker stopped while its writes were failing logs how many
// items it leaves unstored, and why.
//
// Locking: the GUI thread calls discard() inside its own write transaction,
// and the worker reads the discarded set inside its write transaction, so
// the database's writer mutex orders the two; m_mutex guards the set, the
// thread's id and the wait between tries.
class KcPlaylistManagerWorker : public QThread
{
    Q_OBJECT
public:
    // Small enough that a write from the GUI thread, which waits for the
    // database's writer lock, waits for one batch at most a few frames;
    // large enough that a long list is not rescanned too often (each batch
    // looks at the playlist's whole list for its new tail).
    static constexpr int batchSize = 1000;
    static constexpr int firstRetryMs = 250;
    static constexpr int lastRetryMs = 4000;

    KcPlaylistManagerWorker(QSharedPointer<kdb::KcDatabase> db,
                            QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> items,
                            QSharedPointer<sdk::playlist::KiPlaylist> playlist, QObject *parent = nullptr);
    ~KcPlaylistManagerWorker() override;

    QSharedPointer<sdk::playlist::KiPlaylist> targetPlaylist() const { return playlist; }
    // Makes the worker leave these items alone: they were removed from the
    // playlist. Call inside a write transaction on the worker's database.
    void discard(const QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> &removed);
    // Call after wait() returned: takes over what the worker wrote (its
    // items' ids, what a direct connection recorded). QThread::wait() hands
    // them over through Qt's own lock, which the thread checker does not
    // see; the worker's last step releases this flag, which it does see.
    void joined() const { ended.loadAcquire(); }
    // Whether every item is stored (saveFinished emitted or on its way);
    // any thread.
    bool isSaved() const { return saved.loadAcquire() != 0; }

Q_SIGNALS:
    void progress(int totalFiles, int precessedFiles, QString comment, Qt::HANDLE threadId);
    void saveFinished(Qt::HANDLE threadId);
    // A write failed for the disk; the items wait for the next try.
    void saveFailed(kdb::KeDbCause cause, Qt::HANDLE threadId);
    // A write committed after saveFailed.
    void saveRecovered(Qt::HANDLE threadId);

public Q_SLOTS:
    void interrupt();

protected:
    void run() override;

private:
    // Stores every item; false when stopped first.
    bool save();
    // Stores items [from, from + count) in one transaction, trying again
    // after a failure of the disk until it commits or the worker is stopped
    // (KexThreadInterruption); false when the database refused the data.
    bool storeBatch(qsizetype from, qsizetype count);
    // One try: the cause of its failure, or none once committed.
    std::optional<kdb::KeDbCause> tryBatch(qsizetype from, qsizetype count);
    // Sleeps ms unless a stop is requested first (then throws).
    void pause(int ms);
    bool isDiscarded(const QSharedPointer<sdk::playlist::KiPlaylistItem> &item) const;

    QAtomicInt interruption;
    // The thread's id while run() has not returned; guarded by m_mutex.
    std::optional<KcBackgroundPriority::Thread> m_thread; // while at the background class
    std::condition_variable m_wake;
    std::optional<kdb::KeDbCause> m_failing; // worker thread only
    bool m_refusalReported = false;          // worker thread only
    qsizetype m_done = 0;                    // worker thread only
    const QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> items;
    const QSharedPointer<sdk::playlist::KiPlaylist> playlist;
    const QSharedPointer<kdb::KcDatabase> m_db;
    // A standard mutex and condition, not Qt's: the thread checker sees
    // the wait between tries let go of the lock.
    mutable std::mutex m_mutex;
    QSet<const sdk::playlist::KiPlaylistItem *> m_discarded;
    QAtomicInt saved; // 1 once every item is stored
    QAtomicInt ended; // 1 once run() is done
};

} // namespace playlist

#endif // KCPLAYLISTMANAGERWORKER_H
