// KcAudioLibrary: what the jobs report: the chain from an addition to its
// save and cover jobs, the relays that drop reports of stopped jobs, and
// the values tag and cover jobs read, taken over and stored.
#include "library/audio/kcaudiolibrary.h"

#include "library/audio/kcaudiolibraryworker.h"
#include "library/audio/kcaudiotrack.h"
#include "library/audio/kcaudiotrackvalues.h"
#include "library/audio/kclivetracks.h"
#include "library/kclibrarylog.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <algorithm>

using namespace sdk::library::audio;

namespace library::audio
{

void KcAudioLibrary::onNewTracksAvailable(QList<QSharedPointer<KiAudioTrack>> tracks, Qt::HANDLE threadId)
{
    if (isStopped(threadId))
        return;
    pendingTracks[threadId].append(tracks);
    // Those the addition could not store get their ids from its save job.
    for (const QSharedPointer<KiAudioTrack> &track : std::as_const(tracks)) {
        if (track && track->id() == 0)
            unstoredTracks[threadId].append(track);
    }
    relayTracks(tracks, threadId);
}

void KcAudioLibrary::relayTracks(const KdAudioTracks &tracks, Qt::HANDLE threadId)
{
    // The rows get the object the interface shows already for a track
    // stored before: a second copy, read before what the user changed since,
    // would show the old values and store them back. The job's own tracks
    // stay with its save and cover jobs.
    KdAudioTracks shown;
    shown.reserve(tracks.size());
    KcLiveTracks &live = KcLiveTracks::instance();
    for (const QSharedPointer<KiAudioTrack> &track : std::as_const(tracks))
        shown.append(live.resolve(track));
    Q_EMIT newTracksAvailable(shown, threadId);
    // An addition's new tracks come stored, and no cache holds them (its
    // readers make tracks of their own): nothing looks them up by their
    // hash text, which is made again should it be asked for.
    for (const QSharedPointer<KiAudioTrack> &track : std::as_const(tracks)) {
        if (track && track->id() != 0) {
            if (auto *own = dynamic_cast<KcAudioTrack *>(track.data()))
                own->releaseHash();
        }
    }
}

void KcAudioLibrary::onAdditionFinished(Qt::HANDLE threadId)
{
    if (isStopped(threadId) ||
        behindReports(static_cast<QThread *>(threadId), [this, threadId] { onAdditionFinished(threadId); }))
        return;
    if (!pendingTracks.contains(threadId)) {
        Q_EMIT signalEndOfProcessing(threadId);
        return;
    }
    auto *worker = new KcAudioLibraryWorker(pendingTracks.value(threadId), KcAudioLibraryWorker::Save);
    static_cast<KcAudioLibraryWorker *>(threadId)->passStoredTracks(worker);
    connect(worker, &KcAudioLibraryWorker::saveFinished, this, &KcAudioLibrary::onSaveFinished);
    connect(worker, &KcAudioLibraryWorker::saveFailed, failures, &KcSaveFailures::jobSaveFailed);
    connect(worker, &KcAudioLibraryWorker::saveRecovered, failures, &KcSaveFailures::jobSaveRecovered);
    // A save job that lost tracks ends without saveFinished (which arrives
    // before finished when it is sent): its chain ends here.
    connect(worker, &QThread::finished, this, [this, worker] { onSaveEnded(worker); });
    const Qt::HANDLE handle = startJob(worker);
    Q_EMIT additionFinished(threadId);
    Q_EMIT saveStarted(threadId, handle);
    worker->start(QThread::InheritPriority);
    pendingTracks.insert(handle, pendingTracks.take(threadId));
    if (unstoredTracks.contains(threadId))
        unstoredTracks.insert(handle, unstoredTracks.take(threadId));
}

void KcAudioLibrary::onSaveEnded(QThread *worker)
{
    if (behindReports(worker, [this, worker] { onSaveEnded(worker); }))
        return;
    unstoredTracks.remove(worker);
    if (isStopped(worker) || !pendingTracks.remove(worker))
        return;
    Q_EMIT signalEndOfProcessing(worker);
}

void KcAudioLibrary::onSaveFinished(Qt::HANDLE threadId)
{
    if (isStopped(threadId) ||
        behindReports(static_cast<QThread *>(threadId), [this, threadId] { onSaveFinished(threadId); }))
        return;
    Q_EMIT saveFinished(threadId);
    if (!pendingTracks.contains(threadId)) {
        Q_EMIT signalEndOfProcessing(threadId);
        return;
    }
    // The tracks the addition could not store have their ids now: they are
    // the live ones of them. Those it stored are live since they arrived.
    KcLiveTracks &live = KcLiveTracks::instance();
    for (const QSharedPointer<KiAudioTrack> &track : unstoredTracks.take(threadId))
        live.insert(qSharedPointerDynamicCast<KcAudioTrack>(track));
    auto *worker = new KcAudioLibraryWorker(KdAudioTracks(), KcAudioLibraryWorker::UpdateCovers);
    connect(worker, &KcAudioLibraryWorker::updateCoversFinished, this,
            &KcAudioLibrary::onUpdateCoversFinished);
    const Qt::HANDLE handle = startJob(worker);
    Q_EMIT updateStarted(threadId, handle);
    feedCoverJob(worker, pendingTracks.take(threadId), 0);
    cleanCaches();
}

void KcAudioLibrary::feedCoverJob(KcAudioLibraryWorker *worker, const KdAudioTracks &added, qsizetype from)
{
    // A copy takes a few microseconds on a quiet machine and many times that
    // on a busy one: a turn copies for a few milliseconds, so that the
    // window answers between turns however long the addition.
    constexpr qint64 turnNs = 4'000'000;
    constexpr qsizetype chunkSize = 100;
    qsizetype to = from;
    if (!isStopped(worker)) {
        QElapsedTimer turn;
        turn.start();
        do {
            const qsizetype end = std::min(added.size(), to + chunkSize);
            // Tracks whose covers were read with their tags need no second reading.
            KdAudioTracks covers;
            for (; to < end; ++to) {
                const auto own = qSharedPointerDynamicCast<KcAudioTrack>(added.at(to));
                if (!own || !own->coverRead())
                    covers.append(added.at(to));
            }
            worker->addTracks(covers);
        } while (to < added.size() && turn.nsecsElapsed() < turnNs);
    }
    // A stopped job still starts: it ends at once, and its end lets it go.
    if (to == added.size() || isStopped(worker)) {
        worker->start(QThread::InheritPriority);
        return;
    }
    // On a timer, not a queued call: a chain of queued calls holds back the
    // window's timers until it ends.
    QTimer::singleShot(1, Qt::PreciseTimer, this,
                       [this, worker, added, to] { feedCoverJob(worker, added, to); });
}

void KcAudioLibrary::onPlaylistTracksNeedToBeUpdated(QList<QSharedPointer<KiAudioTrack>> tracks,
                                                     Qt::HANDLE threadId)
{
    if (isStopped(threadId) || behindReports(static_cast<QThread *>(threadId), [this, tracks, threadId] {
            onPlaylistTracksNeedToBeUpdated(tracks, threadId);
        }))
        return;
    if (tracks.isEmpty()) {
        Q_EMIT signalEndOfProcessing(threadId);
        return;
    }
    auto *worker = new KcAudioLibraryWorker(tracks, KcAudioLibraryWorker::UpdateTagsFull);
    connect(worker, &KcAudioLibraryWorker::updateTagsFinished, this, &KcAudioLibrary::onUpdateTagsFinished);
    const Qt::HANDLE handle = startJob(worker);
    Q_EMIT updateStarted(threadId, handle);
    worker->start(QThread::InheritPriority);
}

void KcAudioLibrary::onUpdateTagsFinished(Qt::HANDLE threadId)
{
    if (!isStopped(threadId))
        Q_EMIT updateTagsFinished(threadId);
}

void KcAudioLibrary::onUpdateCoversFinished(Qt::HANDLE threadId)
{
    if (!isStopped(threadId))
        Q_EMIT updateCoversFinished(threadId);
}

void KcAudioLibrary::onProgress(int totalFiles, int processedFiles, QString comment, Qt::HANDLE threadId)
{
    if (!isStopped(threadId))
        Q_EMIT progress(totalFiles, processedFiles, comment, threadId);
}

void KcAudioLibrary::applyTrackValues(const KdAudioTracks &originals, const KdAudioTracks &copies)
{
    // A stored track keeps the user's edits: the file found again (a drive
    // plugged in) changes what describes it.
    for (qsizetype i = 0; i < originals.size(); ++i)
        KcAudioTrackValues::takeRead(copies.at(i), originals.at(i));
    storeUpdated("KcAudioLibrary::applyTrackValues", originals);
}

void KcAudioLibrary::applyCovers(const KdAudioTracks &originals, const KdAudioTracks &copies)
{
    for (qsizetype i = 0; i < originals.size(); ++i) {
        const QSharedPointer<KiAudioAlbum> album = originals.at(i)->album();
        if (album && copies.at(i)->album())
            album->setCover(copies.at(i)->album()->cover());
    }
    storeUpdated("KcAudioLibrary::applyCovers", originals, Written::Covers);
}

void KcAudioLibrary::storeUpdated(const char *operation, const KdAudioTracks &tracks, Written written)
{
    const auto save = [&] {
        const std::optional<kdb::KexDbException> failure = tryToSaveTracks(tracks, written);
        if (failure)
            failure->warn(operation);
        noteSave(!failure, failure);
        return !failure;
    };
    if (tracks.isEmpty() || save() || save())
        return;
    qCWarning(lcLibrary).noquote()
        << QStringLiteral("%1: %2 updated tracks were not stored after a second try, the first "
                          "of them %3")
               .arg(QLatin1String(operation))
               .arg(tracks.size())
               .arg(tracks.first()->file());
    failures->lost(tracks.size(), tracks.first()->file());
}

} // namespace library::audio
