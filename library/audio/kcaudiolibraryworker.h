#ifndef KCAUDIOLIBRARYWORKER_H
#define KCAUDIOLIBRARYWORKER_H

#include "common/kchandovertarget.h"
#include "library/audio/kcadditionwriter.h"
#include "library/audio/kcproviderhold.h"
#include "library/audio/kcreportbackpressure.h"
#include "library/audio/kcsharewatch.h"
#include "library/db/kexdbexception.h"
#include "sdk/library/audio/kdaudiotracks.h"
#include "sdk/library/audio/kiaudiotrackproviderplugin.h"

#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QSharedPointer>
#include <QStringList>
#include <QThread>

#include <memory>

namespace library::audio
{

class KcAudioLibrary;
class KcTrackReadAhead;

// The thread of one library job: adds files or folders through the track
// providers, saves tracks in batches, re-reads tags or covers, or saves one
// track. Created parentless on the GUI thread by the library, which connects
// its signals (they arrive queued) and starts it. Every signal carries the
// worker itself as the job's handle.
//
// Threads: the constructors, addTracks() and passStoredTracks() run on the
// GUI thread; run() and the job functions on the worker's thread, but for
// an addition's reading of files (on its read-ahead's threads) and its
// storing and reports (on its writer's thread). A tag or cover job works on
// copies of the tracks made by its constructor and hands the copies it
// filled back to the library on the GUI thread. What else is shared between
// threads:
// - `interruption`: atomic; raised by interrupt() on any thread, looked at
//   by check() on the job's threads and by the library on the GUI thread.
// - `providerHold`: the providers the job holds (KcProviderHold), set and
//   let go by the job's thread; an addition's readers share it, and a
//   reader given up in a read that does not answer keeps it, so the
//   providers are let go once the last of them is out of their code. Its
//   withdrawal request is raised by the plug-in manager when a provider
//   the job holds is to be unloaded, looked at by the job's thread.
// - `ended`: atomic; released by run()'s last step, acquired by joined().
// - `reports`: under `reportMutex`; given by the job's threads, taken by
//   the GUI thread.
// - `reportPressure`: its own lock (KcReportBackPressure); the job's threads
//   wait there before they give out reports, the GUI thread lowers it as it
//   takes them and never waits on it; interrupt() ends its waits.
// - `storedTracks`: under `storedMutex`; set by an addition's thread, taken
//   by the GUI thread for the save job that follows and by that job's thread.
// - `currentReadAhead`: under `readAheadMutex`; set and cleared by the
//   job's thread; interrupt() wakes it under that lock, and the
//   read-ahead's own lock is taken inside it, never the other way round.
// - `currentWriter`: under `writerMutex`, likewise; settleWriting() waits
//   for the writer under that lock, and the writer's thread never takes it.
// A stop request (interrupt()) ends the job at its next step without a
// finished signal (an addition waiting for its read-ahead is woken);
// finishProcessing still reaches the providers. A withdrawal makes the job
// stop reading and end as if done, with what it read so far: the job and
// its chain report as usual. `ended` adds nothing to Qt's own ordering: it
// shows it to the thread checker (see joined()). What a job hands to the GUI
// thread goes whole in calls posted through KcHandOverTarget, with no lock
// the GUI thread takes held while a call is posted.
//
// An addition looks at the files it was given and walks its folders under
// a share watch (KcShareWatch): a folder or file whose disk or network
// share does not answer is passed over and told with the files whose reads
// did not answer. It reads the files of a provider of single files on a few
// threads of its own (KcTrackReadAhead), a bounded number of files ahead,
// and reports them in the list's order; a stop waits for the files those
// threads are reading. It stores the tracks while it reads on, a short
// while's tracks in one transaction (KcAdditionWriter), and reports each
// file once its tracks are stored: the save job that follows writes only
// what the addition could not store. A save job stores its tracks in large
// transactions. What a job has given its writer or sent and the GUI thread
// has not taken is bounded (KcReportBackPressure): when the GUI thread falls
// behind, the job waits for it instead of piling up reports.
//
// The library's tag reader is taken under the library's tag-reader mutex,
// held from setFileName to close. A provider that throws costs the file at
// hand only.
//
// A provider whose meta-object has the class info "coversWithTracks" set to
// "true" sets a file's cover as its album's cover while it creates the
// file's tracks; an addition marks the tracks it made so (KcAudioTrack's
// coverRead), and the addition's cover job does not read them again.
//
// The class is split by concern over kcaudiolibraryworker*.cpp: set-up, run
// and stop; the providers; the walk through folders; the addition's reading
// and storing; the save job; the tag and cover jobs; the hand-over to the
// GUI thread.
class KcAudioLibraryWorker : public QThread
{
    Q_OBJECT
public:
    enum Operation { Add = 0, Save = 1, UpdateTagsPartial = 2, UpdateCovers = 3, UpdateTagsFull = 4 };

    KcAudioLibraryWorker(const QStringList &folders, bool recursive);
    explicit KcAudioLibraryWorker(const QStringList &files);
    KcAudioLibraryWorker(const sdk::library::audio::KdAudioTracks &tracks, int operation);
    // Deleted once finished, on the GUI thread.
    ~KcAudioLibraryWorker() override;

    // Adds tracks to a job not started yet (a tag or cover job copies them
    // here); on the GUI thread, so that a large job's copies can be made a
    // slice at a time.
    void addTracks(const sdk::library::audio::KdAudioTracks &given);

    // Whether the job stores tracks (and gives new entities their ids).
    bool saves() const { return operation == Save || operation == Add; }
    // GUI thread, once the addition has finished: hands the tracks it
    // stored to the save job that follows it, which does not write them
    // again.
    void passStoredTracks(KcAudioLibraryWorker *save);
    // GUI thread: keeps call to run once the reports of the job waiting now
    // are delivered, after those kept before it, and answers true; false
    // (call not kept) when none wait.
    bool afterReports(const std::function<void()> &call);
    // GUI thread, at the quit, after interrupt(): waits until an addition's
    // writer has ended the transaction under way and handed its reports on,
    // or until the deadline; true when nothing is being stored any more.
    // From then on the job stores nothing, whether its thread has ended or
    // not.
    bool settleWriting(QDeadlineTimer deadline);
    // GUI thread, at the quit: the tracks of an addition's reports the GUI
    // thread has not taken, in order; none for other jobs.
    QList<sdk::library::audio::KdAudioTracks> takeLeftTracks();

    // Stop requests made; 0 when none. Never cleared: the library drops the
    // reports of a stopped job still on their way by it, also once the job
    // has seen the request and ended.
    QAtomicInt interruption;

    // Call after wait() returned: takes over what the job wrote (its
    // providers' calls, its tracks). QThread::wait() hands them over through
    // Qt's own lock, which the thread checker does not see; the job's last
    // step releases this flag, which it does see.
    void joined() const { ended.loadAcquire(); }
    // What holds the job back while the GUI thread has not taken its
    // reports; for a look from any thread.
    const KcReportBackPressure &backPressure() const { return reportPressure; }

Q_SIGNALS:
    void newTracksAvailable(QList<QSharedPointer<sdk::library::audio::KiAudioTrack>> tracks,
                            Qt::HANDLE threadId);
    void progress(int totalFiles, int precessedFiles, QString comment, Qt::HANDLE threadId);
    void additionFinished(Qt::HANDLE threadId);
    // Some files of an addition were read and count others named as audio
    // (by a suffix a provider reads) were not (not audio, or damaged);
    // first is the first of those, as it was given. Files of other names
    // (pictures, cue sheets, lists) are no failures. Sent before
    // additionFinished; not when nothing was read.
    void filesSkipped(int count, QString first, Qt::HANDLE threadId);
    // count files of an addition did not answer within the path check's
    // time (KcFileSystemPool::AnswerTime: their disk or network share
    // stopped answering) and were passed over; first is the first of them.
    // Sent before additionFinished.
    void filesUnanswered(int count, QString first, Qt::HANDLE threadId);
    void saveFinished(Qt::HANDLE threadId);
    // The save job's tracks wait for the disk; the job tries again after a
    // growing pause until they are stored or it is stopped.
    void saveFailed(kdb::KeDbCause cause, Qt::HANDLE threadId);
    void saveRecovered(Qt::HANDLE threadId);
    void updateTagsFinished(Qt::HANDLE threadId);
    void updateCoversFinished(Qt::HANDLE threadId);
    void playlistTracksNeedToBeUpdate(QList<QSharedPointer<sdk::library::audio::KiAudioTrack>> tracks,
                                      Qt::HANDLE threadId);

public Q_SLOTS:
    // Requests a stop; any thread.
    void interrupt();

protected:
    void run() override;

private:
    // A track provider of the job with what the job asks of it more than once.
    struct Provider {
        sdk::library::audio::KiAudioTrackProviderPlugin *plugin = nullptr;
        bool container = false;
        bool coversWithTracks = false;
        QString name;
        QStringList suffixes; // the patterns from their third character on
    };

    Qt::HANDLE handle() { return this; }
    void runJob();
    void check();
    bool withdrawn() const { return providerHold && providerHold->withdrawn(); }
    void addJob();
    // Keeps of the files named directly those that are regular files,
    // looked at a folder's run at a time under the share watch.
    void keepRegularFiles();
    void searchFolders(const QStringList &list);
    // The files below the folder at base (ending in a slash) whose path with
    // links resolved is canonical.
    void searchFolder(const QString &base, const QString &canonical);
    // What an addition keeps across its providers' passes over the files.
    struct Reading;
    // Reads the files through each provider in turn, stores their tracks
    // and reports them in the files' order, then what was not read.
    void readFiles();
    // One provider's pass over the files.
    void readWith(const Provider &provider, bool last, Reading &reading);
    // The readers ahead of a provider of single files over the files at
    // reads; none when there are none. A file whose read does not answer is
    // passed over (KcTrackReadAhead::unanswered).
    std::unique_ptr<KcTrackReadAhead> startReadAhead(const Provider &provider,
                                                     const QList<qsizetype> &reads) const;
    // The tracks the provider made of the file at index, path (readAhead
    // when it reads ahead), that the addition keeps.
    sdk::library::audio::KdAudioTracks tracksOf(const Provider &provider, qsizetype index,
                                                const QString &path, bool ahead,
                                                sdk::library::audio::KdAudioTracks readAhead,
                                                Reading &reading);
    // Holds a file's tracks for the last provider, or reports them (after
    // those held) when it is the last.
    void passOn(qsizetype index, sdk::library::audio::KdAudioTracks current, bool last, Reading &reading);
    // Readies tracks made on the job's threads for the library's thread.
    void prepareTracks(const sdk::library::audio::KdAudioTracks &made);
    // Logs the files not read, and reports those named as audio and those
    // that did not answer.
    void reportUnread(const Reading &reading);
    // The indexes of the files a provider of single files reads in one pass
    // of readFiles, in order.
    QList<qsizetype> filesToRead(const Provider &provider, const Reading &reading) const;
    void saveJob();
    // Stores part, trying again while the disk fails it; false when the
    // database refuses it (after two tries).
    bool saveSurely(const sdk::library::audio::KdAudioTracks &part, bool *failing);
    // Sleeps ms in short steps, each a check() for a stop.
    void pause(int ms);
    void updateTagsJob(bool full);
    void updateCoversJob();
    void prepareProviders();
    void finishProviders();
    bool matches(const Provider &provider, const QString &file);
    void completeFromReader(const QSharedPointer<sdk::library::audio::KiAudioTrack> &track);
    void handOver(const sdk::library::audio::KdAudioTracks &tracks);
    // An addition's reports of the files of one transaction (each with the
    // tracks it made, none for a file that made none, and the count of
    // files read so far) or a save job's reports of the tracks of one
    // transaction. Reports wait here for the GUI thread, which takes those
    // that came since its last turn (deliverReports), a bounded number of
    // tracks per turn, and relays them in order as the signals
    // newTracksAvailable and progress: a file costs it no event and no wake
    // of its own. Any thread of the job.
    using Report = KcAdditionWriter::Report;
    void report(QList<Report> some);
    void deliverReports();

    QStringList folders;
    bool recursive = false;
    QStringList files;
    sdk::library::audio::KdAudioTracks tracks;
    int operation = Add;
    // The library's own tracks of a tag or cover job by their copies in `tracks`.
    QHash<const sdk::library::audio::KiAudioTrack *, QSharedPointer<sdk::library::audio::KiAudioTrack>>
        originals;
    // The library that made the job (on the GUI thread, like the constructors).
    KcAudioLibrary *library;
    QList<Provider> providers;
    std::shared_ptr<KcProviderHold> providerHold;
    QSet<QString> visitedFolders; // canonical paths, against link loops during the walk
    // Watches an addition's walk and its look at the files it was given;
    // interrupt() wakes it.
    KcShareWatch shareWatch;
    QAtomicInt ended; // 1 once run() is done
    // Reports not yet taken by the GUI thread; a call to take them is queued
    // whenever the list stops being empty, and again by a call that leaves
    // some.
    QMutex reportMutex;
    QList<Report> reports;
    // The weight of the reports given to an addition's writer or sent and
    // not yet taken by the GUI thread: a thread of an addition or a save job
    // admits reports there (their tracks, one at least each) before it gives
    // them to its writer or sends them.
    KcReportBackPressure reportPressure;
    // GUI thread: what waits for the reports (afterReports).
    QList<std::function<void()>> afterDelivery;
    // Where the job's calls to the GUI thread go; dropped with the worker.
    KcHandOverTarget handOverTarget;
    // An addition's tracks it stored, once it has finished; a save job's
    // tracks that its addition stored.
    QMutex storedMutex;
    QSet<const void *> storedTracks;
    // The read-ahead the addition takes its files from, for interrupt() to
    // wake; set and cleared by the job's thread.
    QMutex readAheadMutex;
    KcTrackReadAhead *currentReadAhead = nullptr;
    // The writer of the addition's reading, for the quit to settle; set and
    // cleared by the job's thread.
    QMutex writerMutex;
    KcAdditionWriter *currentWriter = nullptr;
};

} // namespace library::audio

#endif // KCAUDIOLIBRARYWORKER_H
