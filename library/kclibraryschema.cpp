#include "library/kclibraryschema.h"

#include "library/audio/kcaudiotracktraits.h"
#include "library/playlist/kcplaylistitemtraits.h"
#include "library/playlist/kcplaylisttraits.h"

namespace library
{

namespace
{

using playlist::KcPlaylist;
using playlist::KcPlaylistItem;
using namespace library::audio;

// The definition and drop of a class described by its KcTable.
template <class T> kdb::KcSchemaCatalog::Entry tableOf()
{
    return {{kdb::KcObjectTraits<T>::dropSql}, {kdb::KcObjectTraits<T>::createSql}};
}

// Indexes of our own, made in new and existing files alike: the track
// creator finds entities by these keys, and deleting a playlist item looks up
// the contents rows that refer to it (without an index every deleted item
// reads the whole contents table). The temporary playlists are indexed on
// pages of their own: a rebuild that lost the playlists' rows still learns
// from it which of them were temporary.
const char *const ownIndexes[] = {
    "CREATE INDEX IF NOT EXISTS \"kc_lookup_track_hash\" ON \"KcAudioTrack\" (\"hash\")",
    "CREATE INDEX IF NOT EXISTS \"kc_lookup_album_hash\" ON \"KcAudioAlbum\" (\"hash\")",
    "CREATE INDEX IF NOT EXISTS \"kc_lookup_bitmap_hash\" ON \"KcAudioBitmap\" (\"hash\")",
    "CREATE INDEX IF NOT EXISTS \"kc_lookup_artist_name\" ON \"KcAudioArtist\" (\"name\")",
    "CREATE INDEX IF NOT EXISTS \"kc_lookup_composer_name\" ON \"KcAudioComposer\" (\"name\")",
    "CREATE INDEX IF NOT EXISTS \"kc_lookup_genre_name\" ON \"KcAudioGenre\" (\"name\")",
    "CREATE INDEX IF NOT EXISTS \"kc_fk_playlist_items_value\" ON \"KcPlaylist_items\" (\"value\")",
    "CREATE INDEX IF NOT EXISTS \"kc_playlist_temporary\" ON \"KcPlaylist\" (\"temporary\")",
};

const char ownIndexProbe[] =
    "SELECT count(*) FROM sqlite_master WHERE type='index' AND name IN (?,?,?,?,?,?,?,?)";

const char tableProbe[] =
    "SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN (?,?,?,?,?,?,?,?,?)";

const char *const tables[] = {kdb::KcTable<KcPlaylist>::name,      "KcPlaylist_items",
                              kdb::KcTable<KcPlaylistItem>::name,  kdb::KcTable<KcAudioAlbum>::name,
                              kdb::KcTable<KcAudioArtist>::name,   kdb::KcTable<KcAudioBitmap>::name,
                              kdb::KcTable<KcAudioComposer>::name, kdb::KcTable<KcAudioGenre>::name,
                              kdb::KcTable<KcAudioTrack>::name};

kdb::KcSchemaCatalog makeCatalog()
{
    using Playlist = kdb::KcObjectTraits<KcPlaylist>;
    kdb::KcSchemaCatalog catalog;
    catalog.add({{Playlist::contentsDropSql, Playlist::dropSql},
                 {Playlist::createSql, Playlist::contentsCreateSql, Playlist::contentsObjectIdIndexSql,
                  Playlist::contentsIndexIndexSql}});
    catalog.add(tableOf<KcPlaylistItem>());
    catalog.add(tableOf<KcAudioAlbum>());
    catalog.add(tableOf<KcAudioArtist>());
    catalog.add(tableOf<KcAudioBitmap>());
    catalog.add(tableOf<KcAudioComposer>());
    catalog.add(tableOf<KcAudioGenre>());
    catalog.add(tableOf<KcAudioTrack>());
    return catalog;
}

int tableCount(kdb::KcConnection &connection)
{
    kdb::KcStatement &probe = connection.statement(tableProbe);
    kdb::KcStatement::Scope scope(probe);
    for (const char *table : tables)
        probe.bindText(QString::fromLatin1(table));
    probe.step();
    return probe.integer(0);
}

// Whether the file holds every table and every index of our own already.
bool isComplete(const QSharedPointer<kdb::KcDatabase> &db)
{
    kdb::KcTransaction transaction(db, kdb::KcTransaction::Mode::Read);
    if (tableCount(transaction.connection()) != int(std::size(tables)))
        return false;
    kdb::KcStatement &probe = transaction.connection().statement(ownIndexProbe);
    kdb::KcStatement::Scope scope(probe);
    // Each index by the name its statement gives it, the first quoted one.
    for (const char *sql : ownIndexes)
        probe.bindText(QString::fromLatin1(sql).section(QLatin1Char('"'), 1, 1));
    probe.step();
    return probe.integer(0) == int(std::size(ownIndexes));
}

} // namespace

const kdb::KcSchemaCatalog &KcLibrarySchema::catalog()
{
    static const kdb::KcSchemaCatalog schema = makeCatalog();
    return schema;
}

void KcLibrarySchema::prepare(const QSharedPointer<kdb::KcDatabase> &db)
{
    // A complete file is only read: a write would wait for the verdict of
    // its check.
    if (isComplete(db))
        return;
    kdb::KcTransaction transaction(db);
    if (tableCount(transaction.connection()) == 0)
        catalog().createSchema(*db);
    for (const char *sql : ownIndexes)
        db->execute(sql);
    transaction.commit();
}

} // namespace library
