#ifndef KCADDITIONWRITER_H
#define KCADDITIONWRITER_H

#include "sdk/library/audio/kdaudiotracks.h"

#include <QList>
#include <QSet>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace library::audio
{

// Stores an addition's tracks while the addition reads on, and hands each
// file's report on once its tracks are stored, in the order given: the GUI
// thread only ever gets tracks that have their ids, and the save job that
// follows the addition has nothing left to write for them.
//
// The reports given while a store runs, or in a short while before it
// starts, are stored together in one transaction (whole reports, ending
// with the one that reaches maxTracks tracks): each commit makes every
// other connection drop its page cache, and a large addition is stored in
// few transactions. A batch the
// database refuses is handed on unstored: the save job tries those tracks
// again and reports what it loses.
//
// Threads: add(), finish() and stop() are called by the job's thread; store
// and handOn run on the writer's own thread (at the background class), one call at
// a time. stop() (and the destructor) ends the writing after the transaction
// under way, dropping the reports still waiting. settle() does the same from
// any thread without joining the writer: the quit calls it, so that no
// track is stored once the playlists have kept their rows. The writer is a plain
// thread synchronised by a standard mutex, so that a thread checker sees
// every hand-over, the last one at the join included.
class KcAdditionWriter
{
public:
    // One file's report: its tracks and the count of files read so far.
    struct Report {
        sdk::library::audio::KdAudioTracks tracks;
        int total = 0;
        int processed = 0;
    };
    // Stores the tracks in one transaction; true once committed.
    using Store = std::function<bool(const sdk::library::audio::KdAudioTracks &tracks)>;
    // Takes the reports of one transaction, in order: whoever they go to
    // is woken once for them, not once for each file.
    using HandOn = std::function<void(QList<Report> reports)>;

    KcAdditionWriter(const Store &store, const HandOn &handOn, qsizetype maxTracks);
    ~KcAdditionWriter();
    KcAdditionWriter(const KcAdditionWriter &) = delete;
    KcAdditionWriter &operator=(const KcAdditionWriter &) = delete;

    void add(Report report);
    // Waits until every report given is stored and handed on; answers the
    // tracks stored.
    QSet<const void *> finish();
    void stop();
    // Any thread: no transaction starts any more; waits until the one under
    // way has been committed (or refused) and its reports handed on, or
    // until the deadline. True when no store is under way.
    bool settle(std::chrono::steady_clock::time_point deadline);

private:
    void writerLoop();

    const Store store;
    const HandOn handOn;
    const qsizetype maxTracks;
    std::mutex mutex;
    std::condition_variable changed;
    QList<Report> waiting;
    qsizetype waitingTracks = 0;
    bool finishing = false;
    bool stopping = false;
    bool busy = false; // storing or handing on, the mutex let go of
    std::condition_variable idle;
    QSet<const void *> stored; // the writer's until it ends
    std::thread writer;
};

} // namespace library::audio

#endif // KCADDITIONWRITER_H
