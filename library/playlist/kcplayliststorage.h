#ifndef KCPLAYLISTSTORAGE_H
#define KCPLAYLISTSTORAGE_H

#include "library/db/kcdatabase.h"
#include "sdk/playlist/kiplaylist.h"

#include <QList>
#include <QSharedPointer>
#include <QString>

namespace playlist
{

// The steps with which playlists and items are written, each inside the
// calling thread's current write transaction of db. They throw
// kdb::KexDbException; callers catch it around the whole transaction.
class KcPlaylistStorage
{
public:
    // Number of ids in one deletion statement.
    static constexpr int eraseBatch = 100;

    // Updates the playlist when its id is set, else inserts it (giving it
    // its id). False, writing nothing, for a playlist of a foreign class.
    static bool persistPlaylist(kdb::KcDatabase &db,
                                const QSharedPointer<sdk::playlist::KiPlaylist> &playlist);
    // The same for an item; its track is not saved.
    static bool persistItem(kdb::KcDatabase &db, const QSharedPointer<sdk::playlist::KiPlaylistItem> &item);
    // Deletes the item rows with these ids (unstored ones, id 0, skipped) in
    // statements of at most eraseBatch ids.
    static void eraseItems(kdb::KcDatabase &db, const QList<quint32> &ids);
    // The ids of the items.
    static QList<quint32> idsOf(const QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> &items);
};

} // namespace playlist

#endif // KCPLAYLISTSTORAGE_H
