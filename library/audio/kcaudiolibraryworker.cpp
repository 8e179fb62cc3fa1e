// KcAudioLibraryWorker: set-up (the constructors and the tracks a job is
// given), the run of a job and its stop.
#include "library/audio/kcaudiolibraryworker.h"

#include "common/kcbackgroundpriority.h"
#include "common/kexthreadinterruption.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/audio/kcaudiotrackvalues.h"
#include "library/audio/kctrackreadahead.h"

#include <QMutexLocker>

#include <utility>

using namespace sdk::library::audio;

namespace library::audio
{

KcAudioLibraryWorker::KcAudioLibraryWorker(const QStringList &givenFolders, bool givenRecursive)
    : folders(givenFolders), recursive(givenRecursive), library(KcAudioLibrary::instance())
{
}

KcAudioLibraryWorker::KcAudioLibraryWorker(const QStringList &givenFiles)
    : files(givenFiles), library(KcAudioLibrary::instance())
{
}

KcAudioLibraryWorker::KcAudioLibraryWorker(const KdAudioTracks &givenTracks, int givenOperation)
    : operation(givenOperation), library(KcAudioLibrary::instance())
{
    addTracks(givenTracks);
}

void KcAudioLibraryWorker::addTracks(const KdAudioTracks &given)
{
    if (operation != UpdateTagsPartial && operation != UpdateTagsFull && operation != UpdateCovers) {
        // The first list is shared, not copied: an addition's save job takes
        // all of its tracks on the GUI thread.
        if (tracks.isEmpty())
            tracks = given;
        else
            tracks.append(given);
        return;
    }
    for (const QSharedPointer<KiAudioTrack> &track : given) {
        const QSharedPointer<KiAudioTrack> copy = KcAudioTrackValues::copy(track, operation == UpdateCovers);
        tracks.append(copy);
        originals.insert(copy.data(), track);
    }
}

void KcAudioLibraryWorker::passStoredTracks(KcAudioLibraryWorker *save)
{
    QMutexLocker locker(&storedMutex);
    save->storedTracks = std::exchange(storedTracks, {});
}

void KcAudioLibraryWorker::interrupt()
{
    interruption.ref();
    // Providers reading a file look at this one.
    requestInterruption();
    {
        QMutexLocker locker(&readAheadMutex);
        if (currentReadAhead)
            currentReadAhead->interrupt();
    }
    shareWatch.interrupt();
    // A job waiting for the GUI thread to take its reports.
    reportPressure.stop();
}

void KcAudioLibraryWorker::check()
{
    if (interruption.loadAcquire() != 0)
        throw KexThreadInterruption();
}

KcAudioLibraryWorker::~KcAudioLibraryWorker()
{
    joined();
}

void KcAudioLibraryWorker::run()
{
    KcBackgroundPriority::enter("KcAudioLibraryWorker::run");
    runJob();
    // A tag or cover job's copies go here, not with the worker on the GUI
    // thread: a large job holds many of them. Its originals are the GUI
    // thread's tracks and go with the worker.
    if (!originals.isEmpty())
        tracks = KdAudioTracks();
    ended.storeRelease(1);
}

void KcAudioLibraryWorker::runJob()
{
    switch (operation) {
    case Add:
        addJob();
        break;
    case Save:
        saveJob();
        break;
    case UpdateTagsPartial:
        updateTagsJob(false);
        break;
    case UpdateCovers:
        updateCoversJob();
        break;
    case UpdateTagsFull:
        updateTagsJob(true);
        break;
    default:
        break;
    }
}

} // namespace library::audio
