#include "library/playlist/kcplaylistmanager.h"

#include "library/audio/kcaudiolibrary.h"
#include "library/playlist/kcplaylist.h"
#include "library/playlist/kcplaylistfile.h"
#include "library/playlist/kcplaylistitem.h"
#include "library/playlist/kcplayliststorage.h"
#include "library/playlist/kcplaylisttraits.h"
#include "library/playlist/playlisttemplate.h"
#include "sdk/playlist/keplaylisttype.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QHash>
#include <QMetaMethod>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace playlist
{

namespace
{

KcPlaylistManager *self = nullptr;

const ulong none = ulong(-1);
// The name of the playlist the player makes when there is none.
const char *const FirstPlaylistName = QT_TRANSLATE_NOOP("playlist::KcPlaylistManager", "Default");

qsizetype firstIndex(const QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> &list,
                     const sdk::playlist::KiPlaylistItem *item)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].data() == item)
            return i;
    }
    return -1;
}

} // namespace

QSharedPointer<kdb::KcDatabase> KcPlaylistManager::database;

KcPlaylistManager *KcPlaylistManager::instance(QObject *parent)
{
    if (!self)
        self = new KcPlaylistManager(parent);
    return self;
}

KcPlaylistManager::KcPlaylistManager(QObject *parent) : QObject(parent), playOrder(this)
{
    appendTimer.setSingleShot(true);
    connect(&appendTimer, &QTimer::timeout, this, [this] {
        announceAppends();
        updateToolTips();
    });
    toolTipTimer.setSingleShot(true);
    connect(&toolTipTimer, &QTimer::timeout, this, &KcPlaylistManager::updateToolTips);
    qRegisterMetaType<Qt::HANDLE>("Qt::HANDLE");
    qRegisterMetaType<QList<sdk::playlist::KiPlaylistItem *>>("QList<KiPlaylistItem*>");
    qRegisterMetaType<sdk::library::audio::KdAudioTracks>("sdk::library::audio::KdAudioTracks");
    using library::audio::KcAudioLibrary;
    using library::audio::KcSaveFailures;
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
                if (const Playlist target = m_playlists.value(jobPlaylist(threadId)))
                    saveFailedFor(target, cause);
            });
    connect(library->saveFailures(), &KcSaveFailures::jobSaveRecovered, this, [this](Qt::HANDLE threadId) {
        if (const Playlist target = m_playlists.value(jobPlaylist(threadId)))
            saveSucceeded(sourceOf(target));
    });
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
    if (!stopAllJobs(QDeadlineTimer(KcPlaylistSaves::stopWaitMs)))
        qWarning("KcPlaylistManager: a save did not stop within %d ms", KcPlaylistSaves::stopWaitMs);
    for (auto it = playlistItems.begin(); it != playlistItems.end(); ++it) {
        it->clear();
        Q_EMIT playlistDataChanged(it.key());
    }
    playlistItems.clear();
    totals.clear();
    m_playlists.clear();
    if (self == this)
        self = nullptr;
}

bool KcPlaylistManager::stopAllJobs(QDeadlineTimer deadline)
{
    for (const Qt::HANDLE handle : playlistJobs.stopAll()) {
        if (!saves.owns(handle))
            library::audio::KcAudioLibrary::instance()->stopThread(static_cast<QThread *>(handle));
    }
    return saves.stopAll(deadline);
}

void KcPlaylistManager::setDatabase(QSharedPointer<kdb::KcDatabase> db)
{
    database = std::move(db);
}

QSharedPointer<sdk::library::audio::KiAudioTrack> KcPlaylistManager::currentAudioTrack() const
{
    if (!m_currentItem)
        return {};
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
    return storedName == QLatin1String(FirstPlaylistName) ? tr(FirstPlaylistName) : storedName;
}

QSharedPointer<sdk::playlist::KiPlaylist> KcPlaylistManager::playlist(ulong id) const
{
    return m_playlists.value(id);
}

QList<KcPlaylistManager::Item> KcPlaylistManager::items(ulong playlistId) const
{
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
    for (int index : indexes)
        result.append(index >= 0 && index < found->size() ? found->at(index) : Item());
    return result;
}

int KcPlaylistManager::indexOf(ulong playlistId, Item item) const
{
    const auto found = playlistItems.constFind(playlistId);
    return found == playlistItems.cend() || !item ? -1 : int(firstIndex(*found, item.data()));
}

int KcPlaylistManager::playlistLength(ulong playlistId) const
{
    return totals.of(playlistId, playlistItems.value(playlistId)).length;
}

qint64 KcPlaylistManager::playlistFileSize(ulong playlistId) const
{
    return totals.of(playlistId, playlistItems.value(playlistId)).fileSize;
}

bool KcPlaylistManager::knows(ulong playlistId) const
{
    return m_playlists.contains(playlistId) && playlistItems.contains(playlistId);
}

// Playlists --------------------------------------------------------------

ulong KcPlaylistManager::createPlaylist(QString name, int type, bool temporary)
{
    const auto created = QSharedPointer<KcPlaylist>::create();
    created->setName(name);
    created->setType(type);
    created->setTemporary(temporary);
    if (!savePlaylist(created))
        return none;
    const ulong id = created->id();
    m_playlists.insert(id, created);
    playlistItems.insert(id, {});
    totals.drop(id);
    if (activePlaylistId == none) {
        activePlaylistId = id;
        m_currentIndex = -1;
    }
    selectedPlaylistId = id;
    Q_EMIT playlistsChanged(playlists());
    Q_EMIT selectedPlaylistChanged(id);
    return id;
}

ulong KcPlaylistManager::createPlaylist(QString name, int type)
{
    return createPlaylist(name, type, false);
}

ulong KcPlaylistManager::createAudioPlaylist(QString name, bool temporary)
{
    return createPlaylist(name, PlaylistTypeAudio, temporary);
}

ulong KcPlaylistManager::createAudioPlaylist(QString name)
{
    return createAudioPlaylist(name, false);
}

ulong KcPlaylistManager::createFilesystemPlaylist(QString name, bool temporary)
{
    return createPlaylist(name, PlaylistTypeFilesystem, temporary);
}

ulong KcPlaylistManager::createFilesystemPlaylist(QString name)
{
    return createFilesystemPlaylist(name, false);
}

bool KcPlaylistManager::removePlaylist(ulong id)
{
    if (!knows(id))
        return false;
    announceAppends();
    stopPlaylistThreads(id);
    const QList<Item> removed = playlistItems.value(id);
    if (!write("KcPlaylistManager::removePlaylist", m_playlists.value(id), [&] {
            discardPending(id, removed);
            KcPlaylistStorage::eraseItems(*database, KcPlaylistStorage::idsOf(removed));
            database->erase<KcPlaylist>(quint32(id));
            return true;
        }))
        return false;

    const QList<ulong> ids = m_playlists.keys();
    const qsizetype at = ids.indexOf(id);
    const ulong neighbour = at > 0 ? ids[at - 1] : (at + 1 < ids.size() ? ids[at + 1] : id);
    const bool last = neighbour == id;
    if (activePlaylistId == id) {
        // With no playlist left, "Default" below becomes the active one.
        activePlaylistId = last ? none : neighbour;
        m_currentIndex = -1;
        if (!last)
            Q_EMIT activePlaylistChanged(neighbour);
    }
    if (selectedPlaylistId == id) {
        selectedPlaylistId = last ? none : neighbour;
        if (!last)
            Q_EMIT selectedPlaylistChanged(neighbour);
    }
    playlistItems.remove(id);
    totals.drop(id);
    m_playlists.remove(id);
    playOrder.history().clear(id);
    Q_EMIT playlistsChanged(playlists());
    if (m_playlists.isEmpty()) {
        const ulong created =
            createPlaylist(QString::fromLatin1(FirstPlaylistName), PlaylistTypeAudio, false);
        if (created != none && created == activePlaylistId)
            Q_EMIT activePlaylistChanged(created);
    }
    Q_EMIT playlistRemoved(id);
    return true;
}

bool KcPlaylistManager::renamePlaylist(ulong id, QString name)
{
    const QSharedPointer<sdk::playlist::KiPlaylist> renamed = m_playlists.value(id);
    if (!renamed || name.isEmpty())
        return false;
    renamed->setName(name);
    if (!savePlaylist(renamed))
        return false;
    Q_EMIT playlistsChanged(playlists());
    return true;
}

bool KcPlaylistManager::setActivePlaylist(ulong id)
{
    if (!m_playlists.contains(id))
        return false;
    activePlaylistId = id;
    Q_EMIT activePlaylistChanged(id);
    return true;
}

bool KcPlaylistManager::setSelectedPlaylist(ulong id)
{
    if (!m_playlists.contains(id))
        return false;
    selectedPlaylistId = id;
    Q_EMIT selectedPlaylistChanged(id);
    return true;
}

ulong KcPlaylistManager::nextSelectedPlaylist()
{
    const QList<ulong> ids = m_playlists.keys();
    if (ids.isEmpty())
        return none;
    const qsizetype at = ids.indexOf(selectedPlaylistId);
    if (at < 0)
        return ids.first();
    return at + 1 < ids.size() ? ids[at + 1] : ids[at];
}

ulong KcPlaylistManager::previousSelectedPlaylist()
{
    const QList<ulong> ids = m_playlists.keys();
    if (ids.isEmpty())
        return none;
    const qsizetype at = ids.indexOf(selectedPlaylistId);
    if (at < 0)
        return ids.first();
    return at > 0 ? ids[at - 1] : ids[at];
}

// Items -------------------------------------------------------------------

bool KcPlaylistManager::addStation(ulong playlistId, QString name, QString url)
{
    if (!playlistItems.contains(playlistId) || !m_playlists.contains(playlistId) || !QUrl(url).isValid())
        return false;
    const QSharedPointer<sdk::library::audio::KiAudioTrack> track =
        library::audio::KcAudioLibrary::instance()->createStreamTrack(name, url);
    if (!track)
        return false;
    const auto station = QSharedPointer<KcPlaylistItem>::create();
    // The title, bit rate and sample rate a playing station learns reach
    // the views as a loaded item's changes do.
    station->setEntityWhenNeeded(track, this, itemChangedSlot());
    if (!savePlaylistItem(station))
        return false;
    const QSharedPointer<sdk::playlist::KiPlaylist> target = m_playlists.value(playlistId);
    target->addItem(station);
    if (!savePlaylist(target))
        return false;
    playlistItems[playlistId].append(station);
    totals.drop(playlistId);
    Q_EMIT playlistDataChanged(playlistId);
    scheduleToolTips();
    return true;
}

bool KcPlaylistManager::removeItems(ulong playlistId, QList<int> indexes)
{
    if (!knows(playlistId))
        return false;
    announceAppends();
    QList<Item> &list = playlistItems[playlistId];
    // A view's selection names a row once per column: each row counts once.
    QList<int> rows;
    QSet<int> seen;
    QList<Item> removed;
    for (int index : indexes) {
        if (index < 0 || index >= list.size())
            return false;
        if (seen.contains(index))
            continue;
        seen.insert(index);
        rows.append(index);
        removed.append(list.at(index));
    }
    const QSharedPointer<sdk::playlist::KiPlaylist> target = m_playlists.value(playlistId);
    const bool stored = write("KcPlaylistManager::removeItems", target, [&] {
        discardPending(playlistId, removed);
        KcPlaylistStorage::eraseItems(*database, KcPlaylistStorage::idsOf(removed));
        for (const Item &entry : removed) {
            list.removeAt(firstIndex(list, entry.data()));
            playOrder.history().remove(playlistId, entry);
        }
        totals.drop(playlistId);
        target->removeItems(removed);
        return KcPlaylistStorage::persistPlaylist(*database, target);
    });
    if (!stored)
        return false;
    if (playlistId == activePlaylistId) {
        for (int index : std::as_const(rows)) {
            if (m_currentIndex >= index)
                --m_currentIndex;
        }
    }
    Q_EMIT playlistDataChanged(playlistId);
    scheduleToolTips();
    return true;
}

bool KcPlaylistManager::removeItem(ulong playlistId, int index)
{
    return removeItems(playlistId, {index});
}

bool KcPlaylistManager::clearPlaylist(ulong playlistId)
{
    if (!knows(playlistId))
        return false;
    announceAppends();
    stopPlaylistThreads(playlistId);
    QList<Item> &list = playlistItems[playlistId];
    const QSharedPointer<sdk::playlist::KiPlaylist> target = m_playlists.value(playlistId);
    const bool stored = write("KcPlaylistManager::clearPlaylist", target, [&] {
        discardPending(playlistId, list);
        KcPlaylistStorage::eraseItems(*database, KcPlaylistStorage::idsOf(list));
        target->clearItems();
        KcPlaylistStorage::persistPlaylist(*database, target);
        list.clear();
        totals.drop(playlistId);
        return true;
    });
    if (!stored)
        return false;
    if (playlistId == activePlaylistId)
        m_currentIndex = -1;
    playOrder.history().clear(playlistId);
    Q_EMIT playlistDataChanged(playlistId);
    scheduleToolTips();
    return true;
}

bool KcPlaylistManager::moveItems(ulong playlistId, QList<Item> moved, int toIndex)
{
    if (!knows(playlistId))
        return false;
    announceAppends();
    QList<Item> &list = playlistItems[playlistId];
    // Each moved item leaves at its first occurrence, all in one pass, and
    // the run goes in at once: long lists and many items stay linear.
    QHash<const sdk::playlist::KiPlaylistItem *, int> leaving;
    for (const Item &entry : moved)
        ++leaving[entry.data()];
    list.removeIf([&leaving](const Item &entry) {
        const auto found = leaving.find(entry.data());
        if (found == leaving.end() || *found == 0)
            return false;
        --*found;
        return true;
    });
    const qsizetype at = qBound(qsizetype(0), qsizetype(toIndex), list.size());
    list = list.first(at) + moved + list.sliced(at);
    Q_EMIT playlistDataChanged(playlistId);
    scheduleToolTips();
    // The stored list follows the whole run-time order, items still waiting
    // for their save included: they are written in place once stored.
    const QSharedPointer<sdk::playlist::KiPlaylist> target = m_playlists.value(playlistId);
    return write("KcPlaylistManager::moveItems", target, [&] {
        target->clearItems();
        target->insertItems(list, 0);
        return KcPlaylistStorage::persistPlaylist(*database, target);
    });
}

bool KcPlaylistManager::setCurrentIndex(int index)
{
    const int old = m_currentIndex;
    m_currentIndex = index;
    const Item current = item(activePlaylistId, index);
    if (current) {
        playOrder.history().add(activePlaylistId, current);
        m_currentItem = current;
        Q_EMIT currentItemChanged(old, index);
        updateToolTips();
        return true;
    }
    m_currentIndex = -1;
    m_currentItem.reset();
    Q_EMIT currentItemChanged(old, -1);
    updateToolTips();
    return false;
}

bool KcPlaylistManager::setCurrentItem(Item entry)
{
    if (activePlaylistId == 0 || !entry)
        return false;
    const int at = indexOf(activePlaylistId, entry);
    return at >= 0 && setCurrentIndex(at);
}

void KcPlaylistManager::shareEditedTrack(QSharedPointer<sdk::library::audio::KiAudioTrack> track)
{
    if (!track || track->id() == 0)
        return;
    const auto shared = track.dynamicCast<sdk::library::KiLibraryEntity>();
    for (auto list = playlistItems.cbegin(); list != playlistItems.cend(); ++list) {
        bool holds = false;
        for (const Item &entry : list.value()) {
            const auto *own = static_cast<const KcPlaylistItem *>(entry.data());
            const QSharedPointer<const library::audio::KcAudioTrack> held = own->track();
            if (!held || held->id() != track->id())
                continue;
            holds = true;
            if (held.data() != track.data())
                entry->setEntity(shared);
        }
        if (holds) {
            totals.drop(list.key());
            Q_EMIT playlistTracksChanged(list.key());
        }
    }
}

QMetaMethod KcPlaylistManager::itemChangedSlot() const
{
    return metaObject()->method(metaObject()->indexOfSlot("slotItemChanged()"));
}

void KcPlaylistManager::slotItemChanged()
{
    const auto *changed = qobject_cast<sdk::playlist::KiPlaylistItem *>(sender());
    if (!changed)
        return;
    // Which lists hold the item is not known here: every total goes.
    totals.clear();
    const qsizetype selected = firstIndex(playlistItems.value(selectedPlaylistId), changed);
    if (selected >= 0)
        Q_EMIT signalItemsChanged({int(selected)});
    const QList<Item> active = playlistItems.value(activePlaylistId);
    if (m_currentIndex >= 0 && m_currentIndex < active.size() && active[m_currentIndex].data() == changed)
        Q_EMIT currentItemDataChanged();
}

// Storage -----------------------------------------------------------------

template <class Step>
bool KcPlaylistManager::write(const char *operation, const Playlist &playlist, Step step)
{
    if (!database)
        return false;
    // A new playlist gets its id inside the write: its failure is known by
    // the id it had.
    const ulong source = sourceOf(playlist);
    try {
        kdb::KcTransaction transaction(database);
        const bool result = step();
        transaction.commit();
        saveSucceeded(source);
        return result;
    } catch (const kdb::KexDbException &error) {
        error.warn(operation);
        saveFailedFor(playlist, error.cause());
        return false;
    }
}

ulong KcPlaylistManager::sourceOf(const Playlist &playlist)
{
    return playlist ? ulong(playlist->id()) : ulong(-1);
}

void KcPlaylistManager::saveFailedFor(const Playlist &playlist, kdb::KeDbCause cause)
{
    const ulong source = sourceOf(playlist);
    if (failing.contains(source))
        return;
    failing.insert(source);
    const QString reason = kdb::describe(cause);
    Q_EMIT saveFailed(
        source, playlist ? tr("The playlist \"%1\" could not be saved: %2").arg(playlist->name(), reason)
                         : tr("The playlists could not be saved: %1").arg(reason));
}

void KcPlaylistManager::saveSucceeded(ulong source)
{
    if (failing.remove(source))
        Q_EMIT saveRecovered(source);
}

bool KcPlaylistManager::persistPlaylist(QSharedPointer<sdk::playlist::KiPlaylist> target)
{
    return KcPlaylistStorage::persistPlaylist(*database, target);
}

bool KcPlaylistManager::persistItem(QSharedPointer<sdk::playlist::KiPlaylistItem> entry)
{
    return KcPlaylistStorage::persistItem(*database, entry);
}

bool KcPlaylistManager::savePlaylist(QSharedPointer<sdk::playlist::KiPlaylist> target)
{
    return write("KcPlaylistManager::savePlaylist", target, [&] { return persistPlaylist(target); });
}

bool KcPlaylistManager::savePlaylistItem(Item entry)
{
    return write("KcPlaylistManager::savePlaylistItem", nullptr, [&] { return persistItem(entry); });
}

bool KcPlaylistManager::savePlaylistItem(Item entry, QSharedPointer<sdk::playlist::KiPlaylist> target)
{
    // A new item the playlist already holds (waiting for this save) is
    // stored where it stands.
    const QSharedPointer<KcPlaylist> own = qSharedPointerObjectCast<KcPlaylist>(target);
    return write("KcPlaylistManager::savePlaylistItem", target, [&] {
        persistItem(entry);
        if (!own || !own->holdsUnsaved(entry))
            target->addItem(entry);
        return persistPlaylist(target);
    });
}

int KcPlaylistManager::loadPlaylists()
{
    announceAppends();
    m_playlists.clear();
    playlistItems.clear();
    totals.clear();
    int count = 0;
    const QMetaMethod itemSlot = itemChangedSlot();
    kdb::inTransaction(database, "KcPlaylistManager::loadPlaylists", [&] {
        kdb::KcQueryResult<KcPlaylist> result = database->query<KcPlaylist>();
        while (const QSharedPointer<KcPlaylist> loaded = result.next()) {
            if (loaded->temporary()) {
                QList<quint32> ids;
                for (uint id : loaded->itemIds())
                    ids.append(id);
                KcPlaylistStorage::eraseItems(*database, ids);
                database->erase<KcPlaylist>(loaded->id());
                continue;
            }
            QList<Item> list = loaded->items();
            // Every item is a new KcPlaylistItem with a track of its own: its
            // relay and its connection to slotItemChanged() wait until they
            // can matter.
            for (const Item &entry : std::as_const(list))
                static_cast<KcPlaylistItem *>(entry.data())->connectWhenNeeded(this, itemSlot);
            m_playlists.insert(loaded->id(), loaded);
            playlistItems.insert(loaded->id(), std::move(list));
            ++count;
        }
        return true;
    });
    // Reading a large playlist mapped most of the database file and filled
    // the connection's page cache: neither is needed until the next write.
    if (database)
        database->releaseIdleConnections();
    // The active and selected playlists are always ones that exist: a
    // temporary playlist that was one of them is gone now.
    if (!m_playlists.contains(activePlaylistId)) {
        activePlaylistId = m_playlists.isEmpty() ? none : m_playlists.firstKey();
        m_currentIndex = -1;
    }
    if (!m_playlists.contains(selectedPlaylistId))
        selectedPlaylistId = activePlaylistId;
    Q_EMIT playlistsChanged(playlists());
    if (count == 0) {
        createPlaylist(QString::fromLatin1(FirstPlaylistName), PlaylistTypeAudio, false);
        return 1;
    }
    return count;
}

// Jobs --------------------------------------------------------------------

bool KcPlaylistManager::addFile(ulong playlistId, QString file)
{
    const QSharedPointer<sdk::playlist::KiPlaylist> target = m_playlists.value(playlistId);
    if (!target)
        return false;
    if (KcPlaylistFile::isPlaylistFile(file))
        return addFiles(playlistId, {file});
    if (target->type() == PlaylistTypeAudio || target->type() == PlaylistTypeFilesystem)
        playlistJobs.queueAddition(
            playlistId, [file] { return library::audio::KcAudioLibrary::instance()->addFile(file); });
    return true;
}

bool KcPlaylistManager::addFiles(ulong playlistId, QStringList files)
{
    const QSharedPointer<sdk::playlist::KiPlaylist> target = m_playlists.value(playlistId);
    if (!target)
        return false;
    if (target->type() == PlaylistTypeAudio) {
        const QStringList local = withPlaylistEntries(playlistId, files);
        playlistJobs.queueAddition(
            playlistId, [local] { return library::audio::KcAudioLibrary::instance()->addFiles(local); });
    }
    return true;
}

QStringList KcPlaylistManager::withPlaylistEntries(ulong playlistId, const QStringList &files)
{
    QStringList local;
    for (const QString &file : files) {
        if (!KcPlaylistFile::isPlaylistFile(file)) {
            local << file;
            continue;
        }
        const QList<KcPlaylistFile::Entry> entries = KcPlaylistFile::read(file);
        if (entries.isEmpty())
            qWarning().noquote() << "KcPlaylistManager::addFiles: no entry read from" << file;
        for (const KcPlaylistFile::Entry &entry : entries) {
            // A listed station counts as an added item, as a listed file
            // does: an Open plays the first one that arrives.
            if (entry.stream && addStation(playlistId, entry.title, entry.location))
                Q_EMIT playlistItemAdded(playlistId, playlistItems.value(playlistId).constLast());
            else if (!entry.stream)
                local << entry.location;
        }
    }
    return local;
}

bool KcPlaylistManager::addDirs(ulong playlistId, QStringList dirs, bool recursive)
{
    const QSharedPointer<sdk::playlist::KiPlaylist> target = m_playlists.value(playlistId);
    if (!target)
        return false;
    if (target->type() == PlaylistTypeAudio)
        playlistJobs.queueAddition(playlistId, [dirs, recursive] {
            return library::audio::KcAudioLibrary::instance()->addDirs(dirs, recursive);
        });
    return true;
}

void KcPlaylistManager::onNewAudioTracksAvailable(sdk::library::audio::KdAudioTracks tracks,
                                                  Qt::HANDLE threadId)
{
    // A job stopped or never recorded here adds nothing anywhere.
    const ulong id = playlistJobs.playlistOf(threadId);
    if (tracks.isEmpty() || !id || !playlistItems.contains(id))
        return;
    QList<Item> &list = playlistItems[id];
    QList<Item> created;
    const QMetaMethod itemSlot = itemChangedSlot();
    for (const QSharedPointer<sdk::library::audio::KiAudioTrack> &track : std::as_const(tracks)) {
        const auto added = QSharedPointer<KcPlaylistItem>::create();
        added->setEntityWhenNeeded(track, this, itemSlot);
        list.append(added);
        created.append(added);
        Q_EMIT playlistItemAdded(id, added);
    }
    playlistJobs.addPending(threadId, created);
    // The playlist's stored list takes the new items at once, in the order
    // shown; they are written only once their save worker has stored them,
    // so concurrent additions keep the order the user saw.
    if (const QSharedPointer<sdk::playlist::KiPlaylist> target = m_playlists.value(id))
        target->addItems(created);
    totals.add(id, created);
    grownPlaylists.insert(id);
    if (!appendTimer.isActive()) {
        // A view lays out its whole list again for each announcement: a
        // long list is announced less often, so that its passes keep to a
        // small share of the GUI thread.
        appendTimer.start(int(std::clamp<qsizetype>(list.size() / 200, 100, 500)));
    }
}

void KcPlaylistManager::announceAppends()
{
    const QSet<ulong> grown = std::exchange(grownPlaylists, {});
    for (ulong id : grown)
        Q_EMIT playlistDataChanged(id);
}

void KcPlaylistManager::onTracksAdditionFinished(Qt::HANDLE threadId)
{
    playlistJobs.additionRead(threadId);
    Q_EMIT tracksAdditionFinished(jobPlaylist(threadId), threadId);
}

void KcPlaylistManager::onTracksSaveStarted(Qt::HANDLE additionThreadId, Qt::HANDLE threadId)
{
    // The addition's items wait under its job, which the save joins.
    playlistJobs.follow(additionThreadId, threadId, false);
}

void KcPlaylistManager::onTracksSaveFinished(Qt::HANDLE threadId)
{
    const ulong id = jobPlaylist(threadId);
    Q_EMIT tracksSaveFinished(id, threadId);
    const std::optional<QList<Item>> saved = playlistJobs.takePending(threadId);
    const QSharedPointer<sdk::playlist::KiPlaylist> target = m_playlists.value(id);
    if (!saved || !target || !database)
        return;
    const Qt::HANDLE worker = saves.start(database, *saved, target);
    playlistJobs.follow(threadId, worker, false);
}

void KcPlaylistManager::onTracksUpdateStarted(Qt::HANDLE additionThreadId, Qt::HANDLE threadId)
{
    playlistJobs.follow(additionThreadId, threadId, true);
}

void KcPlaylistManager::onTracksUpdateFinished(Qt::HANDLE threadId)
{
    // The job changed tracks of new items, whose relays wait until needed.
    // It follows the addition's last batch: the lists are complete, and
    // their room for more goes before a model takes them.
    if (const ulong id = jobPlaylist(threadId)) {
        announceAppends();
        if (const auto list = playlistItems.find(id); list != playlistItems.end())
            list->squeeze();
        if (const auto own = qSharedPointerObjectCast<KcPlaylist>(m_playlists.value(id)))
            own->squeeze();
        totals.drop(id);
        Q_EMIT playlistTracksChanged(id);
        if (id == activePlaylistId)
            Q_EMIT currentItemDataChanged();
    }
    finishJob(threadId);
}

void KcPlaylistManager::onProgress(int totalFiles, int processedFiles, QString comment, Qt::HANDLE threadId)
{
    Q_EMIT progress(jobPlaylist(threadId), totalFiles, processedFiles, comment, threadId);
}

void KcPlaylistManager::onItemsSaveFinished(Qt::HANDLE threadId)
{
    Q_EMIT itemsSaveFinished(jobPlaylist(threadId), threadId);
    finishJob(threadId);
}

void KcPlaylistManager::onEndOfProcessing(Qt::HANDLE threadId)
{
    const bool known = playlistJobs.knows(threadId);
    playlistJobs.additionRead(threadId);
    // The end of an addition that brought nothing may have removed its
    // playlist, and the playlist's jobs with it (an Open that found
    // nothing): nothing is left to finish.
    if (known && !playlistJobs.knows(threadId))
        return;
    finishJob(threadId);
}

void KcPlaylistManager::finishJob(Qt::HANDLE handle)
{
    if (!playlistJobs.knows(handle)) {
        qWarning() << "Wrong handle" << handle;
        return;
    }
    const ulong id = playlistJobs.playlistOf(handle);
    if (playlistJobs.finish(handle))
        stopPlaylistThreads(id);
}

void KcPlaylistManager::stopPlaylistThreads(ulong playlistId)
{
    for (const Qt::HANDLE handle : playlistJobs.stop(playlistId))
        stopThread(handle);
}

void KcPlaylistManager::stopThread(Qt::HANDLE handle)
{
    if (saves.owns(handle))
        saves.stop(handle);
    else
        library::audio::KcAudioLibrary::instance()->stopThread(static_cast<QThread *>(handle));
}

void KcPlaylistManager::discardPending(ulong playlistId, const QList<Item> &removed)
{
    // A stopped worker may still be ending: it is known by its playlist.
    saves.discard(m_playlists.value(playlistId), removed);
    QSet<const sdk::playlist::KiPlaylistItem *> gone;
    for (const Item &entry : removed)
        gone.insert(entry.data());
    playlistJobs.discardPending(gone);
}

// Play order --------------------------------------------------------------

KcPlaylistManager::Item KcPlaylistManager::nextItem(bool commit, const QList<Item> &tried)
{
    return step(KcPlayOrder::Direction::Next, commit, tried);
}

KcPlaylistManager::Item KcPlaylistManager::previousItem(bool commit)
{
    return step(KcPlayOrder::Direction::Previous, commit);
}

KcPlaylistManager::Item KcPlaylistManager::step(KcPlayOrder::Direction direction, bool commit,
                                                const QList<Item> &tried)
{
    const auto found = playlistItems.constFind(activePlaylistId);
    if (activePlaylistId == none || found == playlistItems.cend())
        return {};
    return playOrder.step(direction, activePlaylistId, *found, m_currentIndex, commit, tried);
}

void KcPlaylistManager::setPlaybackMode(KePlaybackMode mode)
{
    playOrder.setMode(mode, m_playlists.keys());
    updateToolTips();
}

bool KcPlaylistManager::enqueueItem(int index)
{
    const auto found = playlistItems.constFind(activePlaylistId);
    if (activePlaylistId == 0 || found == playlistItems.cend() || !KcPlayOrder::enqueue(*found, index))
        return false;
    updateToolTips();
    return true;
}

QString KcPlaylistManager::toolTipText(const Item &entry)
{
    if (!entry)
        return QString();
    QString text = QStringLiteral("\n\"") + entry->title();
    const auto track = readableTrack(entry);
    if (track && track->artist())
        text += QStringLiteral(" - ") + track->artist()->name();
    return text + QLatin1Char('"');
}

void KcPlaylistManager::scheduleToolTips()
{
    toolTipTimer.start(0);
}

void KcPlaylistManager::updateToolTips()
{
    const Item previous = previousItem(false);
    const Item next = nextItem(false);
    Q_EMIT signalPreviousToolTipChanged(tr("Previous track") + toolTipText(previous));
    Q_EMIT signalNextToolTipChanged(tr("Next track") + toolTipText(next));
}

} // namespace playlist
