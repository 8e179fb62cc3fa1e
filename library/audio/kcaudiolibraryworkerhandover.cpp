// KcAudioLibraryWorker: what a job hands to the GUI thread, its reports
// (relayed as progress and newTracksAvailable) and a tag or cover job's
// copies.
#include "library/audio/kcaudiolibraryworker.h"

#include "library/audio/kcaudiolibrary.h"

#include <QMutexLocker>

#include <algorithm>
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

bool KcAudioLibraryWorker::afterReports(const std::function<void()> &call)
{
    {
        QMutexLocker locker(&reportMutex);
        if (reports.isEmpty())
            return false;
    }
    afterDelivery.append(call);
    return true;
}

bool KcAudioLibraryWorker::settleWriting(QDeadlineTimer deadline)
{
    QMutexLocker locker(&writerMutex);
    if (!currentWriter)
        return true;
    const auto left = std::chrono::milliseconds(deadline.remainingTime());
    return currentWriter->settle(deadline.isForever() ? std::chrono::steady_clock::time_point::max()
                                                      : std::chrono::steady_clock::now() + left);
}

QList<KdAudioTracks> KcAudioLibraryWorker::takeLeftTracks()
{
    if (operation != Add)
        return {};
    QList<Report> left;
    {
        QMutexLocker locker(&reportMutex);
        left.swap(reports);
    }
    QList<KdAudioTracks> stored;
    for (Report &each : left) {
        if (!each.tracks.isEmpty())
            stored.append(std::exchange(each.tracks, {}));
    }
    return stored;
}

void KcAudioLibraryWorker::deliverReports()
{
    // Whatever the job signals after a report is queued behind the call that
    // takes it, or waits for it (afterReports). A long transaction's reports
    // are taken over several turns of the event loop, a bounded number each
    // (a report counts its tracks, one at least): the window's input and
    // painting come between them. The next turn is queued as the job's own
    // calls are, so that the rows follow the reading as closely as before.
    constexpr qsizetype weightPerTurn = 256;
    QList<Report> taken;
    bool more = false;
    qsizetype weight = 0;
    {
        QMutexLocker locker(&reportMutex);
        qsizetype taking = 0;
        while (taking < reports.size() && weight < weightPerTurn)
            weight += std::max<qsizetype>(1, reports.at(taking++).tracks.size());
        taken = reports.first(taking);
        reports.remove(0, taking);
        more = !reports.isEmpty();
    }
    reportPressure.taken(weight);
    // The job's threads post a call only when the list was empty.
    if (more)
        handOverTarget.post([this] { deliverReports(); });
    const QString comment = operation == Save ? tr("Saving...") : tr("Reading...");
    for (Report &each : taken) {
        Q_EMIT progress(each.total, each.processed, comment, handle());
        if (!each.tracks.isEmpty())
            Q_EMIT newTracksAvailable(std::exchange(each.tracks, {}), handle());
    }
    if (!more) {
        for (const std::function<void()> &call : std::exchange(afterDelivery, {}))
            call();
    }
}

} // namespace library::audio
