#include "library/kclibraryschema.h"

namespace library
{

namespace
{

const char playlistCreate[] = "CREATE TABLE \"KcPlaylist\" (\n"
                              "  \"name\" TEXT,\n"
                              "  \"type\" INTEGER NOT NULL,\n"
                              "  \"temporary\" INTEGER NOT NULL,\n"
                              "  \"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT)";

const char playlistItemsCreate[] = "CREATE TABLE \"KcPlaylist_items\" (\n"
                                   "  \"object_id\" INTEGER NOT NULL,\n"
                                   "  \"index\" INTEGER NOT NULL,\n"
                                   "  \"value\" INTEGER NOT NULL,\n"
                                   "  CONSTRAINT \"object_id_fk\"\n"
                                   "    FOREIGN KEY (\"object_id\")\n"
                                   "    REFERENCES \"KcPlaylist\" (\"id\")\n"
                                   "    ON DELETE CASCADE,\n"
                                   "  CONSTRAINT \"value_fk\"\n"
                                   "    FOREIGN KEY (\"value\")\n"
                                   "    REFERENCES \"KcPlaylistItem\" (\"id\")\n"
                                   "    DEFERRABLE INITIALLY DEFERRED)";

const char playlistItemsObjectIdIndex[] = "CREATE INDEX \"KcPlaylist_items_object_id_i\"\n"
                                          "  ON \"KcPlaylist_items\" (\"object_id\")";

const char playlistItemsIndexIndex[] = "CREATE INDEX \"KcPlaylist_items_index_i\"\n"
                                       "  ON \"KcPlaylist_items\" (\"index\")";

const char playlistItemCreate[] = "CREATE TABLE \"KcPlaylistItem\" (\n"
                                  "  \"enabled\" INTEGER NOT NULL,\n"
                                  "  \"queue\" INTEGER NOT NULL,\n"
                                  "  \"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,\n"
                                  "  \"audioTrack\" INTEGER,\n"
                                  "  CONSTRAINT \"audioTrack_fk\"\n"
                                  "    FOREIGN KEY (\"audioTrack\")\n"
                                  "    REFERENCES \"KcAudioTrack\" (\"id\")\n"
                                  "    DEFERRABLE INITIALLY DEFERRED)";

const char albumCreate[] = "CREATE TABLE \"KcAudioAlbum\" (\n"
                           "  \"hash\" TEXT,\n"
                           "  \"title\" TEXT,\n"
                           "  \"artist\" INTEGER,\n"
                           "  \"cover\" INTEGER,\n"
                           "  \"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,\n"
                           "  CONSTRAINT \"artist_fk\"\n"
                           "    FOREIGN KEY (\"artist\")\n"
                           "    REFERENCES \"KcAudioArtist\" (\"id\")\n"
                           "    DEFERRABLE INITIALLY DEFERRED,\n"
                           "  CONSTRAINT \"cover_fk\"\n"
                           "    FOREIGN KEY (\"cover\")\n"
                           "    REFERENCES \"KcAudioBitmap\" (\"id\")\n"
                           "    DEFERRABLE INITIALLY DEFERRED)";

const char artistCreate[] = "CREATE TABLE \"KcAudioArtist\" (\n"
                            "  \"name\" TEXT,\n"
                            "  \"photo\" INTEGER,\n"
                            "  \"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,\n"
                            "  CONSTRAINT \"photo_fk\"\n"
                            "    FOREIGN KEY (\"photo\")\n"
                            "    REFERENCES \"KcAudioBitmap\" (\"id\")\n"
                            "    DEFERRABLE INITIALLY DEFERRED)";

const char bitmapCreate[] = "CREATE TABLE \"KcAudioBitmap\" (\n"
                            "  \"hash\" TEXT,\n"
                            "  \"smallHash\" TEXT,\n"
                            "  \"type\" INTEGER NOT NULL,\n"
                            "  \"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT)";

const char composerCreate[] = "CREATE TABLE \"KcAudioComposer\" (\n"
                              "  \"name\" TEXT,\n"
                              "  \"photo\" INTEGER,\n"
                              "  \"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,\n"
                              "  CONSTRAINT \"photo_fk\"\n"
                              "    FOREIGN KEY (\"photo\")\n"
                              "    REFERENCES \"KcAudioBitmap\" (\"id\")\n"
                              "    DEFERRABLE INITIALLY DEFERRED)";

const char genreCreate[] = "CREATE TABLE \"KcAudioGenre\" (\n"
                           "  \"name\" TEXT,\n"
                           "  \"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT)";

const char trackCreate[] = "CREATE TABLE \"KcAudioTrack\" (\n"
                           "  \"hash\" TEXT,\n"
                           "  \"type\" INTEGER NOT NULL,\n"
                           "  \"title\" TEXT,\n"
                           "  \"originalTitle\" TEXT,\n"
                           "  \"file\" TEXT,\n"
                           "  \"exists\" INTEGER NOT NULL,\n"
                           "  \"year\" INTEGER NOT NULL,\n"
                           "  \"length\" INTEGER NOT NULL,\n"
                           "  \"start\" INTEGER NOT NULL,\n"
                           "  \"rating\" INTEGER NOT NULL,\n"
                           "  \"fileSize\" INTEGER NOT NULL,\n"
                           "  \"fileExtension\" TEXT,\n"
                           "  \"playsCount\" INTEGER NOT NULL,\n"
                           "  \"lastPlays\" TEXT,\n"
                           "  \"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,\n"
                           "  \"station\" TEXT,\n"
                           "  \"album\" INTEGER,\n"
                           "  \"artist\" INTEGER,\n"
                           "  \"composer\" INTEGER,\n"
                           "  \"genre\" INTEGER,\n"
                           "  \"comment\" TEXT,\n"
                           "  \"trackNumber\" INTEGER NOT NULL,\n"
                           "  \"bitRate\" INTEGER NOT NULL,\n"
                           "  \"sampleRate\" INTEGER NOT NULL,\n"
                           "  \"channels\" INTEGER NOT NULL,\n"
                           "  \"diskNumber\" INTEGER NOT NULL,\n"
                           "  \"lyrics\" TEXT,\n"
                           "  CONSTRAINT \"album_fk\"\n"
                           "    FOREIGN KEY (\"album\")\n"
                           "    REFERENCES \"KcAudioAlbum\" (\"id\")\n"
                           "    DEFERRABLE INITIALLY DEFERRED,\n"
                           "  CONSTRAINT \"artist_fk\"\n"
                           "    FOREIGN KEY (\"artist\")\n"
                           "    REFERENCES \"KcAudioArtist\" (\"id\")\n"
                           "    DEFERRABLE INITIALLY DEFERRED,\n"
                           "  CONSTRAINT \"composer_fk\"\n"
                           "    FOREIGN KEY (\"composer\")\n"
                           "    REFERENCES \"KcAudioComposer\" (\"id\")\n"
                           "    DEFERRABLE INITIALLY DEFERRED,\n"
                           "  CONSTRAINT \"genre_fk\"\n"
                           "    FOREIGN KEY (\"genre\")\n"
                           "    REFERENCES \"KcAudioGenre\" (\"id\")\n"
                           "    DEFERRABLE INITIALLY DEFERRED)";

const char playlistItemsDrop[] = "DROP TABLE IF EXISTS \"KcPlaylist_items\"";

const char playlistDrop[] = "DROP TABLE IF EXISTS \"KcPlaylist\"";

const char playlistItemDrop[] = "DROP TABLE IF EXISTS \"KcPlaylistItem\"";

const char albumDrop[] = "DROP TABLE IF EXISTS \"KcAudioAlbum\"";

const char artistDrop[] = "DROP TABLE IF EXISTS \"KcAudioArtist\"";

const char bitmapDrop[] = "DROP TABLE IF EXISTS \"KcAudioBitmap\"";

const char composerDrop[] = "DROP TABLE IF EXISTS \"KcAudioComposer\"";

const char genreDrop[] = "DROP TABLE IF EXISTS \"KcAudioGenre\"";

const char trackDrop[] = "DROP TABLE IF EXISTS \"KcAudioTrack\"";

// Indexes of our own, made in new and existing files alike: the track
// creator finds entities by these keys, and deleting a playlist item looks up
// the contents rows that refer to it (without an index every deleted item
// reads the whole contents table).
const char *const ownIndexes[] = {
    "CREATE INDEX IF NOT EXISTS \"kc_lookup_track_hash\" ON \"KcAudioTrack\" (\"hash\")",
    "CREATE INDEX IF NOT EXISTS \"kc_lookup_album_hash\" ON \"KcAudioAlbum\" (\"hash\")",
    "CREATE INDEX IF NOT EXISTS \"kc_lookup_bitmap_hash\" ON \"KcAudioBitmap\" (\"hash\")",
    "CREATE INDEX IF NOT EXISTS \"kc_lookup_artist_name\" ON \"KcAudioArtist\" (\"name\")",
    "CREATE INDEX IF NOT EXISTS \"kc_lookup_composer_name\" ON \"KcAudioComposer\" (\"name\")",
    "CREATE INDEX IF NOT EXISTS \"kc_lookup_genre_name\" ON \"KcAudioGenre\" (\"name\")",
    "CREATE INDEX IF NOT EXISTS \"kc_fk_playlist_items_value\" ON \"KcPlaylist_items\" (\"value\")",
};

const char tableProbe[] =
    "SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN (?,?,?,?,?,?,?,?,?)";

const char *const tables[] = {"KcPlaylist",      "KcPlaylist_items", "KcPlaylistItem",
                              "KcAudioAlbum",    "KcAudioArtist",    "KcAudioBitmap",
                              "KcAudioComposer", "KcAudioGenre",     "KcAudioTrack"};

kdb::KcSchemaCatalog makeCatalog()
{
    kdb::KcSchemaCatalog catalog;
    catalog.add({{playlistItemsDrop, playlistDrop},
                 {playlistCreate, playlistItemsCreate, playlistItemsObjectIdIndex, playlistItemsIndexIndex}});
    catalog.add({{playlistItemDrop}, {playlistItemCreate}});
    catalog.add({{albumDrop}, {albumCreate}});
    catalog.add({{artistDrop}, {artistCreate}});
    catalog.add({{bitmapDrop}, {bitmapCreate}});
    catalog.add({{composerDrop}, {composerCreate}});
    catalog.add({{genreDrop}, {genreCreate}});
    catalog.add({{trackDrop}, {trackCreate}});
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

} // namespace

const kdb::KcSchemaCatalog &KcLibrarySchema::catalog()
{
    static const kdb::KcSchemaCatalog schema = makeCatalog();
    return schema;
}

void KcLibrarySchema::prepare(const QSharedPointer<kdb::KcDatabase> &db)
{
    kdb::KcTransaction transaction(db);
    if (tableCount(transaction.connection()) == 0)
        catalog().createSchema(*db);
    for (const char *sql : ownIndexes)
        db->execute(sql);
    transaction.commit();
}

} // namespace library
