#include "library/audio/kctrackwriter.h"

#include "library/audio/kcaudiolibrary.h"
#include "library/kclibrarylog.h"

#include <atomic>
#include <optional>

namespace library::audio
{

namespace
{
// Counts the stores handed to the pool (a release, once a store is made
// whole and before it is handed over); a store reads it (an acquire) before
// it reads what it carries: the pool hands tasks over inside Qt, where the
// thread checker does not see it.
std::atomic<unsigned> handOvers{0};

// How many files of a spell's later losses its line names.
constexpr qsizetype namedLosses = 3;
} // namespace

KcTrackWriter::KcTrackWriter(QObject *parent) : QObject(parent)
{
    pool.setMaxThreadCount(1);
}

KcTrackWriter::~KcTrackWriter()
{
    finish();
    endLosses();
}

void KcTrackWriter::store(QSharedPointer<sdk::library::audio::KiAudioTrack> track,
                          std::function<void(bool)> answer)
{
    // The library is created on the GUI thread; the writer thread only uses
    // its save, which opens a transaction of its own.
    KcAudioLibrary *library = KcAudioLibrary::instance();
    pending.ref();
    QRunnable *task =
        QRunnable::create([this, library, track = std::move(track), answer = std::move(answer)] {
            handOvers.load(std::memory_order_acquire);
            if (answer) {
                const bool stored = library->saveTrack(track) || library->saveTrack(track);
                QMetaObject::invokeMethod(
                    this, [answer, stored] { answer(stored); }, Qt::QueuedConnection);
            } else {
                std::optional<kdb::KexDbException> failure = library->tryToSaveTracks({track});
                if (failure)
                    failure = library->tryToSaveTracks({track});
                if (failure) {
                    library->saveFailures()->failed(*failure);
                    lose(track->file(), *failure);
                } else {
                    library->saveFailures()->saved();
                    endLosses();
                }
            }
            pending.deref();
        });
    handOvers.fetch_add(1, std::memory_order_release);
    pool.start(task);
}

void KcTrackWriter::lose(const QString &file, const kdb::KexDbException &failure)
{
    if (losses++ == 0) {
        qCWarning(lcLibrary, "KcTrackWriter::store: the track %s was not stored after a second try: %s",
                  qUtf8Printable(file), failure.what());
        KcAudioLibrary::instance()->saveFailures()->lost(1, file);
    } else if (laterLosses.size() < namedLosses) {
        laterLosses.append(file);
    }
}

void KcTrackWriter::endLosses()
{
    if (losses > 1)
        qCWarning(lcLibrary, "KcTrackWriter::store: %lld more tracks were not stored, the first of them %s",
                  qlonglong(losses - 1), qUtf8Printable(laterLosses.join(QLatin1String(", "))));
    losses = 0;
    laterLosses.clear();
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
