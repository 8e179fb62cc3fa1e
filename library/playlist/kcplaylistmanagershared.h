#ifndef KCPLAYLISTMANAGERSHARED_H
#define KCPLAYLISTMANAGERSHARED_H

// What the kcplaylistmanager*.cpp files share: the name of the first
// playlist, an item's place in a list and the write
// transaction of every change that is stored; not for other users.

#include "library/playlist/kcplaylistmanager.h"

#include <QList>
#include <QSharedPointer>

namespace playlist
{

using sdk::playlist::NoPlaylist;

// The name of the playlist the player makes when there is none.
const char *const FirstPlaylistName = QT_TRANSLATE_NOOP("playlist::KcPlaylistManager", "Default");

// The index of the first entry of list that is item, -1 when none is.
inline qsizetype firstIndex(const QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> &list,
                            const sdk::playlist::KiPlaylistItem *item)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].data() == item)
            return i;
    }
    return -1;
}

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

} // namespace playlist

#endif // KCPLAYLISTMANAGERSHARED_H
