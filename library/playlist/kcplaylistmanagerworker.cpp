#include "library/playlist/kcplaylistmanagerworker.h"

#include "common/kcheap.h"
#include "common/kexthreadinterruption.h"
#include "library/playlist/kcplaylist.h"
#include "library/playlist/kcplayliststorage.h"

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
    QMutexLocker locker(&m_mutex);
    for (const auto &item : removed)
        m_discarded.insert(item.data());
}

void KcPlaylistManagerWorker::interrupt()
{
    interruption.ref();
}

void KcPlaylistManagerWorker::run()
{
    setPriority(QThread::IdlePriority);
    save();
    ended.storeRelease(1);
}

void KcPlaylistManagerWorker::save()
{
    const int total = int(items.size());
    const QString comment = tr("Saving items...");
    qsizetype done = 0;
    try {
        while (done < total) {
            checkThreadInterruption(interruption);
            qsizetype count = 0;
            // The batch ends early when a stop is requested, so that what
            // was done is committed before the check above ends the run.
            while (done + count < total && count < batchSize &&
                   (count == 0 || interruption.loadAcquire() == 0))
                ++count;
            if (!saveBatch(done, count) && count > 1) {
                for (qsizetype i = 0; i < count; ++i)
                    saveBatch(done + i, 1);
            }
            for (qsizetype i = 1; i <= count; ++i)
                Q_EMIT progress(total, int(done + i), comment, this);
            done += count;
        }
    } catch (const KexThreadInterruption &) {
        return;
    }
    // The save ends an addition's writing: the database file it mapped, the
    // connections' page caches and the heap it freed go back, here and not
    // on the GUI thread, where closing a connection that mapped a large file
    // would hold up the window.
    m_db->releaseIdleConnections();
    KcHeap::trim();
    Q_EMIT saveFinished(this);
}

bool KcPlaylistManagerWorker::saveBatch(qsizetype from, qsizetype count)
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
        return true;
    } catch (const kdb::KexDbException &error) {
        error.warn("KcPlaylistManagerWorker::saveBatch");
        // The rolled-back items are unstored again (id 0); a retry appends
        // them anew.
        playlist->removeItems(appended);
        return false;
    }
}

bool KcPlaylistManagerWorker::isDiscarded(const QSharedPointer<sdk::playlist::KiPlaylistItem> &item) const
{
    QMutexLocker locker(&m_mutex);
    return m_discarded.contains(item.data());
}

} // namespace playlist
