// KcAudioLibraryWorker: what a job hands to the GUI thread, its reports
// (relayed as progress and newTracksAvailable) and a tag or cover job's
// copies.
#include "library/audio/kcaudiolibraryworker.h"

#include "library/audio/kcaudiolibrary.h"

#include <QMutexLocker>

#include <utility>

using namespace sdk::library::audio;

namespace library::audio
{

void KcAudioLibraryWorker::handOver(const KdAudioTracks &copies)
{
    if (copies.isEmpty())
        return;
    KdAudioTracks own;
    for (const QSharedPointer<KiAudioTrack> &copy : copies)
        own.append(originals.value(copy.data()));
    KcAudioLibrary *target = library;
    const bool covers = operation == UpdateCovers;
    const Qt::HANDLE job = handle();
    handOverTarget.post([target, job, own, copies, covers] {
        if (KcAudioLibrary::isStopped(job))
            return;
        if (covers)
            target->applyCovers(own, copies);
        else
            target->applyTrackValues(own, copies);
    });
}

void KcAudioLibraryWorker::report(QList<Report> some)
{
    if (some.isEmpty())
        return;
    bool first = false;
    {
        QMutexLocker locker(&reportMutex);
        first = reports.isEmpty();
        reports.append(std::move(some));
    }
    // Posted without the lock, which the GUI thread takes: a thread of the
    // job left waiting for the processor halfway through never holds it up.
    // A call that finds the reports taken by the one before has none.
    if (first)
        handOverTarget.post([this] { deliverReports(); });
}

void KcAudioLibraryWorker::deliverReports()
{
    // Whatever the job signals after a report is queued behind this call.
    QList<Report> taken;
    {
        QMutexLocker locker(&reportMutex);
        taken.swap(reports);
    }
    const QString comment = operation == Save ? tr("Saving...") : tr("Reading...");
    for (Report &each : taken) {
        Q_EMIT progress(each.total, each.processed, comment, handle());
        if (!each.tracks.isEmpty())
            Q_EMIT newTracksAvailable(std::exchange(each.tracks, {}), handle());
    }
}

} // namespace library::audio
