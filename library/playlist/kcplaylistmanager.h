#ifndef KCPLAYLISTMANAGER_H
#define KCPLAYLISTMANAGER_H

#include "common/kchandovertarget.h"
#include "library/db/kcdatabase.h"
#include "library/playlist/kcplaylistfilereader.h"
#include "library/playlist/kcplaylistjobs.h"
#include "library/playlist/kcplaylistsaves.h"
#include "library/playlist/kcplaylisttotals.h"
#include "library/playlist/kcplayorder.h"
#include "library/playlist/keplaybackmode.h"
#include "sdk/library/audio/kdaudiotracks.h"
#include "sdk/playlist/kiplaylist.h"

#include <QDeadlineTimer>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QSharedPointer>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <memory>

namespace playlist
{

// Every playlist of the player and their items while the program runs: the
// active playlist (which playback walks) and the selected one (which the
// playlist window shows), the current item, the play order, the storage of
// playlists and items, and the library jobs that add tracks to a playlist.
// Its work is split by concern over kcplaylistmanager*.cpp: the instance
// and the lookups (kcplaylistmanager.cpp), creating, renaming and removing
// playlists and the active and selected ones (kcplaylistmanagerplaylists),
// item edits and the current item (kcplaylistmanageritems), storage and the
// reports of failed writes (kcplaylistmanagerstorage), additions and the
// library's jobs (kcplaylistmanagerjobs), the playlist files among an
// addition (kcplaylistmanagerlists), the play order
// (kcplaylistmanagerplayorder) and the tooltip texts
// (kcplaylistmanagertooltips); kcplaylistmanagershared.h holds what they
// share.
//
// Threads: everything runs on the GUI thread except the save workers, which
// store new items on their own threads (KcPlaylistManagerWorker), and the
// reading of playlist files, on the file-system pool, which hands their
// entries back whole in a queued call (dropped once the manager is gone).
// Library and worker signals arrive queued. The manager stops a playlist's jobs
// before it clears or removes it, and every job before it is destroyed.
//
// Database errors turn an operation's result into false (NoPlaylist for
// createPlaylist); what was changed in memory before the error stays.
// Playlist ids are database ids; sdk::playlist::NoPlaylist (all bits set)
// means none.
class KcPlaylistManager : public QObject
{
    Q_OBJECT
public:
    // The manager of the program, created with parent on the first call.
    static KcPlaylistManager *instance(QObject *parent = nullptr);
    // A manager of its own (tests and the instance above): connects the
    // library service's job signals.
    explicit KcPlaylistManager(QObject *parent = nullptr);
    // Stops every job and waits for it (a save worker at most
    // KcPlaylistSaves::stopWaitMs), then empties the lists.
    ~KcPlaylistManager() override;

    // The database of every playlist; set once before loadPlaylists().
    static void setDatabase(QSharedPointer<kdb::KcDatabase> database);

    ulong activePlaylist() const { return activePlaylistId; }
    ulong selectedPlaylist() const { return selectedPlaylistId; }
    int currentIndex() const { return m_currentIndex; }
    QSharedPointer<sdk::playlist::KiPlaylistItem> currentItem() const { return m_currentItem; }
    QSharedPointer<sdk::library::audio::KiAudioTrack> currentAudioTrack() const;
    // Whether any playlist has an addition chain running.
    bool isProcessing() const;
    // Job handle -> playlist id of every recorded library job and save worker
    // until the playlist's chains have ended or the job's worker is deleted.
    const QMap<Qt::HANDLE, ulong> &jobs() const { return playlistJobs.handles(); }
    // The names as shown (shownName), by id.
    QMap<ulong, QString> playlists() const;
    // The name a playlist is shown by: its stored name, except the one the
    // player gives its first playlist, which is stored untranslated so that
    // every language reads it, and is shown in the current language.
    static QString shownName(const QString &storedName);
    // The playlist with id, or null.
    QSharedPointer<sdk::playlist::KiPlaylist> playlist(ulong id) const;

    QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> items(ulong playlistId) const;
    int itemCount(ulong playlistId) const;
    // Null for id 0 or an index outside the list.
    QSharedPointer<sdk::playlist::KiPlaylistItem> item(ulong playlistId, int index) const;
    QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> itemsAt(ulong playlistId, QList<int> indexes) const;
    int indexOf(ulong playlistId, QSharedPointer<sdk::playlist::KiPlaylistItem> item) const;
    // Sum of the lengths (seconds) of the items with a track.
    int playlistLength(ulong playlistId) const;
    // Sum of the file sizes of the items with a track, each read as unsigned 32-bit.
    qint64 playlistFileSize(ulong playlistId) const;

    // Start a library job for the playlist. False only for an unknown id; a
    // playlist of a type that takes no such addition is left alone (true).
    // An .m3u, .m3u8 or .pls file among the files adds its entries in its
    // place: the lists are read on the file-system pool, and once they are
    // (from the event loop) their streams become stations and their files
    // go through the job. A stream's address among the files
    // (KcStreamAddress: http, https, ftp) is added as a station at once.
    // Additions to one playlist read their files one after another, so the
    // items of each request follow those of the request before it; a
    // request waiting for its turn already counts as processing.
    bool addFile(ulong playlistId, QString file);
    bool addFiles(ulong playlistId, QStringList files);
    bool addDirs(ulong playlistId, QStringList dirs, bool recursive);
    bool addStation(ulong playlistId, QString name, QString url);
    // False for an unknown id or an index outside the list (nothing removed).
    // The list shared with the playlist and the views is edited in place:
    // itemsAboutToBeRemoved lets the views let go of it first, and
    // playlistDataChanged follows, whether the removal was stored or not.
    bool removeItems(ulong playlistId, QList<int> indexes);
    bool removeItem(ulong playlistId, int index);
    bool clearPlaylist(ulong playlistId);
    bool moveItems(ulong playlistId, QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> items, int toIndex);
    bool setCurrentIndex(int index);
    bool setCurrentItem(QSharedPointer<sdk::playlist::KiPlaylistItem> item);
    // After an edit of a stored track: every item of every playlist that
    // holds another copy of it takes this one, and each playlist holding the
    // track is announced with playlistTracksChanged, so every view of the
    // track shows the edit. GUI thread.
    void shareEditedTrack(QSharedPointer<sdk::library::audio::KiAudioTrack> track);
    // Stops every job recorded for the playlist and waits for them (blocks,
    // a save worker at most KcPlaylistSaves::stopWaitMs).
    void stopPlaylistThreads(ulong playlistId);
    // Stops every job and waits for the save workers until deadline; false
    // when one is still running then (it is left to end on its own, and
    // the process must not outlive it).
    bool stopAllJobs(QDeadlineTimer deadline);
    // At quit, once stopAllJobs answered true: the items of lasting
    // playlists whose tracks the library stored but whose own save had not
    // come (their addition or its save was stopped) are stored where they
    // stand, in one write per playlist, so that the next start shows what
    // was shown of stored tracks. A library job that did not stop holds the
    // database's writer at most for the batch it is writing (it reads files
    // outside its transactions). With saveWorkersStopped false nothing is
    // written. Each playlist that keeps less than it showed is named in a
    // warning with the count of rows lost. GUI thread.
    void keepShownItems(bool saveWorkersStopped);

    // The item to play after / before the current one; commit false looks
    // ahead without changing the history, the queue or the shuffle draw.
    // The next item passes over those among tried (KcPlayOrder::step).
    QSharedPointer<sdk::playlist::KiPlaylistItem>
    nextItem(bool commit, const QSet<QSharedPointer<sdk::playlist::KiPlaylistItem>> &tried = {});
    QSharedPointer<sdk::playlist::KiPlaylistItem> previousItem(bool commit);
    // Sets the play mode (a value outside the enumeration acts as
    // sequential) and empties every playlist's history.
    void setPlaybackMode(KePlaybackMode mode);
    bool enqueueItem(int index);
    void updateToolTips();

    // Reads every playlist and its items, dropping the temporary ones;
    // answers the count, or 1 when "Default" had to be created. -1 when the
    // database answered that its file is damaged: then no playlist is kept
    // or made and nothing is written (the caller rebuilds the file and
    // loads again).
    int loadPlaylists();
    bool persistPlaylist(QSharedPointer<sdk::playlist::KiPlaylist> playlist);
    bool persistItem(QSharedPointer<sdk::playlist::KiPlaylistItem> item);

Q_SIGNALS:
    void tracksAdditionFinished(ulong playlistId, Qt::HANDLE threadId);
    void tracksSaveFinished(ulong playlistId, Qt::HANDLE threadId);
    void tracksUpdateFinished(ulong playlistId, Qt::HANDLE threadId);
    void itemsSaveFinished(ulong playlistId, Qt::HANDLE threadId);
    void progress(ulong playlistId, int totalFiles, int precessedFiles, QString comment, Qt::HANDLE threadId);
    void signalItemsChanged(QSet<int> items);
    void currentItemChanged(int previousItem, int currentItem);
    void currentItemDataChanged();
    // The items of playlist id changed. The items an addition appends are
    // announced together when appendTimer runs out, or sooner: before items
    // are removed or moved, a playlist cleared or removed, or the playlists
    // loaded, and when the library's update of the new tracks ends.
    void playlistDataChanged(ulong id);
    // The items at rows (ascending, each once) of playlist id are about to
    // be taken out of its list, which is then edited in place: who shares
    // the list lets go of it now and takes it again on the
    // playlistDataChanged that follows, which finds the rows taken out, or
    // none when the removal could not be stored. Nothing in between asks
    // the manager for the list.
    void itemsAboutToBeRemoved(ulong id, QList<int> rows);
    // A library job of playlist id changed tracks of its items: any row may
    // show other values now.
    void playlistTracksChanged(ulong id);
    void playlistItemAdded(ulong id, QSharedPointer<sdk::playlist::KiPlaylistItem> item);
    void activePlaylistChanged(ulong id);
    void selectedPlaylistChanged(ulong id);
    void playlistsChanged(QMap<ulong, QString> playlists);
    void signalPreviousToolTipChanged(QString);
    void signalNextToolTipChanged(QString);
    void playlistRemoved(ulong id);
    // An addition to playlist id was queued (addFile, addFiles, addDirs;
    // emitted inside the call), and it has read its files: arrived tells
    // whether any of its tracks became items. Every queued addition ends
    // once; one whose playlist was cleared or removed first ends from the
    // event loop.
    void additionQueued(ulong id, playlist::KcJobId job);
    void additionEnded(ulong id, playlist::KcJobId job, bool arrived);
    // A write of a playlist or its items failed: message says which
    // playlist and why, for the user, once per playlist until its
    // saveRecovered(). playlistId is the playlist's id when the write began
    // (0 for one not stored yet, NoPlaylist for a write of no one playlist). Items
    // waiting for a save that failed for the disk are tried again until
    // they are stored. A damaged file is not reported here (the database's
    // damage observer tells it once): the rows it could not store are taken
    // out, a rename it refused taken back.
    void saveFailed(ulong playlistId, QString message);
    // A write of that playlist committed after its saveFailed.
    void saveRecovered(ulong playlistId);
    // A playlist file added to playlistId by the addition job was refused
    // whole (too large), or entries of it (or of the lists it lists) were
    // left out: message says which list, how many and why, for the user;
    // once per list added, when the list has been read (from the event
    // loop), before the addition's end. Not told when the playlist's jobs
    // were stopped first.
    void playlistFileNotice(ulong playlistId, playlist::KcJobId job, QString message);
    // The playlist files added by the addition job did not answer within
    // KcFileSystemPool::WakeAnswerTime (their disk or network share does not
    // answer) and were passed over: count of them, first the first; the
    // addition goes on with its other files. Before the addition's end.
    void playlistFilesUnanswered(ulong playlistId, playlist::KcJobId job, int count, QString first);
    // Paths of the addition job did not answer and were told so (its
    // playlist files, or files and folders the library passed over);
    // before the addition's end.
    void additionUnanswered(ulong playlistId, playlist::KcJobId job);

public Q_SLOTS:
    ulong createPlaylist(QString name, int type, bool temporary);
    ulong createPlaylist(QString name, int type);
    ulong createAudioPlaylist(QString name, bool temporary);
    ulong createAudioPlaylist(QString name);
    ulong createFilesystemPlaylist(QString name, bool temporary);
    ulong createFilesystemPlaylist(QString name);
    bool removePlaylist(ulong id);
    bool renamePlaylist(ulong id, QString name);
    bool setActivePlaylist(ulong id);
    bool setSelectedPlaylist(ulong id);
    ulong nextSelectedPlaylist();
    ulong previousSelectedPlaylist();
    bool savePlaylist(QSharedPointer<sdk::playlist::KiPlaylist> playlist);
    bool savePlaylistItem(QSharedPointer<sdk::playlist::KiPlaylistItem> playlistItem);
    bool savePlaylistItem(QSharedPointer<sdk::playlist::KiPlaylistItem> playlistItem,
                          QSharedPointer<sdk::playlist::KiPlaylist> playlist);

private Q_SLOTS:
    void onNewAudioTracksAvailable(sdk::library::audio::KdAudioTracks tracks, Qt::HANDLE threadId);
    void onTracksAdditionFinished(Qt::HANDLE threadId);
    void onTracksSaveStarted(Qt::HANDLE additionThreadId, Qt::HANDLE threadId);
    void onTracksSaveFinished(Qt::HANDLE threadId);
    void onTracksUpdateStarted(Qt::HANDLE additionThreadId, Qt::HANDLE threadId);
    void onTracksUpdateFinished(Qt::HANDLE threadId);
    void onProgress(int totalFiles, int processedFiles, QString comment, Qt::HANDLE threadId);
    void onItemsSaveFinished(Qt::HANDLE threadId);
    void onEndOfProcessing(Qt::HANDLE threadId);
    void slotItemChanged();

private:
    QMetaMethod itemChangedSlot() const;
    using Item = QSharedPointer<sdk::playlist::KiPlaylistItem>;
    using Playlist = QSharedPointer<sdk::playlist::KiPlaylist>;
    // Runs step in a write transaction: true when it committed and step
    // answered true. A failure is logged and reported (saveFailed) for the
    // playlist (null: for no one playlist). Defined in
    // kcplaylistmanagershared.h for the files that write.
    template <class Step> bool write(const char *operation, const Playlist &playlist, Step step);
    // The id by which saveFailed and saveRecovered know playlist's writes.
    static ulong sourceOf(const Playlist &playlist);
    void saveFailedFor(const Playlist &playlist, kdb::KeDbCause cause);
    // The database refuses every write until the next start: the jobs of
    // playlist stop, and its rows whose items were not stored are taken out,
    // so that the list shows what a restart shows.
    void dropUnstored(const Playlist &playlist);
    void saveSucceeded(ulong source);

    bool knows(ulong playlistId) const;
    ulong jobPlaylist(Qt::HANDLE handle) const { return playlistJobs.playlistOf(handle); }
    // A job of a playlist ended: with its last one the playlist's jobs stop.
    void finishJob(Qt::HANDLE handle);
    // Starts a library job that adds files.
    static KcPlaylistJobs::Start addition(const QStringList &files);
    // Reads the playlist files among files on the file-system pool for the
    // addition job, which waits for them (playlistFilesRead).
    void readPlaylistFiles(ulong playlistId, KcJobId job, const QStringList &files);
    // reads holds what was read of each of files (empty for a file that is
    // no playlist file); takes each list's files out of its entries,
    // leaving its streams, and answers files with each list replaced by its
    // files and those of the lists it lists. Any thread.
    static QStringList withListedFiles(const QStringList &files, QList<KcPlaylistFileReader::Result> &reads);
    // Tells what each list left out, adds its streams as stations, and
    // lets the addition job start with local.
    void playlistFilesRead(ulong playlistId, KcJobId job, const QStringList &files,
                           const QList<KcPlaylistFileReader::Result> &reads, const QStringList &local);
    // The playlist files among files have not answered in time: they are
    // told and passed over, and the addition job starts with the others.
    void playlistFilesSilent(ulong playlistId, KcJobId job, const QStringList &files);
    // Emits playlistFileNotice for what read of file left out, if anything.
    void tellLeftOut(ulong playlistId, KcJobId job, const QString &file,
                     const KcPlaylistFileReader::Result &read);
    void stopThread(Qt::HANDLE handle);
    // Closes what the save workers and pending jobs would still do with items
    // being removed; called inside the removing write transaction.
    void discardPending(ulong playlistId, const QList<Item> &removed);
    Item step(KcPlayOrder::Direction direction, bool commit, const QSet<Item> &tried = {});
    static QString toolTipText(const Item &item);
    // Emits playlistDataChanged for the playlists grown since the last
    // announcement; called before any other change of a list, so that
    // listeners see the appended items on their own.
    void announceAppends();

    ulong activePlaylistId = sdk::playlist::NoPlaylist;
    ulong selectedPlaylistId = sdk::playlist::NoPlaylist;
    int m_currentIndex = -1;
    Item m_currentItem;
    QMap<ulong, QSharedPointer<sdk::playlist::KiPlaylist>> m_playlists;
    QMap<ulong, QList<Item>> playlistItems;
    mutable KcPlaylistTotals totals;
    KcPlaylistSaves saves;
    KcPlaylistJobs playlistJobs;
    KcPlayOrder playOrder;
    // Announces the playlists that an addition's reports made longer, and
    // refreshes the tooltips, once for a run of reports: the first report
    // that finds it idle starts it for a millisecond per 200 items of its
    // playlist, at least 100 ms and at most 500 ms, and the reports that
    // come meanwhile wait for it. Each report is one file, and a listener's
    // work may follow the whole list.
    QTimer appendTimer;
    QSet<ulong> grownPlaylists;
    // Refreshes the tooltips once control returns to the event loop: they
    // take several passes over the active list, which an edit of one row of
    // a long list must not wait for, and a run of edits needs only one.
    QTimer toolTipTimer;
    void scheduleToolTips();

    // The playlists (sourceOf) whose saveFailed was emitted and no write of
    // which has committed since.
    QSet<ulong> failing;

    // Where the reading of playlist files hands its result; gone as soon as
    // the manager starts to go.
    std::unique_ptr<KcHandOverTarget> listsRead = std::make_unique<KcHandOverTarget>();
    // The additions whose playlist files are being read and have not
    // answered nor been passed over.
    QList<KcJobId> listsAwaited;

    static QSharedPointer<kdb::KcDatabase> database;
};

} // namespace playlist

#endif // KCPLAYLISTMANAGER_H
