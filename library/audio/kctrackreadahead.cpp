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
                                   int readerCount, int givenWindow)
    : files(givenFiles), read(givenRead), owner(givenOwner), window(qMax(givenWindow, 1)),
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

void KcTrackReadAhead::stop()
{
    {
        const std::lock_guard locker(mutex);
        stopping = true;
        for (QThread *reader : std::as_const(running))
            reader->requestInterruption();
    }
    changed.notify_all();
    for (std::thread &reader : readers)
        reader.join();
    readers.clear();
}

KdAudioTracks KcTrackReadAhead::take()
{
    std::unique_lock locker(mutex);
    if (taken >= files.size())
        return {};
    Slot &slot = ring[taken % window];
    changed.wait(locker, [&] { return slot.done || stopping; });
    KdAudioTracks tracks = std::move(slot.tracks);
    slot = Slot();
    ++taken;
    locker.unlock();
    changed.notify_all();
    return tracks;
}

void KcTrackReadAhead::readerLoop()
{
    runAtIdlePriority();
    // Made by Qt for this thread on first use, and deleted when it ends.
    QThread *const self = QThread::currentThread();
    std::unique_lock locker(mutex);
    running.append(self);
    for (;;) {
        changed.wait(locker, [&] { return stopping || claimed >= files.size() || claimed < taken + window; });
        if (stopping || claimed >= files.size())
            break;
        const qsizetype index = claimed++;
        locker.unlock();
        KdAudioTracks tracks = read(files.at(index));
        // The job, and the library after it, own what it reports.
        for (const QSharedPointer<KiAudioTrack> &track : std::as_const(tracks)) {
            if (track && track->thread() == self)
                track->moveToThread(owner);
        }
        locker.lock();
        Slot &slot = ring[index % window];
        slot.tracks = std::move(tracks);
        slot.done = true;
        changed.notify_all();
    }
    running.removeOne(self);
}

} // namespace library::audio
