/*
 * Maps an artist to its database row by position, in the order name, photo, id, which the
 * statements, bind() and read() must keep alike. The photo is stored as the id of its bitmap row;
 * read() returns that id and loadRelations() fetches the bitmap.
 */
#include "library/audio/kcaudioartisttraits.h"

#include "library/audio/kcaudiobitmaptraits.h"

namespace kdb
{

using library::audio::KcAudioArtist;

const char KcObjectTraits<KcAudioArtist>::table[] = "KcAudioArtist";
const char KcObjectTraits<KcAudioArtist>::insertSql[] =
    "INSERT INTO \"KcAudioArtist\" (\"name\",\"photo\",\"id\") VALUES (?,?,?)";
const char KcObjectTraits<KcAudioArtist>::selectSql[] =
    "SELECT \"KcAudioArtist\".\"name\",\"KcAudioArtist\".\"photo\",\"KcAudioArtist\".\"id\" FROM "
    "\"KcAudioArtist\" WHERE \"KcAudioArtist\".\"id\"=?";
const char KcObjectTraits<KcAudioArtist>::updateSql[] =
    "UPDATE \"KcAudioArtist\" SET \"name\"=?,\"photo\"=? WHERE \"id\"=?";
// The left join keeps artists without a photo, and the alias "photo" lets an appended condition
// name the bitmap's columns. The closing space separates such a condition from the join.
const char KcObjectTraits<KcAudioArtist>::querySql[] =
    "SELECT \"KcAudioArtist\".\"name\",\"KcAudioArtist\".\"photo\",\"KcAudioArtist\".\"id\" FROM "
    "\"KcAudioArtist\" LEFT JOIN \"KcAudioBitmap\" AS \"photo\" ON \"photo\".\"id\" = "
    "\"KcAudioArtist\".\"photo\" ";

void KcObjectTraits<KcAudioArtist>::bind(KcStatement &statement, const Object &object, KeBindMode mode)
{
    statement.bindText(object.m_name);
    statement.bindRelation(object.m_photo);
    // Binds the third placeholder of the insert, the id, as null; for an update the id in the
    // WHERE clause is left unbound here.
    if (mode == KeBindMode::Insert)
        statement.bindNull();
}

KcObjectTraits<KcAudioArtist>::Relations KcObjectTraits<KcAudioArtist>::read(const KcStatement &statement,
                                                                             Object &object)
{
    Relations relations;
    object.m_name = statement.text(0);
    // Only the id is taken here, so reading a row does not load its picture.
    relations.photo = statement.relation(1);
    object.m_id = statement.id(2);
    return relations;
}

void KcObjectTraits<KcAudioArtist>::loadRelations(KcDatabase &db, Object &object, const Relations &relations)
{
    object.m_photo = db.loadRelation<library::audio::KcAudioBitmap>(relations.photo);
}

KcQuery KcObjectTraits<KcAudioArtist>::byKey(const QString &name)
{
    return KcQuery::equal(table, "name", name);
}

} // namespace kdb
