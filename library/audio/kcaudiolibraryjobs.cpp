// KcAudioLibrary: starting the jobs (additions, tag updates, single-track
// stores), keeping their workers, and stopping them.
#include "library/audio/kcaudiolibrary.h"

#include "library/audio/kcaudiolibraryworker.h"
#include "library/audio/kctrackwriter.h"
#include "library/kclibrarylog.h"

#include <QThread>
#include <QTimer>

using namespace sdk::library::audio;

namespace library::audio
{

bool KcAudioLibrary::isStopped(Qt::HANDLE job)
{
    // A job's reports are delivered before its worker is deleted: the
    // worker goes only after its thread's end has come in, behind them.
    return static_cast<const KcAudioLibraryWorker *>(job)->interruption.loadRelaxed() != 0;
}

bool KcAudioLibrary::behindReports(QThread *job, const std::function<void()> &again)
{
    auto *worker = qobject_cast<KcAudioLibraryWorker *>(job);
    return worker && worker->afterReports(again);
}

Qt::HANDLE KcAudioLibrary::startJob(KcAudioLibraryWorker *worker)
{
    connect(worker, &KcAudioLibraryWorker::progress, this, &KcAudioLibrary::onProgress);
    adopt(worker);
    return worker;
}

void KcAudioLibrary::adopt(QThread *worker)
{
    workers.append(worker);
    // The end of the thread is queued behind every report the job sent.
    connect(worker, &QThread::finished, this, [this, worker] { onWorkerEnded(worker); });
}

void KcAudioLibrary::onWorkerEnded(QThread *worker)
{
    if (!behindReports(worker, [this, worker] { onWorkerEnded(worker); }))
        endedWorkers.insert(worker);
}

Qt::HANDLE KcAudioLibrary::startAddition(KcAudioLibraryWorker *worker)
{
    connect(worker, &KcAudioLibraryWorker::newTracksAvailable, this, &KcAudioLibrary::onNewTracksAvailable);
    connect(worker, &KcAudioLibraryWorker::additionFinished, this, &KcAudioLibrary::onAdditionFinished);
    connect(worker, &KcAudioLibraryWorker::filesSkipped, this, &KcAudioLibrary::onFilesSkipped);
    connect(worker, &KcAudioLibraryWorker::filesUnanswered, this, &KcAudioLibrary::onFilesUnanswered);
    connect(worker, &KcAudioLibraryWorker::playlistTracksNeedToBeUpdate, this,
            &KcAudioLibrary::onPlaylistTracksNeedToBeUpdated);
    const Qt::HANDLE handle = startJob(worker);
    worker->start(QThread::InheritPriority);
    return handle;
}

void KcAudioLibrary::onFilesSkipped(int count, const QString &first, Qt::HANDLE threadId)
{
    if (!behindReports(static_cast<QThread *>(threadId),
                       [this, count, first, threadId] { onFilesSkipped(count, first, threadId); }))
        Q_EMIT skipped->filesSkipped(count, first, threadId);
}

void KcAudioLibrary::onFilesUnanswered(int count, const QString &first, Qt::HANDLE threadId)
{
    if (!behindReports(static_cast<QThread *>(threadId),
                       [this, count, first, threadId] { onFilesUnanswered(count, first, threadId); }))
        Q_EMIT skipped->filesUnanswered(count, first, threadId);
}

Qt::HANDLE KcAudioLibrary::addFiles(const QStringList &files)
{
    return startAddition(new KcAudioLibraryWorker(files));
}

Qt::HANDLE KcAudioLibrary::addFile(const QString &file)
{
    return addFiles(QStringList{file});
}

Qt::HANDLE KcAudioLibrary::addDirs(const QStringList &dirs, bool recursive)
{
    return startAddition(new KcAudioLibraryWorker(dirs, recursive));
}

Qt::HANDLE KcAudioLibrary::updateTracksTags(const KdAudioTracks &tracks)
{
    auto *worker = new KcAudioLibraryWorker(tracks, KcAudioLibraryWorker::UpdateTagsPartial);
    connect(worker, &KcAudioLibraryWorker::updateTagsFinished, this, &KcAudioLibrary::onUpdateTagsFinished);
    const Qt::HANDLE handle = startJob(worker);
    worker->start(QThread::InheritPriority);
    return handle;
}

Qt::HANDLE KcAudioLibrary::updateTrackTags(QSharedPointer<KiAudioTrack> track)
{
    return updateTracksTags(KdAudioTracks{track});
}

void KcAudioLibrary::saveTrackInThread(QSharedPointer<KiAudioTrack> track)
{
    trackWriter->store(std::move(track), {});
    connectionsDue = true;
}

void KcAudioLibrary::saveTrackInThread(QSharedPointer<KiAudioTrack> track, std::function<void(bool)> answer)
{
    trackWriter->store(std::move(track), std::move(answer));
    connectionsDue = true;
}

bool KcAudioLibrary::stopThread(QThread *worker)
{
    if (!worker || !workers.contains(worker))
        return false;
    // The job ends at its next step, or once the file a reader of it is
    // reading has been read: a slow or hung file keeps its thread, never the
    // caller's.
    static_cast<KcAudioLibraryWorker *>(worker)->interrupt();
    // A stopped job starts no save job: its reported tracks are dropped, so
    // that no entry outlives the worker whose address names it. Its reports
    // still queued are dropped as they arrive.
    pendingTracks.remove(worker);
    unstoredTracks.remove(worker);
    return true;
}

void KcAudioLibrary::stopAllThreads()
{
    stopAllThreads(QDeadlineTimer(QDeadlineTimer::Forever));
}

bool KcAudioLibrary::stopAllThreads(QDeadlineTimer deadline)
{
    for (QThread *worker : std::as_const(workers))
        static_cast<KcAudioLibraryWorker *>(worker)->interrupt();
    bool ended = trackWriter->finish(deadline);
    for (QThread *worker : std::as_const(workers)) {
        if (worker->wait(deadline))
            static_cast<KcAudioLibraryWorker *>(worker)->joined();
        else
            ended = false;
    }
    pendingTracks.clear();
    unstoredTracks.clear();
    return ended;
}

bool KcAudioLibrary::relayLeftTracks(QDeadlineTimer deadline)
{
    bool settled = true;
    for (QThread *worker : std::as_const(workers))
        settled = static_cast<KcAudioLibraryWorker *>(worker)->settleWriting(deadline) && settled;
    if (!settled)
        qCWarning(lcLibrary,
                  "KcAudioLibrary::relayLeftTracks: an addition was still storing tracks at the quit; "
                  "those it stores have no rows");
    for (QThread *worker : std::as_const(workers)) {
        auto *job = static_cast<KcAudioLibraryWorker *>(worker);
        for (const KdAudioTracks &tracks : job->takeLeftTracks())
            relayTracks(tracks, job);
    }
    return settled;
}

} // namespace library::audio
