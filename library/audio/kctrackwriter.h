#ifndef KCTRACKWRITER_H
#define KCTRACKWRITER_H

#include "common/kchandovertarget.h"
#include "library/db/kexdbexception.h"
#include "sdk/library/audio/kiaudiotrack.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QSharedPointer>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace library::audio
{

// Stores single tracks for the GUI thread, which never waits on the
// database: each store runs on one writer thread of its own, in the order
// asked, and is tried a second time when the database rolled the first
// back. The answer (true once stored) comes back as a queued call on the
// writer's own thread, where the caller takes back on screen a change that
// was not stored. Stores that fail twice in a row
// (a full disk fails every one) are one spell: its first loss is logged with
// the reason, naming the file, and told (the library's save failures); the
// others are logged in one line with their count and first few files when
// a store succeeds again or the writer goes. A track not stored yet (id 0,
// one an addition could not store) is not written by the writer thread,
// which the GUI thread reads without a lock: the writer stores a copy made
// here and its id comes back as a queued call, which gives it to the track
// unless another save gave it one first. Methods: the thread that made the
// writer only. The writer thread is a plain thread, started with the first
// store, whose queue is a standard mutex and condition.
class KcTrackWriter : public QObject
{
    Q_OBJECT
public:
    explicit KcTrackWriter(QObject *parent = nullptr);
    ~KcTrackWriter() override;

    void store(QSharedPointer<sdk::library::audio::KiAudioTrack> track, std::function<void(bool)> answer);
    // Whether a store is asked for or under way.
    bool busy() const;
    // Waits until every store asked for so far has ended, or until the
    // deadline; true when they all ended.
    bool finish(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));

private:
    void writeLoop();
    // On the writer thread, or after finish().
    void lose(const QString &file, const kdb::KexDbException &failure);
    void endLosses();

    // The ids and answers going back to the thread that made the writer;
    // it outlives the writer thread, whose stores post to it.
    KcHandOverTarget replies;
    // Guards the queue, `running` and `quitting`.
    mutable std::mutex queueMutex;
    std::condition_variable queueChanged;
    std::deque<std::function<void()>> queue;
    bool running = false; // a store taken from the queue is under way
    bool quitting = false;
    std::thread writer;
    qsizetype losses = 0;
    QStringList laterLosses; // the first few after the first
};

} // namespace library::audio

#endif // KCTRACKWRITER_H
