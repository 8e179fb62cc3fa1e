#include "library/audio/kctrackreadahead.h"

#include <QMutexLocker>

using namespace sdk::library::audio;

namespace library::audio
{

KcTrackReadAhead::KcTrackReadAhead(const QStringList &givenFiles, const Read &givenRead, QThread *givenOwner,
                                   int readerCount, int givenWindow)
    : files(givenFiles), read(givenRead), owner(givenOwner), window(qMax(givenWindow, 1)),
      ring(qMax(givenWindow, 1))
{
    for (int i = 0; i < readerCount; ++i) {
        readers.emplace_back(QThread::create([this] { readerLoop(); }));
        readers.back()->start(QThread::IdlePriority);
    }
}

KcTrackReadAhead::~KcTrackReadAhead()
{
    stop();
}

void KcTrackReadAhead::stop()
{
    {
        QMutexLocker locker(&mutex);
        stopping = true;
        changed.wakeAll();
    }
    for (const std::unique_ptr<QThread> &reader : readers)
        reader->requestInterruption();
    for (const std::unique_ptr<QThread> &reader : readers)
        reader->wait();
    readers.clear();
}

KdAudioTracks KcTrackReadAhead::take()
{
    QMutexLocker locker(&mutex);
    if (taken >= files.size())
        return {};
    Slot &slot = ring[taken % window];
    while (!slot.done && !stopping)
        changed.wait(&mutex);
    KdAudioTracks tracks = std::move(slot.tracks);
    slot = Slot();
    ++taken;
    changed.wakeAll();
    return tracks;
}

void KcTrackReadAhead::readerLoop()
{
    QMutexLocker locker(&mutex);
    for (;;) {
        while (!stopping && claimed < files.size() && claimed >= taken + window)
            changed.wait(&mutex);
        if (stopping || claimed >= files.size())
            return;
        const qsizetype index = claimed++;
        locker.unlock();
        KdAudioTracks tracks = read(files.at(index));
        // The job, and the library after it, own what it reports.
        for (const QSharedPointer<KiAudioTrack> &track : std::as_const(tracks)) {
            if (track && track->thread() == QThread::currentThread())
                track->moveToThread(owner);
        }
        locker.relock();
        Slot &slot = ring[index % window];
        slot.tracks = std::move(tracks);
        slot.done = true;
        changed.wakeAll();
    }
}

} // namespace library::audio
