// KcPlaylistManager: the storage of playlists and items, the reports of
// failed and recovered writes, and the loading of every playlist.
#include "library/playlist/kcplaylistmanager.h"

#include "library/playlist/kcplaylist.h"
#include "library/playlist/kcplaylistitem.h"
#include "library/playlist/kcplaylistmanagershared.h"
#include "library/playlist/kcplayliststorage.h"
#include "library/playlist/kcplaylisttraits.h"
#include "sdk/playlist/keplaylisttype.h"

#include <QMetaMethod>

#include <utility>

namespace playlist
{

ulong KcPlaylistManager::sourceOf(const Playlist &playlist)
{
    return playlist ? ulong(playlist->id()) : NoPlaylist;
}

void KcPlaylistManager::saveFailedFor(const Playlist &playlist, kdb::KeDbCause cause)
{
    // A damaged file is told once for all its refusals, by whoever holds the
    // database (KcDatabase::setDamageObserver).
    if (cause == kdb::KeDbCause::Damaged) {
        if (playlist)
            dropUnstored(playlist);
        return;
    }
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

namespace
{

// Runs step in one read transaction on db; false without a database or on a
// database error, which is logged under the operation's name.
template <class Step>
bool readInTransaction(const QSharedPointer<kdb::KcDatabase> &db, const char *operation, Step step)
{
    if (!db)
        return false;
    try {
        kdb::KcTransaction transaction(db, kdb::KcTransaction::Mode::Read);
        step();
        transaction.commit();
        return true;
    } catch (const kdb::KexDbException &error) {
        error.warn(operation);
        return false;
    }
}

} // namespace

int KcPlaylistManager::loadPlaylists()
{
    announceAppends();
    m_playlists.clear();
    playlistItems.clear();
    totals.clear();
    int count = 0;
    const QMetaMethod itemSlot = itemChangedSlot();
    QList<QSharedPointer<KcPlaylist>> temporaries;
    // Read first and written apart: a write waits for the verdict of the
    // file's check (KcDatabase::holdWritesUntil), a reading need not.
    const bool read = readInTransaction(database, "KcPlaylistManager::loadPlaylists", [&] {
        kdb::KcQueryResult<KcPlaylist> result = database->query<KcPlaylist>();
        while (const QSharedPointer<KcPlaylist> loaded = result.next()) {
            if (loaded->temporary()) {
                temporaries.append(loaded);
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
    });
    // The temporary playlists of the last run go, with their items.
    if (read && !temporaries.isEmpty())
        kdb::inTransaction(database, "KcPlaylistManager::loadPlaylists", [&] {
            for (const QSharedPointer<KcPlaylist> &temporary : std::as_const(temporaries)) {
                QList<quint32> ids;
                for (uint id : temporary->itemIds())
                    ids.append(id);
                KcPlaylistStorage::eraseItems(*database, ids);
                database->erase<KcPlaylist>(temporary->id());
            }
            return true;
        });
    if (database && database->isDamaged()) {
        m_playlists.clear();
        playlistItems.clear();
        totals.clear();
        return -1;
    }
    // Reading a large playlist mapped most of the database file and filled
    // the connection's page cache: neither is needed until the next write.
    if (database)
        database->releaseIdleConnections();
    // The active and selected playlists are always ones that exist: a
    // temporary playlist that was one of them is gone now.
    if (!m_playlists.contains(activePlaylistId)) {
        activePlaylistId = m_playlists.isEmpty() ? NoPlaylist : m_playlists.firstKey();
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

} // namespace playlist
