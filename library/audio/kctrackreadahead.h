#ifndef KCTRACKREADAHEAD_H
#define KCTRACKREADAHEAD_H

#include "sdk/library/audio/kdaudiotracks.h"

#include <QList>
#include <QString>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace library::audio
{

// Reads the tracks of a list of files on a few threads of its own, ahead of
// the job that takes them in the list's order, so that an addition reads
// several files at a time and still reports them in order. At most `window`
// files are read or waiting past the one the job takes next, which bounds
// what the read-ahead holds whatever the list's length.
//
// A reader takes a run of neighbouring files at a time (up to 64; fewer in
// a small window, in a short list, which every reader gets a share of, or
// at the list's end); prepare, when given, is called with
// the run's files on the reader before it reads them (an addition looks
// their tracks up at once there). Each file is handed on as soon as it is
// read, so a file that takes long holds back no file read before it. Nobody
// is woken for one file: the job that finds its next file unread sleeps
// until a run of files from it on is read, or, should that take longer than
// a moment (a file that takes long among them), until its next file is; a
// reader that finds the window full sleeps until a run's room is free; and
// only the thread that can go on is woken.
//
// Threads: the constructor starts the readers, at the background class; take() and
// stop() are called by the job's thread, interrupt() by any. read and prepare run on the
// readers, several calls at a time, and must be safe for that; a reader
// hands the tracks it made to the thread of `owner` before the job sees
// them. stop() (and the destructor) asks the readers to end
// (requestInterruption of the reader's QThread, which providers reading a
// file look at) and joins them. The readers are plain threads synchronised
// by one standard mutex, with one condition for the job and one for the
// readers, so that a thread checker sees every hand-over, the last one at
// the join included.
class KcTrackReadAhead
{
public:
    using Read = std::function<sdk::library::audio::KdAudioTracks(const QString &file)>;
    using Prepare = std::function<void(const QStringList &run)>;

    KcTrackReadAhead(const QStringList &files, const Read &read, QThread *owner, int readers, int window,
                     const Prepare &prepare = {});
    ~KcTrackReadAhead();
    KcTrackReadAhead(const KcTrackReadAhead &) = delete;
    KcTrackReadAhead &operator=(const KcTrackReadAhead &) = delete;

    // The tracks of the next file of the list, waiting for them; none once
    // stopped or past the list's end.
    sdk::library::audio::KdAudioTracks take();
    // Wakes the job waiting in take() and asks the readers to end after the
    // file at hand, without waiting for them; any thread. take() answers
    // none from then on.
    void interrupt();
    void stop();

private:
    struct Slot {
        bool done = false;
        sdk::library::audio::KdAudioTracks tracks;
    };

    void readerLoop();
    // The files a reader may take now: a run, or what is left when fewer.
    qsizetype room() const;
    // Whether the files from `taken` up to `wanted` are read.
    bool readUpToWanted() const;
    // Hands on the tracks of the file at index; under the mutex.
    void handOn(qsizetype index, sdk::library::audio::KdAudioTracks tracks);

    const QStringList files;
    const Read read;
    const Prepare prepare;
    QThread *const owner;
    const qsizetype window;
    const qsizetype run;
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
    // Qt's view of the readers that are running, for requestInterruption.
    QList<QThread *> running;
    std::vector<std::thread> readers;
};

} // namespace library::audio

#endif // KCTRACKREADAHEAD_H
