/*
 * Maps an album to its database row by position. The statements, bind() and read() share the order
 * hash, title, artist, cover, id, so a column added or moved must change in all of them. Loading
 * takes two steps: read() fills the plain fields and returns the related ids, and loadRelations()
 * turns those into objects.
 */
#include "library/audio/kcaudioalbumtraits.h"

#include "library/audio/kcaudioartisttraits.h"
#include "library/audio/kcaudiobitmaptraits.h"

namespace kdb
{

using library::audio::KcAudioAlbum;

const char KcObjectTraits<KcAudioAlbum>::table[] = "KcAudioAlbum";
const char KcObjectTraits<KcAudioAlbum>::insertSql[] =
    "INSERT INTO \"KcAudioAlbum\" (\"hash\",\"title\",\"artist\",\"cover\",\"id\") VALUES (?,?,?,?,?)";
const char KcObjectTraits<KcAudioAlbum>::selectSql[] =
    "SELECT "
    "\"KcAudioAlbum\".\"hash\",\"KcAudioAlbum\".\"title\",\"KcAudioAlbum\".\"artist\",\"KcAudioAlbum\"."
    "\"cover\",\"KcAudioAlbum\".\"id\" FROM \"KcAudioAlbum\" WHERE \"KcAudioAlbum\".\"id\"=?";
const char KcObjectTraits<KcAudioAlbum>::updateSql[] =
    "UPDATE \"KcAudioAlbum\" SET \"hash\"=?,\"title\"=?,\"artist\"=?,\"cover\"=? WHERE \"id\"=?";
// Ends in a space and without a condition, so that one can follow. The aliases "artist" and
// "cover" let it name columns of the joined rows, and the left joins keep albums that have
// neither.
const char KcObjectTraits<KcAudioAlbum>::querySql[] =
    "SELECT "
    "\"KcAudioAlbum\".\"hash\",\"KcAudioAlbum\".\"title\",\"KcAudioAlbum\".\"artist\",\"KcAudioAlbum\"."
    "\"cover\",\"KcAudioAlbum\".\"id\" FROM \"KcAudioAlbum\" LEFT JOIN \"KcAudioArtist\" AS \"artist\" ON "
    "\"artist\".\"id\" = \"KcAudioAlbum\".\"artist\" LEFT JOIN \"KcAudioBitmap\" AS \"cover\" ON "
    "\"cover\".\"id\" = \"KcAudioAlbum\".\"cover\" ";

void KcObjectTraits<KcAudioAlbum>::bind(KcStatement &statement, const Object &object, KeBindMode mode)
{
    statement.bindText(object.m_hash);
    statement.bindText(object.m_title);
    statement.bindRelation(object.m_artist);
    statement.bindRelation(object.cover());
    // An insert has a fifth placeholder for the id, bound as null so that the object's own id is
    // not written. For an update the id in the WHERE clause is not bound here.
    if (mode == KeBindMode::Insert)
        statement.bindNull();
}

KcObjectTraits<KcAudioAlbum>::Relations KcObjectTraits<KcAudioAlbum>::read(const KcStatement &statement,
                                                                           Object &object)
{
    Relations relations;
    // The indexes are positions in the select lists above.
    object.m_hash = statement.text(0);
    object.m_title = statement.text(1);
    relations.artist = statement.relation(2);
    relations.cover = statement.relation(3);
    object.m_id = statement.id(4);
    return relations;
}

void KcObjectTraits<KcAudioAlbum>::loadRelations(KcDatabase &db, Object &object, const Relations &relations)
{
    object.m_artist = db.loadRelation<library::audio::KcAudioArtist>(relations.artist);
    object.m_cover = db.loadRelation<library::audio::KcAudioBitmap>(relations.cover);
}

KcQuery KcObjectTraits<KcAudioAlbum>::byKey(const QString &hash)
{
    return KcQuery::equal(table, "hash", hash);
}

} // namespace kdb
