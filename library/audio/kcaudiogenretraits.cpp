/*
 * Maps a genre to a row of just a name and an id, with no relations to load. The name is
 * placeholder 1 in both the insert and the update, which lets bind serve the two statements.
 */
#include "library/audio/kcaudiogenretraits.h"

namespace kdb
{

using library::audio::KcAudioGenre;

const char KcObjectTraits<KcAudioGenre>::table[] = "KcAudioGenre";
const char KcObjectTraits<KcAudioGenre>::insertSql[] =
    "INSERT INTO \"KcAudioGenre\" (\"name\",\"id\") VALUES (?,?)";
const char KcObjectTraits<KcAudioGenre>::selectSql[] =
    "SELECT \"KcAudioGenre\".\"name\",\"KcAudioGenre\".\"id\" FROM \"KcAudioGenre\" WHERE "
    "\"KcAudioGenre\".\"id\"=?";
const char KcObjectTraits<KcAudioGenre>::updateSql[] =
    "UPDATE \"KcAudioGenre\" SET \"name\"=? WHERE \"id\"=?";
const char KcObjectTraits<KcAudioGenre>::querySql[] =
    "SELECT \"KcAudioGenre\".\"name\",\"KcAudioGenre\".\"id\" FROM \"KcAudioGenre\" ";

void KcObjectTraits<KcAudioGenre>::bind(KcStatement &statement, const Object &object, KeBindMode mode)
{
    statement.bindText(object.m_name);
    // An insert takes NULL as its id; for an update the second placeholder, the id in the WHERE
    // clause, remains to be bound after this call.
    if (mode == KeBindMode::Insert)
        statement.bindNull();
}

KcObjectTraits<KcAudioGenre>::Relations KcObjectTraits<KcAudioGenre>::read(const KcStatement &statement,
                                                                           Object &object)
{
    Relations relations;
    // Result columns count from 0 in the order of selectSql and querySql, which must therefore
    // stay alike.
    object.m_name = statement.text(0);
    object.m_id = statement.id(1);
    return relations;
}

void KcObjectTraits<KcAudioGenre>::loadRelations(KcDatabase &, Object &, const Relations &) {}

// Builds the query without running it.
KcQuery KcObjectTraits<KcAudioGenre>::byKey(const QString &name)
{
    return KcQuery::equal(table, "name", name);
}

} // namespace kdb
