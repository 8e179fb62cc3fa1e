#include "library/audio/kctrackwriter.h"

#include "library/audio/kcaudiolibrary.h"

#include <QCoreApplication>
#include <QPointer>

namespace library::audio
{

KcTrackWriter::KcTrackWriter(QObject *parent) : QObject(parent)
{
    pool.setMaxThreadCount(1);
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &KcTrackWriter::finish);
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
    pool.start([this, library, track = std::move(track), answer = std::move(answer)] {
        const bool stored = library->saveTrack(track) || library->saveTrack(track);
        QMetaObject::invokeMethod(
            this, [answer, stored] { answer(stored); }, Qt::QueuedConnection);
    });
}

void KcTrackWriter::finish()
{
    pool.waitForDone();
}

} // namespace library::audio
