#ifndef KCTRACKREADAHEAD_H
#define KCTRACKREADAHEAD_H

#include "common/kcfilesystempool.h"
#include "sdk/library/audio/kdaudiotracks.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>

#include <chrono>
#include <functional>
#include <memory>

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
// A reader that has waited in a file's read for answerTime (its disk or
// network share stopped answering: the reader waits in the kernel, where
// nothing can end it) is given up when the job comes to the file: it is
// left to end whenever the read answers and hands on nothing, and a new
// reader takes its place and the rest of its run. Only waiting counts
// (KcThreadWaiting): a reader that works through a large file, or stands
// in the run queue of a busy machine, is not given up. The first read of a
// mount none of whose reads has answered yet may wait twice as long, as a
// disk that sleeps takes a few seconds to wake; and a file whose reader was
// given up is read once more by the new reader (with answerTime) before it
// is passed over: take() answers none for it then, and unanswered() names
// it. Each reader notes the file it reads and since when, under the lock
// it takes anyway to hand a file on, and the mount of each folder it reads
// in. While the reads of two files of one mount are given up and still
// stuck, the other files of that mount are passed over unread too, so
// that a share that went away costs the wait once and a few threads, not a
// thread and a wait per file; one stuck file of a share that still answers
// holds back nothing else.
//
// Threads: the constructor starts the readers, at the background class;
// take(), stop() and unanswered() are called by the job's thread,
// interrupt() by any. read and prepare run on the readers, several calls at
// a time, and must be safe for that, and may outlive the read-ahead on a
// reader given up; a reader hands the tracks it made to the thread of
// `owner` before the job sees them; read, and what it holds, lives until
// the last reader, a given-up one among them, has ended. stop() (and the
// destructor) asks the readers to end (requestInterruption of the reader's
// QThread, which providers reading a file look at) and joins them, but for
// one that waited in a read as long as the job would have, which is given
// up. The readers are
// plain threads synchronised by one standard mutex, with one condition for
// the job and one for the readers, so that a thread checker sees every
// hand-over, the last one at the join included; what they share lives as
// long as the last of them.
class KcTrackReadAhead
{
public:
    using Read = std::function<sdk::library::audio::KdAudioTracks(const QString &file)>;
    using Prepare = std::function<void(const QStringList &run)>;

    KcTrackReadAhead(const QStringList &files, const Read &read, QThread *owner, int readers, int window,
                     const Prepare &prepare = {},
                     std::chrono::milliseconds answerTime = KcFileSystemPool::AnswerTime);
    ~KcTrackReadAhead();
    KcTrackReadAhead(const KcTrackReadAhead &) = delete;
    KcTrackReadAhead &operator=(const KcTrackReadAhead &) = delete;

    // The tracks of the next file of the list, waiting for them; none once
    // stopped, past the list's end, or for a file passed over.
    sdk::library::audio::KdAudioTracks take();
    // Wakes the job waiting in take() and asks the readers to end after the
    // file at hand, without waiting for them; any thread. take() answers
    // none from then on.
    void interrupt();
    void stop();
    // The files passed over so far because they did not answer, in the
    // list's order.
    QStringList unanswered() const;

private:
    struct State;
    struct Reader;

    std::shared_ptr<State> state;
};

} // namespace library::audio

#endif // KCTRACKREADAHEAD_H
