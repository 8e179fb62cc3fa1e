#ifndef KCTRACKREADAHEAD_H
#define KCTRACKREADAHEAD_H

#include "sdk/library/audio/kdaudiotracks.h"

#include <QList>
#include <QString>
#include <QThread>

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
// Threads: the constructor starts the readers, at idle priority; take() and
// stop() are called by the job's thread. read runs on the readers, several
// calls at a time, and must be safe for that; a reader hands the tracks it
// made to the thread of `owner` before the job sees them. stop() (and the
// destructor) asks the readers to end (requestInterruption of the reader's
// QThread, which providers reading a file look at) and joins them. The
// readers are plain threads synchronised by standard mutexes, so that a
// thread checker sees every hand-over, the last one at the join included.
class KcTrackReadAhead
{
public:
    using Read = std::function<sdk::library::audio::KdAudioTracks(const QString &file)>;

    KcTrackReadAhead(const QStringList &files, const Read &read, QThread *owner, int readers, int window);
    ~KcTrackReadAhead();
    KcTrackReadAhead(const KcTrackReadAhead &) = delete;
    KcTrackReadAhead &operator=(const KcTrackReadAhead &) = delete;

    // The tracks of the next file of the list, waiting for them; none once
    // stopped or past the list's end.
    sdk::library::audio::KdAudioTracks take();
    void stop();

private:
    struct Slot {
        bool done = false;
        sdk::library::audio::KdAudioTracks tracks;
    };

    void readerLoop();

    const QStringList files;
    const Read read;
    QThread *const owner;
    const qsizetype window;
    std::mutex mutex;
    std::condition_variable changed;
    // The files from `taken` on, ring-indexed by position modulo window.
    QList<Slot> ring;
    qsizetype taken = 0;   // files handed to the job so far
    qsizetype claimed = 0; // files handed to readers so far
    bool stopping = false;
    // Qt's view of the readers that are running, for requestInterruption.
    QList<QThread *> running;
    std::vector<std::thread> readers;
};

} // namespace library::audio

#endif // KCTRACKREADAHEAD_H
