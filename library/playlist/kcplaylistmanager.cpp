// KcPlaylistManager: the instance, its construction and end, the database,
// and the lookups of playlists and items.
#include "library/playlist/kcplaylistmanager.h"

#include "library/audio/kcaudiolibrary.h"
#include "library/audio/kcskippedfiles.h"
#include "library/kclibrarylog.h"
#include "library/playlist/kcplaylistmanagershared.h"

#include <QDeadlineTimer>

#include <utility>

namespace playlist
{

namespace
{

// Set by instance() alone; a manager constructed directly does not register itself here.
KcPlaylistManager *self = nullptr;

} // namespace

// Shared by all managers and null until setDatabase() is called.
QSharedPointer<kdb::KcDatabase> KcPlaylistManager::database;

KcPlaylistManager *KcPlaylistManager::instance(QObject *parent)
{
    // The parent counts just for the call that creates the manager and is ignored afterwards.
    // There is no lock, so calls belong on one thread. Once the instance is destroyed, the next
    // call creates a new one.
    if (!self)
        self = new KcPlaylistManager(parent);
    return self;
}

KcPlaylistManager::KcPlaylistManager(QObject *parent) : QObject(parent), playOrder(this)
{
    // One timeout covers a whole run of reports: the grown playlists are announced first, then the
    // tooltips are refreshed from the longer lists.
    appendTimer.setSingleShot(true);
    connect(&appendTimer, &QTimer::timeout, this, [this] {
        announceAppends();
        updateToolTips();
    });
    toolTipTimer.setSingleShot(true);
    connect(&toolTipTimer, &QTimer::timeout, this, &KcPlaylistManager::updateToolTips);
    // Queued connections copy their arguments through Qt's meta-type system, so these types have
    // to be registered before library signals carry them across threads.
    qRegisterMetaType<Qt::HANDLE>("Qt::HANDLE");
    qRegisterMetaType<QList<sdk::playlist::KiPlaylistItem *>>("QList<KiPlaylistItem*>");
    qRegisterMetaType<sdk::library::audio::KdAudioTracks>("sdk::library::audio::KdAudioTracks");
    using library::audio::KcAudioLibrary;
    using library::audio::KcSaveFailures;
    using library::audio::KcSkippedFiles;
    KcAudioLibrary *library = KcAudioLibrary::instance();
    connect(library, &KcAudioLibrary::newTracksAvailable, this,
            &KcPlaylistManager::onNewAudioTracksAvailable);
    connect(library, &KcAudioLibrary::progress, this, &KcPlaylistManager::onProgress);
    connect(library, &KcAudioLibrary::additionFinished, this, &KcPlaylistManager::onTracksAdditionFinished);
    connect(library, &KcAudioLibrary::saveStarted, this, &KcPlaylistManager::onTracksSaveStarted);
    connect(library, &KcAudioLibrary::saveFinished, this, &KcPlaylistManager::onTracksSaveFinished);
    connect(library, &KcAudioLibrary::updateStarted, this, &KcPlaylistManager::onTracksUpdateStarted);
    connect(library, &KcAudioLibrary::updateTagsFinished, this, &KcPlaylistManager::onTracksUpdateFinished);
    connect(library, &KcAudioLibrary::updateCoversFinished, this, &KcPlaylistManager::onTracksUpdateFinished);
    connect(library, &KcAudioLibrary::signalEndOfProcessing, this, &KcPlaylistManager::onEndOfProcessing);
    // The tracks of an addition wait for the disk as its items do.
    connect(library->saveFailures(), &KcSaveFailures::jobSaveFailed, this,
            [this](kdb::KeDbCause cause, Qt::HANDLE threadId) {
                // A handle that is no longer recorded gives playlist 0. When the lookup finds no
                // playlist the pointer is null, and the failure is not reported for any.
                if (const Playlist target = m_playlists.value(jobPlaylist(threadId)))
                    saveFailedFor(target, cause);
            });
    connect(library->saveFailures(), &KcSaveFailures::jobSaveRecovered, this, [this](Qt::HANDLE threadId) {
        // Recovery is matched to the earlier failure by the sourceOf() id, so both must derive it
        // from the same playlist.
        if (const Playlist target = m_playlists.value(jobPlaylist(threadId)))
            saveSucceeded(sourceOf(target));
    });
    // What an addition passed over as silent was told: its end tells no more.
    connect(library->skippedFiles(), &KcSkippedFiles::filesUnanswered, this,
            [this](int, const QString &, Qt::HANDLE threadId) {
                // Without this check a handle already forgotten would be announced as playlist 0
                // and job None.
                if (playlistJobs.knows(threadId))
                    Q_EMIT additionUnanswered(playlistJobs.playlistOf(threadId),
                                              playlistJobs.jobOf(threadId));
            });
    // Signals are forwarded to signals, so listeners of the manager hear of an addition while
    // queueAddition() is still running.
    connect(&playlistJobs, &KcPlaylistJobs::additionQueued, this, &KcPlaylistManager::additionQueued);
    connect(&playlistJobs, &KcPlaylistJobs::additionEnded, this, &KcPlaylistManager::additionEnded);
    connect(&saves, &KcPlaylistSaves::progress, this, &KcPlaylistManager::onProgress);
    connect(&saves, &KcPlaylistSaves::saveFinished, this, &KcPlaylistManager::onItemsSaveFinished);
    connect(&saves, &KcPlaylistSaves::saveFailed, this, &KcPlaylistManager::saveFailedFor);
    connect(&saves, &KcPlaylistSaves::saveRecovered, this,
            [this](const Playlist &playlist) { saveSucceeded(sourceOf(playlist)); });
}

KcPlaylistManager::~KcPlaylistManager()
{
    // A list still being read hands its entries to no one.
    listsRead.reset();
    // The jobs stop before the lists are emptied, so that their work does not meet lists being
    // torn down. Running out of time is logged and the destruction goes on.
    if (!stopAllJobs(QDeadlineTimer(KcPlaylistSaves::stopWaitMs)))
        qCWarning(lcLibrary, "KcPlaylistManager::~KcPlaylistManager: a save did not stop within %d ms",
                  KcPlaylistSaves::stopWaitMs);
    // Each list is emptied while its key stays in the map, so a listener that asks for the items
    // gets an empty list. The map is being walked during the signal: a listener must not add or
    // remove playlists.
    for (auto it = playlistItems.begin(); it != playlistItems.end(); ++it) {
        it->clear();
        Q_EMIT playlistDataChanged(it.key());
    }
    playlistItems.clear();
    totals.clear();
    m_playlists.clear();
    // A separately constructed manager must not clear the pointer to the shared one when it goes.
    if (self == this)
        self = nullptr;
}

void KcPlaylistManager::setDatabase(QSharedPointer<kdb::KcDatabase> db)
{
    database = std::move(db);
}

QSharedPointer<sdk::library::audio::KiAudioTrack> KcPlaylistManager::currentAudioTrack() const
{
    if (!m_currentItem)
        return {};
    // The cast answers null for an entity that is not an audio track, so callers see the same
    // result as with no current item.
    return qSharedPointerDynamicCast<sdk::library::audio::KiAudioTrack>(m_currentItem->entity());
}

bool KcPlaylistManager::isProcessing() const
{
    return playlistJobs.isProcessing();
}

QMap<ulong, QString> KcPlaylistManager::playlists() const
{
    QMap<ulong, QString> names;
    for (auto it = m_playlists.cbegin(); it != m_playlists.cend(); ++it)
        names.insert(it.key(), shownName(it.value()->name()));
    return names;
}

QString KcPlaylistManager::shownName(const QString &storedName)
{
    // The comparison is with the untranslated text, so a playlist the user gives exactly that name
    // is shown translated too.
    return storedName == QLatin1String(FirstPlaylistName) ? tr(FirstPlaylistName) : storedName;
}

QSharedPointer<sdk::playlist::KiPlaylist> KcPlaylistManager::playlist(ulong id) const
{
    return m_playlists.value(id);
}

QList<KcPlaylistManager::Item> KcPlaylistManager::items(ulong playlistId) const
{
    // The answer shares its data with the stored list. While a caller holds it, the next edit of
    // either one copies the whole list first. An unknown id gives an empty list.
    return playlistItems.value(playlistId);
}

int KcPlaylistManager::itemCount(ulong playlistId) const
{
    const auto found = playlistItems.constFind(playlistId);
    return found == playlistItems.cend() ? 0 : int(found->size());
}

KcPlaylistManager::Item KcPlaylistManager::item(ulong playlistId, int index) const
{
    if (playlistId == 0)
        return {};
    const auto found = playlistItems.constFind(playlistId);
    // With 3 items, indexes 0 to 2 are valid; -1 and 3 give null.
    if (found == playlistItems.cend() || index < 0 || index >= found->size())
        return {};
    return found->at(index);
}

QList<KcPlaylistManager::Item> KcPlaylistManager::itemsAt(ulong playlistId, QList<int> indexes) const
{
    const auto found = playlistItems.constFind(playlistId);
    if (found == playlistItems.cend())
        return {};
    QList<Item> result;
    // Each index keeps its place in the answer: for 5 items, {0, 9, 2} gives the first item, null
    // and the third. Callers pairing results with indexes rely on this. An unknown playlist gives
    // an empty list instead of nulls.
    for (int index : indexes)
        result.append(index >= 0 && index < found->size() ? found->at(index) : Item());
    return result;
}

int KcPlaylistManager::indexOf(ulong playlistId, Item item) const
{
    const auto found = playlistItems.constFind(playlistId);
    // A null item answers -1 without a search. Otherwise the item's address is what is looked for,
    // not its contents.
    return found == playlistItems.cend() || !item ? -1 : int(firstIndex(*found, item.data()));
}

int KcPlaylistManager::playlistLength(ulong playlistId) const
{
    // The totals are asked with the playlist's current list, which is empty for an unknown id.
    // playlistFileSize() reads its sum from the same kind of result.
    return totals.of(playlistId, playlistItems.value(playlistId)).length;
}

qint64 KcPlaylistManager::playlistFileSize(ulong playlistId) const
{
    return totals.of(playlistId, playlistItems.value(playlistId)).fileSize;
}

bool KcPlaylistManager::knows(ulong playlistId) const
{
    // Both maps must hold the id, the playlist object and its list entry. An existing entry with
    // no items still counts as known.
    return m_playlists.contains(playlistId) && playlistItems.contains(playlistId);
}

} // namespace playlist
