#include "library/playlist/kcplaylistmanagerworker.h"

#include "common/kcbackgroundpriority.h"
#include "common/kcheap.h"
#include "common/kexthreadinterruption.h"
#include "library/kclibrarylog.h"
#include "library/playlist/kcplaylist.h"
#include "library/playlist/kcplayliststorage.h"

#include <chrono>
#include <utility>

namespace playlist
{

KcPlaylistManagerWorker::KcPlaylistManagerWorker(
    QSharedPointer<kdb::KcDatabase> db, QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> givenItems,
    QSharedPointer<sdk::playlist::KiPlaylist> givenPlaylist, QObject *parent)
    : QThread(parent), items(std::move(givenItems)), playlist(std::move(givenPlaylist)), m_db(std::move(db))
{
}

KcPlaylistManagerWorker::~KcPlaylistManagerWorker()
{
    interrupt();
    wait();
    joined();
}

void KcPlaylistManagerWorker::discard(const QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> &removed)
{
    const std::lock_guard locker(m_mutex);
    for (const auto &item : removed)
        m_discarded.insert(item.data());
}

void KcPlaylistManagerWorker::interrupt()
{
    const std::lock_guard locker(m_mutex);
    interruption.ref();
    m_wake.notify_all();
    if (m_thread)
        KcBackgroundPriority::leave(*m_thread, "KcPlaylistManagerWorker::interrupt");
}

void KcPlaylistManagerWorker::run()
{
    {
        const std::lock_guard locker(m_mutex);
        if (interruption.loadRelaxed() == 0)
            m_thread = KcBackgroundPriority::enter("KcPlaylistManagerWorker::run");
    }
    if (save()) {
        saved.storeRelease(1);
        Q_EMIT saveFinished(this);
        // The save ended an addition's writing: the database file it mapped,
        // the connections' page caches and the heap it freed go back, here,
        // not on the GUI thread, where closing a connection that mapped a
        // large file would hold up the window, and after the end is told, so
        // that nobody waits for it (on a busy machine that takes a while).
        m_db->releaseIdleConnections();
        KcHeap::trim();
    }
    {
        const std::lock_guard locker(m_mutex);
        m_thread.reset();
    }
    ended.storeRelease(1);
}

bool KcPlaylistManagerWorker::save()
{
    const int total = int(items.size());
    const QString comment = tr("Saving items...");
    // Each item's row is checked against its track's (a foreign key): read
    // through a map of the file, every page of the tracks' table the check
    // passes would stay resident in the player until the connection closes.
    const kdb::KcDatabase::Unmapped unmapped(m_db);
    try {
        while (m_done < total) {
            checkThreadInterruption(interruption);
            qsizetype count = 0;
            // The batch ends early when a stop is requested, so that what
            // was done is committed before the check above ends the run.
            while (m_done + count < total && count < batchSize &&
                   (count == 0 || interruption.loadAcquire() == 0))
                ++count;
            if (!storeBatch(m_done, count) && count > 1) {
                for (qsizetype i = 0; i < count; ++i) {
                    checkThreadInterruption(interruption);
                    storeBatch(m_done + i, 1);
                }
            }
            for (qsizetype i = 1; i <= count; ++i)
                Q_EMIT progress(total, int(m_done + i), comment, this);
            m_done += count;
        }
    } catch (const KexThreadInterruption &) {
        if (m_failing)
            qCWarning(lcLibrary,
                      "KcPlaylistManagerWorker::save: %lld items of the playlist \"%s\" were not stored: %s",
                      qlonglong(total - m_done), qUtf8Printable(playlist->name()),
                      qUtf8Printable(kdb::describe(*m_failing)));
        return false;
    }
    return true;
}

bool KcPlaylistManagerWorker::storeBatch(qsizetype from, qsizetype count)
{
    int retryMs = firstRetryMs;
    for (;;) {
        const std::optional<kdb::KeDbCause> failure = tryBatch(from, count);
        if (!failure) {
            if (std::exchange(m_failing, std::nullopt))
                Q_EMIT saveRecovered(this);
            return true;
        }
        // A stopped worker says nothing more: its playlist may be gone.
        checkThreadInterruption(interruption);
        if (*failure == kdb::KeDbCause::Refused) {
            // Only an item alone is lost: a batch is tried again by item.
            if (count == 1 && !std::exchange(m_refusalReported, true))
                Q_EMIT saveFailed(*failure, this);
            return false;
        }
        if (!m_failing)
            Q_EMIT saveFailed(*failure, this);
        m_failing = failure;
        pause(retryMs);
        retryMs = qMin(2 * retryMs, int(lastRetryMs));
    }
}

void KcPlaylistManagerWorker::pause(int ms)
{
    {
        std::unique_lock locker(m_mutex);
        m_wake.wait_for(locker, std::chrono::milliseconds(ms),
                        [this] { return interruption.loadRelaxed() != 0; });
    }
    checkThreadInterruption(interruption);
}

std::optional<kdb::KeDbCause> KcPlaylistManagerWorker::tryBatch(qsizetype from, qsizetype count)
{
    const QSharedPointer<KcPlaylist> target = qSharedPointerObjectCast<KcPlaylist>(playlist);
    QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> appended;
    try {
        kdb::KcTransaction transaction(m_db);
        for (qsizetype i = from; i < from + count; ++i) {
            const QSharedPointer<sdk::playlist::KiPlaylistItem> &item = items[i];
            if (isDiscarded(item) || !KcPlaylistStorage::persistItem(*m_db, item))
                continue;
            if (!target || !target->holdsUnsaved(item)) {
                playlist->addItem(item);
                appended.append(item);
            }
        }
        KcPlaylistStorage::persistPlaylist(*m_db, playlist);
        transaction.commit();
        if (target)
            target->forgetUnsaved(items.sliced(from, count));
        return std::nullopt;
    } catch (const kdb::KexDbException &error) {
        // A failure of the disk repeats at every try: it is logged once.
        if (!m_failing || error.cause() == kdb::KeDbCause::Refused)
            error.warn("KcPlaylistManagerWorker::saveBatch");
        // The rolled-back items are unstored again (id 0); a retry appends
        // them anew.
        playlist->removeItems(appended);
        return error.cause();
    }
}

bool KcPlaylistManagerWorker::isDiscarded(const QSharedPointer<sdk::playlist::KiPlaylistItem> &item) const
{
    const std::lock_guard locker(m_mutex);
    return m_discarded.contains(item.data());
}

} // namespace playlist
