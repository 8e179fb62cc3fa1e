/*
 * Maps a composer to its row, with the photo kept as a reference to a KcAudioBitmap row. Loading
 * takes two steps: read fills the plain values and hands the photo's reference back in Relations,
 * then loadRelations turns that reference into the picture object. Until the second step has run,
 * the composer's m_photo is untouched.
 */
#include "library/audio/kcaudiocomposertraits.h"

#include "library/audio/kcaudiobitmaptraits.h"

namespace kdb
{

using library::audio::KcAudioComposer;

const char KcObjectTraits<KcAudioComposer>::table[] = "KcAudioComposer";
const char KcObjectTraits<KcAudioComposer>::insertSql[] =
    "INSERT INTO \"KcAudioComposer\" (\"name\",\"photo\",\"id\") VALUES (?,?,?)";
const char KcObjectTraits<KcAudioComposer>::selectSql[] =
    "SELECT \"KcAudioComposer\".\"name\",\"KcAudioComposer\".\"photo\",\"KcAudioComposer\".\"id\" FROM "
    "\"KcAudioComposer\" WHERE \"KcAudioComposer\".\"id\"=?";
const char KcObjectTraits<KcAudioComposer>::updateSql[] =
    "UPDATE \"KcAudioComposer\" SET \"name\"=?,\"photo\"=? WHERE \"id\"=?";
// The LEFT JOIN keeps composers that have no photo; an inner join would drop them. The alias lets
// a condition name the picture's columns, though none of them is selected, so the column positions
// are those of selectSql.
const char KcObjectTraits<KcAudioComposer>::querySql[] =
    "SELECT \"KcAudioComposer\".\"name\",\"KcAudioComposer\".\"photo\",\"KcAudioComposer\".\"id\" FROM "
    "\"KcAudioComposer\" LEFT JOIN \"KcAudioBitmap\" AS \"photo\" ON \"photo\".\"id\" = "
    "\"KcAudioComposer\".\"photo\" ";

void KcObjectTraits<KcAudioComposer>::bind(KcStatement &statement, const Object &object, KeBindMode mode)
{
    statement.bindText(object.m_name);
    // The join compares this column with the picture's id, so a picture needs its id before the
    // composer's row is bound.
    statement.bindRelation(object.m_photo);
    if (mode == KeBindMode::Insert)
        statement.bindNull();
}

KcObjectTraits<KcAudioComposer>::Relations KcObjectTraits<KcAudioComposer>::read(const KcStatement &statement,
                                                                                 Object &object)
{
    Relations relations;
    object.m_name = statement.text(0);
    // Column 1 is only noted here, because read has no database to load the picture from.
    relations.photo = statement.relation(1);
    object.m_id = statement.id(2);
    return relations;
}

void KcObjectTraits<KcAudioComposer>::loadRelations(KcDatabase &db, Object &object,
                                                    const Relations &relations)
{
    object.m_photo = db.loadRelation<library::audio::KcAudioBitmap>(relations.photo);
}

KcQuery KcObjectTraits<KcAudioComposer>::byKey(const QString &name)
{
    return KcQuery::equal(table, "name", name);
}

} // namespace kdb
