// KcPlaylistManager: creating, renaming and removing playlists, and the
// active and selected ones.
#include "library/playlist/kcplaylistmanager.h"

#include "library/playlist/kcplaylist.h"
#include "library/playlist/kcplaylistmanagershared.h"
#include "library/playlist/kcplayliststorage.h"
#include "library/playlist/kcplaylisttraits.h"
#include "sdk/playlist/keplaylisttype.h"

namespace playlist
{

// Creates, renames and removes playlists and tracks which is active and which is selected.
// Creation and removal write to the database first; the maps, both roles and the signals follow
// only once that write has succeeded. Every create variant ends in this overload, which selects
// the new playlist but makes it active only when none was. Removal hands either role to a
// neighbour and makes a fresh playlist when none remains.
ulong KcPlaylistManager::createPlaylist(QString name, int type, bool temporary)
{
    const auto created = QSharedPointer<KcPlaylist>::create();
    created->setName(name);
    created->setType(type);
    created->setTemporary(temporary);
    if (!savePlaylist(created))
        return NoPlaylist;
    const ulong id = created->id();
    m_playlists.insert(id, created);
    playlistItems.insert(id, {});
    totals.drop(id);
    if (activePlaylistId == NoPlaylist) {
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
    // A copy of the list, so the ids to erase can be collected inside the write while the map
    // entry stays in place.
    const QList<Item> removed = playlistItems.value(id);
    // When this write fails, the playlist stays in both maps and keeps its roles.
    if (!write("KcPlaylistManager::removePlaylist", m_playlists.value(id), [&] {
            discardPending(id, removed);
            KcPlaylistStorage::eraseItems(*database, KcPlaylistStorage::idsOf(removed));
            database->erase<KcPlaylist>(quint32(id));
            return true;
        }))
        return false;

    const QList<ulong> ids = m_playlists.keys();
    const qsizetype at = ids.indexOf(id);
    // The playlist before it in key order, else the one after, else id itself, meaning none is
    // left. With ids 3, 5 and 8, removing 5 gives 3 and removing 3 gives 5. This needs id to be
    // still in the map.
    const ulong neighbour = at > 0 ? ids[at - 1] : (at + 1 < ids.size() ? ids[at + 1] : id);
    const bool last = neighbour == id;
    if (activePlaylistId == id) {
        // With no playlist left, "Default" below becomes the active one.
        activePlaylistId = last ? NoPlaylist : neighbour;
        // The old index counted within the removed playlist's items and means nothing in the
        // neighbour's.
        m_currentIndex = -1;
        if (!last)
            Q_EMIT activePlaylistChanged(neighbour);
    }
    if (selectedPlaylistId == id) {
        selectedPlaylistId = last ? NoPlaylist : neighbour;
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
        // createPlaylist() takes over the active role without emitting activePlaylistChanged, so
        // the change is told here; a failed creation leaves no playlist and tells nothing.
        if (created != NoPlaylist && created == activePlaylistId)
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
    const QString stored = renamed->name();
    // The new name is set before saving because the save stores the playlist object itself; the
    // old one is kept for the damaged case.
    renamed->setName(name);
    if (!savePlaylist(renamed)) {
        // A failing disk leaves the new name to the next save that works; a
        // damaged file takes none until the next start: the tab shows the
        // stored name again.
        if (database && database->isDamaged()) {
            renamed->setName(stored);
            Q_EMIT playlistsChanged(playlists());
        }
        return false;
    }
    Q_EMIT playlistsChanged(playlists());
    return true;
}

// An unknown id changes nothing. The id is stored before the signal, so a slot that asks for it
// finds the new one.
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

// Only works out the id and selects nothing. It stops at the end instead of wrapping: with ids 3,
// 5 and 8, 5 gives 8 and 8 gives 8. A selected id not in the map gives the first.
ulong KcPlaylistManager::nextSelectedPlaylist()
{
    const QList<ulong> ids = m_playlists.keys();
    if (ids.isEmpty())
        return NoPlaylist;
    const qsizetype at = ids.indexOf(selectedPlaylistId);
    if (at < 0)
        return ids.first();
    return at + 1 < ids.size() ? ids[at + 1] : ids[at];
}

// Mirrors nextSelectedPlaylist(): the first playlist gives itself.
ulong KcPlaylistManager::previousSelectedPlaylist()
{
    const QList<ulong> ids = m_playlists.keys();
    if (ids.isEmpty())
        return NoPlaylist;
    const qsizetype at = ids.indexOf(selectedPlaylistId);
    if (at < 0)
        return ids.first();
    return at > 0 ? ids[at - 1] : ids[at];
}

} // namespace playlist
