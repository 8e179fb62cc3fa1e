#include "library/audio/kctrackreadahead.h"

#include <QDebug>

#include <pthread.h>
#include <sched.h>

#include <cstring>

using namespace sdk::library::audio;

namespace library::audio
{

namespace
{

// The calling thread runs only when nothing else wants the processor, as a
// QThread started at IdlePriority does.
void runAtIdlePriority()
{
    const sched_param param{};
    if (const int error = pthread_setschedparam(pthread_self(), SCHED_IDLE, &param))
        qWarning() << "KcTrackReadAhead: cannot read files at idle priority:" << std::strerror(error);
}

} // namespace

KcTrackReadAhead::KcTrackReadAhead(const QStringList &givenFiles, const Read &givenRead, QThread *givenOwner,
                                   int readerCount, int givenWindow, const Prepare &givenPrepare)
    : files(givenFiles), read(givenRead), prepare(givenPrepare), owner(givenOwner),
      window(qMax(givenWindow, 1)), run(qBound(1, givenWindow / 16, 16)), ring(qMax(givenWindow, 1))
{
    readers.reserve(size_t(qMax(readerCount, 0)));
    for (int i = 0; i < readerCount; ++i)
        readers.emplace_back([this] { readerLoop(); });
}

KcTrackReadAhead::~KcTrackReadAhead()
{
    stop();
}

void KcTrackReadAhead::stop()
{
    {
        const std::lock_guard locker(mutex);
        stopping = true;
        for (QThread *reader : std::as_const(running))
            reader->requestInterruption();
    }
    jobWakes.notify_all();
    readersWake.notify_all();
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
    std::unique_lock locker(mutex);
    if (taken >= files.size())
        return {};
    Slot &slot = ring[taken % window];
    if (!slot.done && !stopping) {
        // Woken once for a run, not for each file.
        wanted = qMin(taken + run, files.size());
        jobWakes.wait(locker, [&] { return stopping || readUpToWanted(); });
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

void KcTrackReadAhead::readerLoop()
{
    runAtIdlePriority();
    // Made by Qt for this thread on first use, and deleted when it ends.
    QThread *const self = QThread::currentThread();
    std::unique_lock locker(mutex);
    running.append(self);
    struct Made {
        qsizetype index;
        KdAudioTracks tracks;
    };
    QList<Made> done;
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
        done.clear();
        for (qsizetype index = first; index < first + count && !stopping; ++index) {
            KdAudioTracks tracks = read(files.at(index));
            // The job, and the library after it, own what it reports.
            for (const QSharedPointer<KiAudioTrack> &track : std::as_const(tracks)) {
                if (track && track->thread() == self)
                    track->moveToThread(owner);
            }
            done.append({index, std::move(tracks)});
        }
        locker.lock();
        for (Made &each : done) {
            Slot &slot = ring[each.index % window];
            slot.tracks = std::move(each.tracks);
            slot.done = true;
        }
        if (wanted > 0 && readUpToWanted())
            jobWakes.notify_one();
    }
    running.removeOne(self);
}

} // namespace library::audio
