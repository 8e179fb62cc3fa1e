#include "library/audio/kctrackreadahead.h"

#include "common/kcbackgroundpriority.h"

#include <chrono>

using namespace sdk::library::audio;

namespace library::audio
{

KcTrackReadAhead::KcTrackReadAhead(const QStringList &givenFiles, const Read &givenRead, QThread *givenOwner,
                                   int readerCount, int givenWindow, const Prepare &givenPrepare)
    : files(givenFiles), read(givenRead), prepare(givenPrepare), owner(givenOwner),
      window(qMax(givenWindow, 1)),
      run(qBound(qsizetype(1),
                 qMin(qsizetype(givenWindow / 16), givenFiles.size() / (4 * qMax(readerCount, 1))),
                 qsizetype(64))),
      ring(qMax(givenWindow, 1))
{
    readers.reserve(size_t(qMax(readerCount, 0)));
    for (int i = 0; i < readerCount; ++i)
        readers.emplace_back([this] { readerLoop(); });
}

KcTrackReadAhead::~KcTrackReadAhead()
{
    stop();
}

void KcTrackReadAhead::interrupt()
{
    {
        const std::lock_guard locker(mutex);
        stopping = true;
        for (QThread *reader : std::as_const(running))
            reader->requestInterruption();
    }
    jobWakes.notify_all();
    readersWake.notify_all();
}

void KcTrackReadAhead::stop()
{
    interrupt();
    for (std::thread &reader : readers)
        reader.join();
    readers.clear();
}

qsizetype KcTrackReadAhead::room() const
{
    return qMin(taken + window, files.size()) - claimed;
}

bool KcTrackReadAhead::readUpToWanted() const
{
    for (qsizetype index = taken; index < wanted; ++index) {
        if (!ring[index % window].done)
            return false;
    }
    return true;
}

KdAudioTracks KcTrackReadAhead::take()
{
    // How long the job waits for a whole run before it takes what is read.
    constexpr std::chrono::milliseconds runWait(10);
    std::unique_lock locker(mutex);
    if (taken >= files.size())
        return {};
    Slot &slot = ring[taken % window];
    if (!slot.done && !stopping) {
        // Woken once for a run, not for each file.
        wanted = qMin(taken + run, files.size());
        if (!jobWakes.wait_for(locker, runWait, [&] { return stopping || readUpToWanted(); }) && !slot.done) {
            wanted = taken + 1;
            jobWakes.wait(locker, [&] { return stopping || slot.done; });
        }
        wanted = 0;
    }
    KdAudioTracks tracks = std::move(slot.tracks);
    slot = Slot();
    ++taken;
    // A sleeping reader goes on once a run's room is free.
    const bool wake = sleepingReaders > 0 && room() == qMin(run, files.size() - claimed);
    locker.unlock();
    if (wake)
        readersWake.notify_one();
    return tracks;
}

void KcTrackReadAhead::handOn(qsizetype index, KdAudioTracks tracks)
{
    Slot &slot = ring[index % window];
    slot.tracks = std::move(tracks);
    slot.done = true;
    if (index < wanted && readUpToWanted())
        jobWakes.notify_one();
}

void KcTrackReadAhead::readerLoop()
{
    KcBackgroundPriority::enter("KcTrackReadAhead::readerLoop");
    // Made by Qt for this thread on first use, and deleted when it ends.
    QThread *const self = QThread::currentThread();
    std::unique_lock locker(mutex);
    running.append(self);
    for (;;) {
        if (!stopping && claimed < files.size() && room() < qMin(run, files.size() - claimed)) {
            ++sleepingReaders;
            readersWake.wait(locker, [&] {
                return stopping || claimed >= files.size() || room() >= qMin(run, files.size() - claimed);
            });
            --sleepingReaders;
        }
        if (stopping || claimed >= files.size())
            break;
        const qsizetype first = claimed;
        const qsizetype count = qMin(run, room());
        claimed += count;
        // The room left may be another sleeper's run.
        if (sleepingReaders > 0 && room() >= qMin(run, files.size() - claimed) && claimed < files.size())
            readersWake.notify_one();
        locker.unlock();
        if (prepare)
            prepare(files.mid(first, count));
        for (qsizetype index = first; index < first + count && !stopping; ++index) {
            KdAudioTracks tracks = read(files.at(index));
            // The job, and the library after it, own what it reports.
            for (const QSharedPointer<KiAudioTrack> &track : std::as_const(tracks)) {
                if (track && track->thread() == self)
                    track->moveToThread(owner);
            }
            const std::lock_guard handing(mutex);
            handOn(index, std::move(tracks));
        }
        locker.lock();
    }
    running.removeOne(self);
}

} // namespace library::audio
