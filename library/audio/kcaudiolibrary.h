#ifndef KCAUDIOLIBRARY_H
#define KCAUDIOLIBRARY_H

#include "library/audio/kcentitycache.h"
#include "library/audio/kcsavefailures.h"
#include "library/audio/kcskippedfiles.h"
#include "library/db/kcdatabase.h"
#include "library/kctaglimits.h"
#include "sdk/library/audio/kdaudiotracks.h"
#include "sdk/library/audio/kiaudiotagreader.h"
#include "sdk/library/audio/kiaudiotrackcreator.h"

#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QSharedPointer>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <functional>
#include <optional>

class KiPlugin;

namespace library::audio
{

class KcAudioLibraryWorker;
class KcAudioTrack;
class KcLookupMemo;
class KcTrackWriter;

// The media library service: finds or creates tracks, albums, artists,
// composers, genres and pictures (the track creator of the providers),
// stores them, and runs the long library jobs on worker threads. Its work
// is split by concern over kcaudiolibrary*.cpp: set-up (kcaudiolibrary.cpp),
// storing the entity graph and the save slots (storage), the track creator
// (creator), cache upkeep and the update tick (caches), starting and
// stopping jobs (jobs), and what the jobs report (results).
//
// The chain of work an addition sets off; GUI thread on the left, job
// threads (KcAudioLibraryWorker, each known by its handle) on the right,
// --> a job started, <== a report queued to the GUI thread:
//
//   core's KcAdditionWatch::follow     follows an Open or an addition of
//                                      the core engine to its first item
//   KcPlaylistManager::addFiles/addDirs
//    withPlaylistEntries               playlist files become their entries
//                                      (KcPlaylistFileReader); listed
//                                      stations are added at once
//    KcPlaylistJobs::queueAddition     one reading per playlist at a time
//    addFiles/addDirs  -------------->  addition: scans the folders,
//                                        KcTrackReadAhead reads the files
//                                        through the providers, and
//                                        KcAdditionWriter stores the tracks
//    onNewTracksAvailable  <==========  newTracksAvailable, file by file,
//                                        through KcHandOverTarget
//     KcLiveTracks::resolve            a stored track becomes the object
//                                      the interface shows already
//     KcPlaylistManager::
//      onNewAudioTracksAvailable       items appended and shown
//       KcAdditionWatch::itemAdded     the first item makes a new temporary
//                                      playlist the active one
//    onAdditionFinished  <============  additionFinished
//     saveStarted  ------------------>  save: what the addition could not
//                                        store
//    onSaveFinished  <================  saveFinished
//     KcPlaylistManager::onTracksSaveFinished
//      KcPlaylistSaves  ------------->  KcPlaylistManagerWorker: the items
//     updateStarted  ---------------->  covers (fed a slice per turn)
//    applyCovers  <===================  the pictures read, stored here
//
// A container's tracks (playlistTracksNeedToBeUpdate) get a tag job, whose
// values come back to applyTrackValues. The playlist manager ties every
// handle of the chain to the addition's KcJobId (KcPlaylistJobs::follow);
// the end of the reading is told as KcPlaylistManager::additionEnded (by
// which KcAdditionWatch learns that an addition brought nothing), and the
// chain ends when its last job has finished (signalEndOfProcessing,
// itemsSaveFinished, updateCoversFinished).
//
// Entities that are created and not yet stored are kept in six caches, one
// per kind, so that repeated requests give one object; each timer tick (5 s)
// starts dropping the entries that have been stored since, a slice per turn
// of the event loop, and collects finished jobs.
// The tick after the last job was collected closes the database connections
// the jobs opened and returns freed heap memory to the system.
//
// Locking protocol:
// - `mutex` guards the six caches and is held for moments only: never
//   across a database reading. A find-or-create looks in the cache, reads
//   the database without the lock, then looks again and creates under it
//   (reading again when a cleaning came between), so that concurrent jobs
//   never create two entities for one key. A reader of an addition answers
//   what it was answered before from its own KcLookupMemo, without the
//   lock, and looks the tracks of a run of files up in one reading
//   (lookUpTracks); its tracks are never cached (see below). The GUI
//   thread only tries it (hash changes wait for a later try). No signal is
//   emitted, no plug-in is called and no setter of a connected track runs
//   while it is held.
// - Saves run on the calling thread in a write transaction; the database's
//   writer mutex orders them and the ids they assign.
// - `tagReaderMutex` guards only the tag reader's pointer: a job takes the
//   reader under it and reads the file without it (the reader answers
//   several threads at once), so swapping the reader never waits for a
//   read. A replaced reader is not taken again; a job still reading through
//   it keeps its engine's library loaded, because jobs hold the plug-ins
//   (the provider acquire/release pair) while they read.
// - `workers`, `pendingTracks`, `unstoredTracks` and the job slots belong to
//   the GUI thread.
// - The text decoder and the provider source are set once at start-up,
//   before the first job.
//
// Entities and threads: a job owns the tracks it creates until it reports
// them; the GUI thread owns them afterwards. An addition never takes a
// track from the cache, which another job may be reading or the interface
// showing: its providers read every file into a fresh track, and a file
// found stored is reported as the stored track read from the database,
// which takes what the reading gives it (takeStored). An addition stores
// its tracks before it reports them, of a track stored before only what
// describes the file (Written::FileValues), and finds in its write
// transaction a file another job stored meanwhile, so that no file gets
// two rows; the save job reads them and writes the ids of those the
// addition could not store inside its write transaction. The tag and cover
// jobs read into copies made on the GUI thread and hand the copies back,
// and the GUI thread takes the values read over and stores them. The
// stored tracks an addition reports reach the playlists as the live
// objects of their ids (KcLiveTracks), which take what the reading says of
// the file; the job's own objects stay with its save and cover jobs.
class KcAudioLibrary : public QObject, public sdk::library::audio::KiAudioTrackCreator
{
    Q_OBJECT
    Q_INTERFACES(sdk::library::audio::KiAudioTrackCreator)
public:
    using TextDecoder = std::function<QString(const char *, int)>;
    // stop is the job's request to wind up early: the source raises it when
    // a provider has to go while the job holds it.
    using ProviderAcquire = std::function<QList<KiPlugin *>(QAtomicInt *stop)>;
    using ProviderRelease = std::function<void(QAtomicInt *stop)>;

    // The one library, created on the first call; a later call re-parents it.
    static KcAudioLibrary *instance(QObject *parent = nullptr);
    // The database of every lookup and save; set at start-up.
    static void setDatabase(const QSharedPointer<kdb::KcDatabase> &database);

    // The encoding vote for raw tag text. Without one, raw text is UTF-8.
    void setTextDecoder(const TextDecoder &decoder);
    // Raw 8-bit text of no declared code page through that vote (a null
    // string for none), cut to limit characters (KcTagLimits); any thread.
    QString decode(const char *text, int length, qsizetype limit = library::KcTagLimits::ShortText) const;
    // How jobs reach the loaded track providers (kind 32): acquire answers
    // them and keeps them, the detectors and the sound engine (whose tag
    // reader jobs use) loaded until the matching release. Without a source,
    // jobs find no provider.
    void setTrackProviders(const ProviderAcquire &acquire, const ProviderRelease &release);

    // Creates and stores a radio-station track; null when it cannot be stored.
    QSharedPointer<sdk::library::audio::KiAudioTrack> createStreamTrack(const QString &station,
                                                                        const QString &url);

    QSharedPointer<sdk::library::audio::KiAudioTrack> createTrack(const QString &file, int start) override;
    QSharedPointer<sdk::library::audio::KiAudioAlbum>
    albumFromRawText(QSharedPointer<sdk::library::audio::KiAudioArtist> artist, const char *text,
                     int length) override;
    QSharedPointer<sdk::library::audio::KiAudioAlbum>
    album(QSharedPointer<sdk::library::audio::KiAudioArtist> artist, const QString &title) override;
    QSharedPointer<sdk::library::audio::KiAudioArtist> artistFromRawText(const char *text,
                                                                         int length) override;
    QSharedPointer<sdk::library::audio::KiAudioArtist> artist(const QString &name) override;
    QSharedPointer<sdk::library::audio::KiAudioComposer> composerFromRawText(const char *text,
                                                                             int length) override;
    QSharedPointer<sdk::library::audio::KiAudioComposer> composer(const QString &name) override;
    QSharedPointer<sdk::library::audio::KiAudioGenre> genreFromRawText(const char *text, int length) override;
    QSharedPointer<sdk::library::audio::KiAudioGenre> genre(const QString &name) override;
    QSharedPointer<sdk::library::audio::KiAudioBitmap> bitmapFromPixmap(const QPixmap &pixmap) override;
    QSharedPointer<sdk::library::audio::KiAudioBitmap> bitmap(const QByteArray &data) override;
    void setTrackRawText(QSharedPointer<sdk::library::audio::KiAudioTrack> track, int field, const char *text,
                         int length) override;

    // Jobs (GUI thread). Each answers the job's handle, which every signal
    // of the job carries.
    Qt::HANDLE addFiles(const QStringList &files);
    Qt::HANDLE addFile(const QString &file);
    Qt::HANDLE addDirs(const QStringList &dirs, bool recursive);
    Qt::HANDLE updateTracksTags(const sdk::library::audio::KdAudioTracks &tracks);
    Qt::HANDLE updateTrackTags(QSharedPointer<sdk::library::audio::KiAudioTrack> track);
    // Interrupts a running job, without waiting for its end (a reading may
    // take long); a stopped addition starts no save job (the tracks it stored before the stop stay in the
    // library), and its reports still on their way are dropped. False for a
    // thread the library does not know.
    bool stopThread(QThread *worker);
    // Interrupts every job and waits for all of them, and for the
    // single-track stores asked for; runs when the application is about to
    // quit.
    void stopAllThreads();
    // Interrupts every job and waits for them until deadline; false when one
    // is still running then (it stays interrupted, stopped jobs' reports are
    // dropped as by stopAllThreads()).
    bool stopAllThreads(QDeadlineTimer deadline);
    // At the quit, after stopAllThreads(deadline): waits until the stopped
    // additions store nothing any more (the transaction under way committed
    // or refused), until deadline, then relays the tracks they reported and
    // the GUI thread had not taken yet in newTracksAvailable, as they would
    // have come, so that the playlists keep rows for every track stored.
    // False (and logged) when an addition was still storing at the deadline:
    // what it stores then has no row.
    bool relayLeftTracks(QDeadlineTimer deadline);
    // As the slot saveTrackInThread(track), but answer gets true once the
    // track is stored, false when it was not, as a queued call on the
    // library's thread: the caller takes its change back on screen then
    // (the loss is logged and told as any other).
    void saveTrackInThread(QSharedPointer<sdk::library::audio::KiAudioTrack> track,
                           std::function<void(bool)> answer);

    // The sound engine's tag reader, which jobs ask for technical values;
    // set by the core engine on every engine change, not owned, may be null.
    // Returns at once, also while a job still reads a file through the
    // previous reader; jobs take the new one from their next file on. The
    // previous engine stays loaded until such jobs end, since they hold the
    // plug-ins (setTrackProviders).
    void setTagReader(sdk::library::audio::KiAudioTagReader *reader);
    sdk::library::audio::KiAudioTagReader *tagReader() const;

    // On a reader of an addition (a thread of its own that ends with the
    // reading): looks the stored tracks of these files up at once, so that
    // createTrack() of each on this thread reads nothing (KcLookupMemo).
    void lookUpTracks(const QStringList &files);

    // Announces the tracks that a job, an update or a store in the
    // background lost (owned by the library).
    KcSaveFailures *saveFailures() const { return failures; }
    // Announces the files an addition passed over (owned by the library).
    KcSkippedFiles *skippedFiles() const { return skipped; }
    // What a save writes of a track.
    enum class Written {
        All,
        // What an addition read: the whole row of a new track; of one
        // stored before, only what describes its file, and its album with
        // the cover, so that what the interface saved since the addition
        // looked the track up stays. A new track whose file another job
        // stored meanwhile takes that row's id, and is written so too.
        FileValues,
        // Only the album, with its cover: what a cover job read.
        Covers,
    };
    // saveTracks without the warning: the failure, or none once committed.
    std::optional<kdb::KexDbException> tryToSaveTracks(const sdk::library::audio::KdAudioTracks &tracks,
                                                       Written written = Written::All);
    // Stores copy, a track of the calling thread's own made of one not
    // stored yet, as that track: in the row of its file when another store
    // made one meanwhile, else in a new row. copy has its id afterwards.
    std::optional<kdb::KexDbException> tryToSaveTrackCopy(const QSharedPointer<KcAudioTrack> &copy);
    // On a thread that reads an addition's files (KcLookupMemo): replaces
    // each track a provider made for a file found stored by the stored
    // track, which takes what the reading gives it (KcAudioTrackValues::
    // takeRead). createTrack there hands a provider a fresh track of the
    // thread's own for every file, stored or not.
    void takeStored(sdk::library::audio::KdAudioTracks *made);

Q_SIGNALS:
    void newTracksAvailable(sdk::library::audio::KdAudioTracks tracks, Qt::HANDLE threadId);
    void progress(int totalFiles, int precessedFiles, QString comment, Qt::HANDLE threadId);
    void additionFinished(Qt::HANDLE threadId);
    void saveStarted(Qt::HANDLE additionThreadId, Qt::HANDLE threadId);
    void saveFinished(Qt::HANDLE threadId);
    void updateStarted(Qt::HANDLE additionThreadId, Qt::HANDLE threadId);
    void updateTagsFinished(Qt::HANDLE threadId);
    void updateCoversFinished(Qt::HANDLE threadId);
    void signalEndOfProcessing(Qt::HANDLE threadId);

public Q_SLOTS:
    // The save slots run on the calling thread and answer false on a
    // database error (the transaction rolls back, a warning names the
    // operation and the database's words), without a database, for a null
    // entity or for one of a foreign class. A caller that drops the answer
    // would announce a value as stored that is not: the answer must be used.
    // saveTags is the exception: the tags of a track are stored with it by
    // saveTrack; saveTags stores nothing, in the database or the file, and
    // always answers false.
    bool saveTags(QSharedPointer<sdk::library::audio::KiAudioTrack> track);
    [[nodiscard]] bool saveTrack(QSharedPointer<sdk::library::audio::KiAudioTrack> track);
    [[nodiscard]] bool saveTracks(QList<QSharedPointer<sdk::library::audio::KiAudioTrack>> tracks);
    [[nodiscard]] bool saveAlbum(QSharedPointer<sdk::library::audio::KiAudioAlbum> album);
    [[nodiscard]] bool saveArtist(QSharedPointer<sdk::library::audio::KiAudioArtist> artist);
    [[nodiscard]] bool saveComposer(QSharedPointer<sdk::library::audio::KiAudioComposer> composer);
    [[nodiscard]] bool saveGenre(QSharedPointer<sdk::library::audio::KiAudioGenre> genre);
    [[nodiscard]] bool saveBitmap(QSharedPointer<sdk::library::audio::KiAudioBitmap> bitmap);
    // Stores the track off the calling thread, after the stores asked for
    // before it, trying twice; a store that failed is logged and told
    // (saveFailures()).
    void saveTrackInThread(QSharedPointer<sdk::library::audio::KiAudioTrack> track);

private Q_SLOTS:
    void onNewTracksAvailable(QList<QSharedPointer<sdk::library::audio::KiAudioTrack>> tracks,
                              Qt::HANDLE threadId);
    void onAdditionFinished(Qt::HANDLE threadId);
    void onSaveFinished(Qt::HANDLE threadId);
    void onPlaylistTracksNeedToBeUpdated(QList<QSharedPointer<sdk::library::audio::KiAudioTrack>> tracks,
                                         Qt::HANDLE threadId);
    void onTrackHashChanged(QString oldHash, QString newHash);
    void onUpdateTimerTimeout();
    // Relays of job reports that drop those of stopped jobs.
    void onUpdateTagsFinished(Qt::HANDLE threadId);
    void onUpdateCoversFinished(Qt::HANDLE threadId);
    void onProgress(int totalFiles, int processedFiles, QString comment, Qt::HANDLE threadId);
    // Emits newTracksAvailable with the objects the interface shows for the
    // tracks an addition reported.
    void relayTracks(const sdk::library::audio::KdAudioTracks &tracks, Qt::HANDLE threadId);

private:
    friend class KcAudioLibraryWorker;
    friend class KcProviderHold;

    explicit KcAudioLibrary(QObject *parent);
    // Keeps a job's worker until its thread's end, queued behind its reports,
    // has come in; the update timer deletes it then.
    void adopt(QThread *worker);
    // The thread of a job ended: its worker goes at the next tick, once the
    // job's reports are delivered.
    void onWorkerEnded(QThread *worker);
    // An addition's skipped files, told in order with its reports.
    void onFilesSkipped(int count, const QString &first, Qt::HANDLE threadId);
    // Its files that did not answer, told in order with its reports too.
    void onFilesUnanswered(int count, const QString &first, Qt::HANDLE threadId);
    // A save job's thread ended: one that lost tracks (and sent no
    // saveFinished) ends its chain here.
    void onSaveEnded(QThread *worker);

    // Worker side of the jobs.
    QList<KiPlugin *> acquireTrackProviders(QAtomicInt *stop);
    void releaseTrackProviders(QAtomicInt *stop);
    // GUI thread: what a tag job read into copies goes to the library's
    // tracks by KcAudioTrackValues::takeRead, and they are stored.
    void applyTrackValues(const sdk::library::audio::KdAudioTracks &originals,
                          const sdk::library::audio::KdAudioTracks &copies);
    // GUI thread: the covers a cover job read go to the albums of the
    // library's tracks, and the albums are stored (the tracks' own values
    // are the interface's).
    void applyCovers(const sdk::library::audio::KdAudioTracks &originals,
                     const sdk::library::audio::KdAudioTracks &copies);
    // Stores updated tracks, a second time when the database rolled the
    // first back; a warning and a told loss when that fails too.
    void storeUpdated(const char *operation, const sdk::library::audio::KdAudioTracks &tracks,
                      Written written = Written::All);
    // Hands the outcome of a save of tracks to the save failures.
    void noteSave(bool saved, const std::optional<kdb::KexDbException> &failure);

    // Whether the job was asked to stop: its reports that arrive afterwards
    // are dropped and start nothing. Only for a job of this library whose
    // report is being delivered.
    static bool isStopped(Qt::HANDLE job);
    // A signal of a job that came in while reports the job sent before it
    // still wait (they are delivered a bounded number per turn) is handled
    // after them: true when `again` was kept to run then.
    bool behindReports(QThread *job, const std::function<void()> &again);
    Qt::HANDLE startAddition(KcAudioLibraryWorker *worker);
    Qt::HANDLE startJob(KcAudioLibraryWorker *worker);
    // Hands the added tracks whose covers are still to be read to the cover
    // job a slice per turn of the event loop from `from` on (the job copies
    // what it gets), then starts the job.
    void feedCoverJob(KcAudioLibraryWorker *worker, const sdk::library::audio::KdAudioTracks &added,
                      qsizetype from);
    // Whether a save job is under way: it writes the ids a cleaning reads.
    bool saving() const;
    // Sets the caches aside for a cleaning, unless one is under way, and
    // starts walking them: cleanSlice() drops the stored entities a slice
    // per turn, with the cache lock tried, not waited for.
    void cleanCaches();
    void cleanSlice();
    // GUI thread: the hash changes that came in, if the cache lock is free.
    void applyHashChanges();
    // The related entities a transaction has written so far.
    using Stored = QSet<const void *>;
    // Stores a track's artist, composer, album (with its own artist) and
    // genre, with their pictures, then the track; needs a write transaction.
    // A related entity already in stored (when given) is not written again.
    bool storeTrack(const QSharedPointer<sdk::library::audio::KiAudioTrack> &track, Stored *stored,
                    Written written = Written::All);
    bool storeAlbum(const QSharedPointer<sdk::library::audio::KiAudioAlbum> &album, Stored *stored);
    // Runs step, which writes entity, unless stored holds it; enters it.
    template <class Concrete, class Interface, class Step>
    void storeOnce(const QSharedPointer<Interface> &entity, Stored *stored, Step step);
    template <class Concrete, class Interface> bool store(const QSharedPointer<Interface> &entity);
    template <class Concrete> QSharedPointer<Concrete> find(const QString &key) const;
    // createTrack on a thread that reads an addition's files: fresh, noted
    // for the stored track of the file when there is one.
    QSharedPointer<sdk::library::audio::KiAudioTrack>
    createReadTrack(KcLookupMemo &memo, const QString &location, int start,
                    const QSharedPointer<sdk::library::audio::KiAudioTrack> &fresh);
    // The entity cached under key, else the stored one, else what make()
    // makes (under the cache lock; it caches what it makes). The cache lock
    // is never held while the database is read: the GUI thread takes it for
    // a moment and must not wait for a reading that waits for a writer.
    template <class Concrete, class Interface, class Make>
    QSharedPointer<Interface> lookup(const KcEntityCache<Interface> &cache, const QString &key, Make make);

    static QSharedPointer<kdb::KcDatabase> db;

    QList<QThread *> workers;
    KcTrackWriter *trackWriter = nullptr;
    QSet<QThread *> endedWorkers;
    QMap<Qt::HANDLE, sdk::library::audio::KdAudioTracks> pendingTracks;
    // Of those, the tracks that arrived without an id (not stored by their
    // addition), which become live once their save job has stored them.
    QMap<Qt::HANDLE, sdk::library::audio::KdAudioTracks> unstoredTracks;
    QTimer updateTimer;
    // Jobs ended since the last tick: the next tick without jobs gives their
    // memory back.
    bool memoryDue = false;
    // Single tracks stored since the last tick: their connection closes at
    // the next tick without jobs or stores.
    bool connectionsDue = false;
    // Cleanings of the caches so far; under `mutex`.
    quint64 cleanings = 0;
    // Entries dropped by the walk under way; GUI thread.
    qsizetype droppedInWalk = 0;
    // Hash changes not yet applied to the track cache, in order; GUI thread.
    QList<QPair<QString, QString>> hashChanges;
    bool hashChangesDue = false;
    KcEntityCache<sdk::library::audio::KiAudioGenre> genreCache;
    KcEntityCache<sdk::library::audio::KiAudioBitmap> bitmapCache;
    KcEntityCache<sdk::library::audio::KiAudioArtist> artistCache;
    KcEntityCache<sdk::library::audio::KiAudioComposer> composerCache;
    KcEntityCache<sdk::library::audio::KiAudioAlbum> albumCache;
    KcEntityCache<sdk::library::audio::KiAudioTrack> trackCache;
    // Walks the caches set aside by cleanCaches() a slice per turn.
    QTimer cleaningTimer;
    mutable QMutex mutex;
    mutable QMutex tagReaderMutex;
    KcSaveFailures *failures;
    KcSkippedFiles *skipped;
    sdk::library::audio::KiAudioTagReader *reader = nullptr;
    TextDecoder textDecoder;
    ProviderAcquire providerAcquire;
    ProviderRelease providerRelease;
};

} // namespace library::audio

#endif // KCAUDIOLIBRARY_H
