// KcAudioLibrary: upkeep of the six entity caches: hash changes, the
// cleaning a slice per turn, and the update timer's tick, which also
// collects ended jobs and gives their memory and connections back.
#include "library/audio/kcaudiolibrary.h"

#include "common/kcheap.h"
#include "library/audio/kcaudiolibraryworker.h"
#include "library/audio/kcaudiotrack.h"
#include "library/audio/kclivetracks.h"
#include "library/audio/kctrackwriter.h"

#include <QMutexLocker>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <algorithm>

using namespace sdk::library::audio;

namespace library::audio
{

void KcAudioLibrary::onTrackHashChanged(QString oldHash, QString newHash)
{
    hashChanges.append({oldHash, newHash});
    applyHashChanges();
}

void KcAudioLibrary::applyHashChanges()
{
    // A job runs at the background class and may wait for the processor
    // while it holds the cache lock: the GUI thread does not wait with it, the
    // changes wait, in order, for a later try.
    if (!mutex.tryLock()) {
        if (!hashChangesDue) {
            hashChangesDue = true;
            QTimer::singleShot(5, this, [this] {
                hashChangesDue = false;
                applyHashChanges();
            });
        }
        return;
    }
    const auto unlock = qScopeGuard([this] { mutex.unlock(); });
    // Every entity reports here: a track cached under the old hash that
    // still has it is another object (another library's, say), not the one
    // that changed.
    for (const auto &[oldHash, newHash] : std::as_const(hashChanges)) {
        const QSharedPointer<KiAudioTrack> track = trackCache.value(oldHash);
        const auto *own = dynamic_cast<const KcAudioTrack *>(track.data());
        if (!own)
            continue;
        QMutexLocker fields(&own->fieldsMutex());
        if (own->hash() != oldHash)
            trackCache.insert(newHash, track);
    }
    hashChanges.clear();
}

bool KcAudioLibrary::saving() const
{
    return trackWriter->busy() || std::any_of(workers.cbegin(), workers.cend(), [](QThread *worker) {
               return static_cast<KcAudioLibraryWorker *>(worker)->saves() && !worker->isFinished();
           });
}

void KcAudioLibrary::cleanCaches()
{
    // A save under way writes the ids read here: the caches wait for a tick
    // without one.
    if (saving() || cleaningTimer.isActive() || !mutex.tryLock())
        return;
    {
        const auto unlock = qScopeGuard([this] { mutex.unlock(); });
        genreCache.retire();
        bitmapCache.retire();
        artistCache.retire();
        composerCache.retire();
        albumCache.retire();
        trackCache.retire();
    }
    cleanSlice();
}

void KcAudioLibrary::cleanSlice()
{
    // Entries walked in one turn.
    constexpr qsizetype sliceSize = 2000;
    if (saving())
        return; // the next tick goes on
    if (!mutex.tryLock()) {
        cleaningTimer.start(5);
        return;
    }
    bool walking = false;
    {
        const auto unlock = qScopeGuard([this] { mutex.unlock(); });
        qsizetype budget = sliceSize;
        const qsizetype dropped = genreCache.dropStored(&budget) + bitmapCache.dropStored(&budget) +
                                  artistCache.dropStored(&budget) + composerCache.dropStored(&budget) +
                                  albumCache.dropStored(&budget) +
                                  // A stored track is looked up in the database from now on: its
                                  // hash is made again when asked for instead of being held.
                                  trackCache.dropStored(&budget, [](KiAudioTrack *track) {
                                      if (auto *own = dynamic_cast<KcAudioTrack *>(track))
                                          own->releaseHash();
                                  });
        if (dropped != 0)
            ++cleanings;
        droppedInWalk += dropped;
        walking = genreCache.walking() || bitmapCache.walking() || artistCache.walking() ||
                  composerCache.walking() || albumCache.walking() || trackCache.walking();
    }
    if (walking) {
        cleaningTimer.start(0);
        return;
    }
    // A walk that let go of more than a turn's entries (a large addition's
    // hashes and the tables that held them, freed after the jobs' memory
    // was given back) gives back what it freed: an idle player's allocator
    // would keep it.
    if (droppedInWalk > sliceSize)
        KcHeap::trimAside();
    droppedInWalk = 0;
}

void KcAudioLibrary::onUpdateTimerTimeout()
{
    // The tick after the last job's worker went: what the jobs held is free
    // by now, and goes back to the system. Stores of single tracks (one per
    // track played) go through the track writer and do not call for that;
    // the connection a store left open closes at the first tick without
    // jobs or stores, with its page cache and its mapping of the file.
    const bool storing = trackWriter->busy();
    if (workers.isEmpty() && (memoryDue || (connectionsDue && !storing))) {
        if (db)
            db->releaseIdleConnections();
        if (memoryDue)
            KcHeap::trimAside();
        memoryDue = false;
        // A store under way leaves its connection for a later tick.
        connectionsDue = connectionsDue && storing;
    }
    const QList<QThread *> running = workers;
    for (QThread *worker : running) {
        if (endedWorkers.remove(worker)) {
            worker->wait();
            memoryDue = true;
            worker->deleteLater();
            workers.removeOne(worker);
        }
    }
    cleanCaches();
    KcLiveTracks::instance().dropExpired();
}

} // namespace library::audio
