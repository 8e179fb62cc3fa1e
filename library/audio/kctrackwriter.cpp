/*
 * Saves changed tracks one after another on a single writer thread, so that a caller of store()
 * does not wait for the database. store() wraps each save in a task and queues it; writeLoop()
 * runs the tasks in the order they came and sends results back through replies. The queue and the
 * running and quitting flags are shared under queueMutex, and one condition serves both the writer
 * and finish(). The loss counters are touched without a lock, by tasks and, once the writer is
 * joined, by the destructor.
 */
#include "library/audio/kctrackwriter.h"

#include "library/audio/kcaudiolibrary.h"
#include "library/audio/kcaudiotrack.h"
#include "library/audio/kcaudiotracktraits.h"
#include "library/audio/kcaudiotrackvalues.h"
#include "library/kclibrarylog.h"

#include <optional>

namespace library::audio
{

namespace
{
// How many files of a spell's later losses its line names.
constexpr qsizetype namedLosses = 3;
} // namespace

KcTrackWriter::KcTrackWriter(QObject *parent) : QObject(parent) {}

KcTrackWriter::~KcTrackWriter()
{
    finish();
    if (writer.joinable()) {
        {
            const std::lock_guard locker(queueMutex);
            quitting = true;
        }
        queueChanged.notify_all();
        writer.join();
    }
    endLosses();
}

void KcTrackWriter::store(QSharedPointer<sdk::library::audio::KiAudioTrack> track,
                          std::function<void(bool)> answer)
{
    // The library is created on the GUI thread; the writer thread only uses
    // its save, which opens a transaction of its own.
    KcAudioLibrary *library = KcAudioLibrary::instance();
    const QSharedPointer<KcAudioTrack> live = qSharedPointerDynamicCast<KcAudioTrack>(track);
    // Only a track with id 0 is saved through a copy; the id the copy gets is posted back to the
    // live track below.
    const QSharedPointer<KcAudioTrack> copy =
        live && live->id() == 0 ? KcAudioTrackValues::copy(track, false) : QSharedPointer<KcAudioTrack>();
    std::function<void()> task = [this, library, track = std::move(track), live, copy,
                                  answer = std::move(answer)] {
        const auto tryOnce = [&] {
            return copy ? library->tryToSaveTrackCopy(copy) : library->tryToSaveTracks({track});
        };
        std::optional<kdb::KexDbException> failure = tryOnce();
        // The second result replaces the first: a success clears the failure, otherwise the later
        // exception is reported.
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
    };
    {
        const std::lock_guard locker(queueMutex);
        queue.push_back(std::move(task));
        if (!writer.joinable())
            writer = std::thread([this] { writeLoop(); });
    }
    queueChanged.notify_all();
}

void KcTrackWriter::writeLoop()
{
    std::unique_lock locker(queueMutex);
    for (;;) {
        queueChanged.wait(locker, [this] { return quitting || !queue.empty(); });
        // Quitting alone does not end the loop: tasks still queued are run first.
        if (queue.empty())
            return;
        const std::function<void()> task = std::move(queue.front());
        queue.pop_front();
        // Set before the lock is released, so busy() and finish() never take an empty queue for
        // idle while a task runs.
        running = true;
        locker.unlock();
        task();
        locker.lock();
        running = false;
        queueChanged.notify_all();
    }
}

void KcTrackWriter::lose(const QString &file, const kdb::KexDbException &failure)
{
    // With six losses in a row, the first is logged at once, the second to fourth are kept by name
    // and the last two only counted; endLosses() then reports 5 more.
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
    const std::lock_guard locker(queueMutex);
    return running || !queue.empty();
}

bool KcTrackWriter::finish(QDeadlineTimer deadline)
{
    std::unique_lock locker(queueMutex);
    const auto ended = [this] { return !running && queue.empty(); };
    // A deadline without end has a remainingTime() of -1, which wait_for would treat as already
    // past.
    if (deadline.isForever()) {
        queueChanged.wait(locker, ended);
        return true;
    }
    return queueChanged.wait_for(locker, std::chrono::milliseconds(deadline.remainingTime()), ended);
}

} // namespace library::audio
