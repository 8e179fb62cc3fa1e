#include "library/audio/kctrackwriter.h"

#include "library/audio/kcaudiolibrary.h"

#include <QDebug>
#include <QMutex>

namespace library::audio
{

namespace
{
// Held while a store is handed to the pool, and taken first by the store
// before it reads what it carries: the pool hands tasks over inside Qt,
// where the thread checker does not see it.
QMutex handOverMutex;

void takeOver()
{
    QMutexLocker locker(&handOverMutex);
}
} // namespace

KcTrackWriter::KcTrackWriter(QObject *parent) : QObject(parent)
{
    pool.setMaxThreadCount(1);
}

KcTrackWriter::~KcTrackWriter()
{
    finish();
}

void KcTrackWriter::store(QSharedPointer<sdk::library::audio::KiAudioTrack> track,
                          std::function<void(bool)> answer)
{
    // The library is created on the GUI thread; the writer thread only uses
    // its save, which opens a transaction of its own.
    KcAudioLibrary *library = KcAudioLibrary::instance();
    pending.ref();
    QMutexLocker handingOver(&handOverMutex);
    pool.start([this, library, track = std::move(track), answer = std::move(answer)] {
        takeOver();
        const bool stored = library->saveTrack(track) || library->saveTrack(track);
        if (!stored && !answer) {
            qWarning().noquote() << "KcTrackWriter::store: the track" << track->file()
                                 << "was not stored after a second try";
            library->saveFailures()->lost(1, track->file());
        }
        if (answer)
            QMetaObject::invokeMethod(
                this, [answer, stored] { answer(stored); }, Qt::QueuedConnection);
        pending.deref();
    });
}

bool KcTrackWriter::busy() const
{
    return pending.loadAcquire() != 0;
}

bool KcTrackWriter::finish(QDeadlineTimer deadline)
{
    return pool.waitForDone(deadline.isForever() ? -1 : int(deadline.remainingTime()));
}

} // namespace library::audio
