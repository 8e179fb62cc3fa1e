#include "library/audio/kctrackreadahead.h"

#include "common/kcbackgroundpriority.h"
#include "common/kcmounttable.h"
#include "common/kcthreadwaiting.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

using namespace sdk::library::audio;

namespace library::audio
{

namespace
{

using Clock = std::chrono::steady_clock;

// Files of one mount whose reads were given up and are still stuck, from
// which its other files are passed over unread.
constexpr int stuckFilesOfDeadMount = 2;
// The time of a read of a mount no read of which has answered yet, in
// answer times: a disk that sleeps, or a share that is slow to answer its
// first read, takes a few seconds to wake.
constexpr int wakeFactor = 2;

} // namespace

struct KcTrackReadAhead::Reader {
    std::thread thread;
    // Qt's view of the reader once it runs, for requestInterruption.
    QThread *qt = nullptr;
    // How long the reader has waited; made by it before its first file.
    std::unique_ptr<KcThreadWaiting> waiting;
    // The file being read and since when; -1 between files.
    qsizetype file = -1;
    KcThreadWaiting::Mark since;
    // The mount of the folder of the last file it read (its own).
    QString lastFolder;
    QString lastMount;
    // One past the last file of the run it holds.
    qsizetype runEnd = 0;
    bool ended = false;
    // Given up: the mount its stuck read is on.
    bool abandoned = false;
    QString mount;
};

// What the job and the readers share, under `mutex` but for the constants
// and `stopping`.
struct KcTrackReadAhead::State {
    struct Slot {
        bool done = false;
        KdAudioTracks tracks;
    };

    State(const QStringList &givenFiles, const Read &givenRead, const Prepare &givenPrepare,
          QThread *givenOwner, int readerCount, int givenWindow, std::chrono::milliseconds givenAnswerTime)
        : files(givenFiles), read(givenRead), prepare(givenPrepare), owner(givenOwner),
          window(qMax(givenWindow, 1)),
          run(qBound(qsizetype(1),
                     qMin(qsizetype(givenWindow / 16), givenFiles.size() / (4 * qMax(readerCount, 1))),
                     qsizetype(64))),
          answerTime(givenAnswerTime), ring(qMax(givenWindow, 1))
    {
    }

    // The files a reader may take now: a run, or what is left when fewer.
    qsizetype room() const { return qMin(taken + window, files.size()) - claimed; }
    // Whether the files from `taken` up to `wanted` are read.
    bool readUpToWanted() const
    {
        for (qsizetype index = taken; index < wanted; ++index) {
            if (!ring[index % window].done)
                return false;
        }
        return true;
    }
    // Hands on the tracks of the file at index.
    void handOn(qsizetype index, KdAudioTracks tracks)
    {
        Slot &slot = ring[index % window];
        slot.tracks = std::move(tracks);
        slot.done = true;
        if (index < wanted && readUpToWanted())
            jobWakes.notify_one();
    }
    // Starts a reader, with the files from first on (count of them) as its
    // first run when count is not 0.
    void startReader(const std::shared_ptr<State> &self, qsizetype first, qsizetype count)
    {
        auto reader = std::make_shared<Reader>();
        reader->runEnd = first + count;
        readers.push_back(reader);
        reader->thread =
            std::thread([self, reader, first, count] { self->readerLoop(*reader, first, count); });
    }
    // How long the reader may wait in its file before it is given up: the
    // answer time, more for the first read of a mount not heard from, but
    // for a second try.
    std::chrono::nanoseconds patience(const Reader &reader) const
    {
        if (reader.file == retried || answering.contains(KcMountTable::mountInProcess(files.at(reader.file))))
            return answerTime;
        return answerTime * wakeFactor;
    }
    // Whether the reader has waited in its file longer than it may.
    bool silentNow(const Reader &reader) const
    {
        return reader.file >= 0 && reader.waiting->waitedSince(reader.since) >= patience(reader);
    }
    // The reader of the file at index when it has waited in it longer than
    // it may; null otherwise.
    std::shared_ptr<Reader> silentReaderOf(qsizetype index) const
    {
        for (const std::shared_ptr<Reader> &reader : readers) {
            if (reader->file == index)
                return silentNow(*reader) ? reader : nullptr;
        }
        return nullptr;
    }
    // When the reader will have waited in its file as long as it may,
    // should it wait from now on.
    Clock::time_point answerDue(const Reader &reader) const
    {
        return reader.waiting->due(reader.since, patience(reader));
    }
    // answerDue of the reader of the file at index; a while from now when
    // none reads it yet.
    Clock::time_point answerDue(qsizetype index) const
    {
        for (const std::shared_ptr<Reader> &reader : readers) {
            if (reader->file == index)
                return answerDue(*reader);
        }
        return Clock::now() + answerTime;
    }
    // Takes reader out of the readers for good: it is left to end on its
    // own, and hands on nothing.
    void abandon(const std::shared_ptr<Reader> &reader)
    {
        reader->abandoned = true;
        reader->mount = KcMountTable::mountInProcess(files.at(reader->file));
        stuck[reader->mount].append(reader->file);
        reader->thread.detach();
        readers.remove(reader);
    }
    // Whether the file at index lies on a mount given up for dead.
    bool onDeadMount(qsizetype index) const
    {
        if (stuck.isEmpty())
            return false;
        const auto given = stuck.constFind(KcMountTable::mountInProcess(files.at(index)));
        if (given == stuck.cend())
            return false;
        // A second try of a file is the same file.
        const QSet<qsizetype> distinct(given->cbegin(), given->cend());
        return distinct.size() >= stuckFilesOfDeadMount;
    }
    // Notes, on the reader, that the file at index answered: its mount
    // answers. Looked up once per folder.
    void noteAnswered(Reader &reader, qsizetype index, std::unique_lock<std::mutex> &locker)
    {
        const QString &path = files.at(index);
        const QStringView folder = QStringView(path).left(qMax(path.lastIndexOf(u'/'), qsizetype(0)));
        if (folder == reader.lastFolder && !reader.lastMount.isNull())
            return;
        locker.unlock();
        reader.lastFolder = folder.toString();
        reader.lastMount = KcMountTable::mountInProcess(path);
        locker.lock();
        answering.insert(reader.lastMount);
    }
    void readerLoop(Reader &reader, qsizetype first, qsizetype count);

    const QStringList files;
    const Read read;
    const Prepare prepare;
    QThread *const owner;
    const qsizetype window;
    const qsizetype run;
    const std::chrono::milliseconds answerTime;
    std::mutex mutex;
    std::condition_variable jobWakes;
    std::condition_variable readersWake;
    // The files from `taken` on, ring-indexed by position modulo window.
    QList<Slot> ring;
    qsizetype taken = 0;   // files handed to the job so far
    qsizetype claimed = 0; // files handed to readers so far
    // The job sleeps until the files before this one are read; 0 while it
    // does not sleep.
    qsizetype wanted = 0;
    int sleepingReaders = 0;
    // Set under the mutex; readers look at it between the files of a run.
    std::atomic<bool> stopping{false};
    // The readers not given up.
    std::list<std::shared_ptr<Reader>> readers;
    // The files passed over, and the files of the given-up reads still
    // stuck by mount (a file tried twice is there twice).
    QList<qsizetype> silent;
    QHash<QString, QList<qsizetype>> stuck;
    // The mounts a read of which has answered.
    QSet<QString> answering;
    // The file the job gave a second try; -1 before any.
    qsizetype retried = -1;
};

KcTrackReadAhead::KcTrackReadAhead(const QStringList &files, const Read &read, QThread *owner,
                                   int readerCount, int window, const Prepare &prepare,
                                   std::chrono::milliseconds answerTime)
    : state(std::make_shared<State>(files, read, prepare, owner, readerCount, window, answerTime))
{
    const std::lock_guard locker(state->mutex);
    for (int i = 0; i < readerCount; ++i)
        state->startReader(state, 0, 0);
}

KcTrackReadAhead::~KcTrackReadAhead()
{
    stop();
}

void KcTrackReadAhead::interrupt()
{
    {
        const std::lock_guard locker(state->mutex);
        state->stopping = true;
        for (const std::shared_ptr<Reader> &reader : state->readers) {
            if (reader->qt)
                reader->qt->requestInterruption();
        }
    }
    state->jobWakes.notify_all();
    state->readersWake.notify_all();
}

void KcTrackReadAhead::stop()
{
    interrupt();
    std::unique_lock locker(state->mutex);
    // A reader stuck in a read is waited for until it has waited in it as
    // long as it may, then given up.
    for (;;) {
        const auto late = std::find_if(state->readers.begin(), state->readers.end(),
                                       [](const std::shared_ptr<Reader> &reader) { return !reader->ended; });
        if (late == state->readers.end())
            break;
        const std::shared_ptr<Reader> reader = *late;
        // One between files starts no other.
        if (reader->file < 0)
            state->jobWakes.wait(locker, [&] { return reader->ended; });
        else if (!state->jobWakes.wait_until(locker, state->answerDue(*reader),
                                             [&] { return reader->ended; }) &&
                 state->silentNow(*reader)) {
            state->silent.append(reader->file);
            state->abandon(reader);
        }
    }
    const std::list<std::shared_ptr<Reader>> ended = std::move(state->readers);
    state->readers.clear();
    locker.unlock();
    for (const std::shared_ptr<Reader> &reader : ended)
        reader->thread.join();
}

QStringList KcTrackReadAhead::unanswered() const
{
    QList<qsizetype> indexes;
    {
        const std::lock_guard locker(state->mutex);
        indexes = state->silent;
    }
    std::sort(indexes.begin(), indexes.end());
    QStringList paths;
    for (qsizetype index : std::as_const(indexes))
        paths.append(state->files.at(index));
    return paths;
}

KdAudioTracks KcTrackReadAhead::take()
{
    // How long the job waits for a whole run before it takes what is read.
    constexpr std::chrono::milliseconds runWait(10);
    State &s = *state;
    std::unique_lock locker(s.mutex);
    if (s.taken >= s.files.size())
        return {};
    State::Slot &slot = s.ring[s.taken % s.window];
    if (!slot.done && !s.stopping) {
        // Woken once for a run, not for each file.
        s.wanted = qMin(s.taken + s.run, s.files.size());
        if (!s.jobWakes.wait_for(locker, runWait, [&] { return s.stopping || s.readUpToWanted(); }) &&
            !slot.done) {
            s.wanted = s.taken + 1;
            while (!s.jobWakes.wait_until(locker, s.answerDue(s.taken),
                                          [&] { return s.stopping || slot.done; })) {
                const std::shared_ptr<Reader> silent = s.silentReaderOf(s.taken);
                if (!silent)
                    continue;
                const qsizetype rest = qMax(silent->runEnd - (s.taken + 1), qsizetype(0));
                s.abandon(silent);
                // Another takes its place and the rest of its run, with a
                // second try of the file first, unless it had one or its
                // mount is given up.
                if (s.retried != s.taken && !s.onDeadMount(s.taken)) {
                    s.retried = s.taken;
                    if (!s.stopping)
                        s.startReader(state, s.taken, rest + 1);
                    continue;
                }
                s.silent.append(s.taken);
                slot.done = true;
                if (!s.stopping)
                    s.startReader(state, s.taken + 1, rest);
            }
        }
        s.wanted = 0;
    }
    KdAudioTracks tracks = std::move(slot.tracks);
    slot = State::Slot();
    ++s.taken;
    // A sleeping reader goes on once a run's room is free.
    const bool wake = s.sleepingReaders > 0 && s.room() == qMin(s.run, s.files.size() - s.claimed);
    locker.unlock();
    if (wake)
        s.readersWake.notify_one();
    return tracks;
}

void KcTrackReadAhead::State::readerLoop(Reader &reader, qsizetype first, qsizetype count)
{
    KcBackgroundPriority::enter("KcTrackReadAhead::readerLoop");
    // Made by Qt for this thread on first use, and deleted when it ends.
    QThread *const self = QThread::currentThread();
    auto waiting = std::make_unique<KcThreadWaiting>();
    std::unique_lock locker(mutex);
    reader.qt = self;
    reader.waiting = std::move(waiting);
    if (stopping)
        self->requestInterruption();
    for (;;) {
        if (count == 0) {
            if (!stopping && claimed < files.size() && room() < qMin(run, files.size() - claimed)) {
                ++sleepingReaders;
                readersWake.wait(locker, [&] {
                    return stopping || claimed >= files.size() || room() >= qMin(run, files.size() - claimed);
                });
                --sleepingReaders;
            }
            if (stopping || claimed >= files.size())
                break;
            first = claimed;
            count = qMin(run, room());
            claimed += count;
            reader.runEnd = first + count;
            // The room left may be another sleeper's run.
            if (sleepingReaders > 0 && room() >= qMin(run, files.size() - claimed) && claimed < files.size())
                readersWake.notify_one();
        }
        locker.unlock();
        if (prepare)
            prepare(files.mid(first, count));
        locker.lock();
        for (qsizetype index = first; index < first + count && !stopping; ++index) {
            if (onDeadMount(index)) {
                silent.append(index);
                handOn(index, {});
                continue;
            }
            reader.file = index;
            reader.since = reader.waiting->mark();
            locker.unlock();
            KdAudioTracks tracks = read(files.at(index));
            // The job, and the library after it, own what it reports.
            for (const QSharedPointer<KiAudioTrack> &track : std::as_const(tracks)) {
                if (track && track->thread() == self)
                    track->moveToThread(owner);
            }
            locker.lock();
            if (reader.abandoned) {
                // The read answered at last: its mount answers again.
                QList<qsizetype> &given = stuck[reader.mount];
                given.removeOne(index);
                if (given.isEmpty())
                    stuck.remove(reader.mount);
                return;
            }
            reader.file = -1;
            handOn(index, std::move(tracks));
            noteAnswered(reader, index, locker);
        }
        count = 0;
    }
    // Qt's view goes with the thread.
    reader.qt = nullptr;
    reader.ended = true;
    jobWakes.notify_all();
}

} // namespace library::audio
