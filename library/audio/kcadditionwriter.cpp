/*
 * Runs a writer thread that takes the waiting reports as a whole, stores their tracks in batches
 * and hands the reports on after each batch. One mutex guards the queue and the flags; it is
 * released while storing and handing on, with busy marking that span for settle(). finish() lets
 * the queue drain, whereas stop() and settle() leave what has not been started.
 */
#include "library/audio/kcadditionwriter.h"

#include "common/kcbackgroundpriority.h"

using namespace sdk::library::audio;

namespace library::audio
{

namespace
{
constexpr std::chrono::milliseconds gatheringTime(200);
} // namespace

KcAdditionWriter::KcAdditionWriter(const Store &givenStore, const HandOn &givenHandOn,
                                   qsizetype givenMaxTracks)
    : store(givenStore), handOn(givenHandOn), maxTracks(qMax<qsizetype>(givenMaxTracks, 1))
{
    // Started in the body, when the members that the loop uses have been initialised.
    writer = std::thread([this] { writerLoop(); });
}

KcAdditionWriter::~KcAdditionWriter()
{
    stop();
}

void KcAdditionWriter::add(Report report)
{
    bool wake = false;
    {
        const std::lock_guard locker(mutex);
        waitingTracks += report.tracks.size();
        // The writer needs waking for two events: the first report, which ends its idle wait, and
        // a full batch, which cuts the gathering time short.
        wake = waiting.isEmpty() || waitingTracks >= maxTracks;
        waiting.append(std::move(report));
    }
    // A writer that has reports waiting already looks again on its own.
    if (wake)
        changed.notify_one();
}

QSet<const void *> KcAdditionWriter::finish()
{
    {
        const std::lock_guard locker(mutex);
        finishing = true;
    }
    changed.notify_one();
    if (writer.joinable())
        writer.join();
    // Read without the mutex: the join above has ended the thread that fills the set.
    return std::exchange(stored, {});
}

void KcAdditionWriter::stop()
{
    {
        const std::lock_guard locker(mutex);
        stopping = true;
    }
    changed.notify_one();
    if (writer.joinable())
        writer.join();
}

bool KcAdditionWriter::settle(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock locker(mutex);
    stopping = true;
    changed.notify_one();
    return idle.wait_until(locker, deadline, [&] { return !busy; });
}

void KcAdditionWriter::writerLoop()
{
    KcBackgroundPriority::enter("KcAdditionWriter::writerLoop");
    std::unique_lock locker(mutex);
    for (;;) {
        changed.wait(locker, [&] { return stopping || finishing || !waiting.isEmpty(); });
        // Each commit makes the readers of the database drop their page
        // caches: the tracks of a short while go in one transaction.
        changed.wait_for(locker, gatheringTime,
                         [&] { return stopping || finishing || waitingTracks >= maxTracks; });
        // With finishing set, both waits return at once and the loop goes on until the queue is
        // empty; stopping leaves even with reports waiting.
        if (stopping || waiting.isEmpty())
            break;
        waitingTracks = 0;
        // Set before the mutex is released, so that settle() cannot find the writer idle with a
        // batch in hand.
        busy = true;
        QList<Report> taken;
        taken.swap(waiting);
        locker.unlock();
        qsizetype from = 0;
        while (from < taken.size()) {
            KdAudioTracks tracks;
            qsizetype to = from;
            // The first report is taken whatever its size, so each round advances. With maxTracks
            // 100 and reports of 60, 50 and 30 tracks, the batches hold 110 and 30.
            while (to < taken.size() && (to == from || tracks.size() < maxTracks))
                tracks.append(taken.at(to++).tracks);
            // Reports without tracks skip the store but are still handed on, since they carry the
            // file counts.
            if (!tracks.isEmpty() && store(tracks)) {
                for (const auto &track : std::as_const(tracks))
                    stored.insert(track.data());
            }
            handOn(taken.mid(from, to - from));
            from = to;
            const std::lock_guard check(mutex);
            if (stopping) {
                busy = false;
                idle.notify_all();
                return;
            }
        }
        locker.lock();
        busy = false;
        idle.notify_all();
    }
}

} // namespace library::audio
