/*
 * Writes playlists and items through the database's object layer and deletes item rows in batches.
 * Both persist methods cast to the library's own class first and let the id choose between update
 * and insert; idsOf collects ids in the form eraseItems takes.
 */
#include "library/playlist/kcplayliststorage.h"

#include "library/playlist/kcplaylistitemtraits.h"
#include "library/playlist/kcplaylisttraits.h"

namespace playlist
{

bool KcPlaylistStorage::persistPlaylist(kdb::KcDatabase &db,
                                        const QSharedPointer<sdk::playlist::KiPlaylist> &playlist)
{
    // The cast gives null for a null pointer as well as for another class, so both answer false.
    const QSharedPointer<KcPlaylist> own = qSharedPointerObjectCast<KcPlaylist>(playlist);
    if (!own)
        return false;
    if (own->id() != 0)
        db.update(own);
    else
        db.persist(own);
    return true;
}

bool KcPlaylistStorage::persistItem(kdb::KcDatabase &db,
                                    const QSharedPointer<sdk::playlist::KiPlaylistItem> &item)
{
    const QSharedPointer<KcPlaylistItem> own = qSharedPointerObjectCast<KcPlaylistItem>(item);
    if (!own)
        return false;
    if (own->id() != 0)
        db.update(own);
    else
        db.persist(own);
    return true;
}

void KcPlaylistStorage::eraseItems(kdb::KcDatabase &db, const QList<quint32> &ids)
{
    QList<quint32> batch;
    const auto flush = [&] {
        if (!batch.isEmpty())
            db.eraseQuery<KcPlaylistItem>(kdb::KcObjectTraits<KcPlaylistItem>::idIn(batch));
        batch.clear();
    };
    // With 250 nonzero ids this runs statements of 100, 100 and 50; the last flush takes the
    // remainder and does nothing on an empty batch.
    for (quint32 id : ids) {
        if (id == 0)
            continue;
        batch.append(id);
        if (batch.size() == eraseBatch)
            flush();
    }
    flush();
}

QList<quint32> KcPlaylistStorage::idsOf(const QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> &items)
{
    QList<quint32> ids;
    ids.reserve(items.size());
    // Null items are skipped, so the result can be shorter than items; an id of 0 is passed on.
    for (const auto &item : items)
        if (item)
            ids.append(item->id());
    return ids;
}

} // namespace playlist
