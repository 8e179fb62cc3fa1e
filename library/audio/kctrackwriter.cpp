#include "library/audio/kctrackwriter.h"

#include "library/audio/kcaudiolibrary.h"
#include "library/audio/kcaudiotrack.h"
#include "library/audio/kcaudiotracktraits.h"
#include "library/audio/kcaudiotrackvalues.h"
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
    const QSharedPointer<KcAudioTrack> live = qSharedPointerDynamicCast<KcAudioTrack>(track);
    const QSharedPointer<KcAudioTrack> copy =
        live && live->id() == 0 ? KcAudioTrackValues::copy(track, false) : QSharedPointer<KcAudioTrack>();
    pending.ref();
    QRunnable *task =
        QRunnable::create([this, library, track = std::move(track), live, copy, answer = std::move(answer)] {
            handOvers.load(std::memory_order_acquire);
            const auto tryOnce = [&] {
                return copy ? library->tryToSaveTrackCopy(copy) : library->tryToSaveTracks({track});
            };
            std::optional<kdb::KexDbException> failure = tryOnce();
            if (failure)
                failure = tryOnce();
            if (!failure && copy) {
                replies.post([live, id = copy->id()] {
                    if (live->id() != 0)
                        return;
                    QMutexLocker locker(&live->fieldsMutex());
                    kdb::KcObjectTraits<KcAudioTrack>::id(*live) = id;
                });
            }
            if (failure)
                library->saveFailures()->failed(*failure);
            else
                library->saveFailures()->saved();
            // The loss is logged and told before the caller takes its change back.
            if (failure)
                lose(track->file(), *failure);
            else
                endLosses();
            if (answer)
                replies.post([answer, stored = !failure] { answer(stored); });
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
