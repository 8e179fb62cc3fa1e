/*
 * Maps a playlist item to its table row and back. The insert and select statements share one
 * column order with the code (enabled, queue, id, audioTrack), so bind() and readAt() must change
 * together with the SQL. Loading goes in two steps: readAt() fills the plain fields and hands back
 * the track's id, and loadRelations() fetches the track for it.
 */
#include "library/playlist/kcplaylistitemtraits.h"

#include "library/audio/kcaudiotracktraits.h"

namespace kdb
{

using playlist::KcPlaylistItem;

const char KcObjectTraits<KcPlaylistItem>::table[] = "KcPlaylistItem";
const char KcObjectTraits<KcPlaylistItem>::insertSql[] =
    "INSERT INTO \"KcPlaylistItem\" (\"enabled\",\"queue\",\"id\",\"audioTrack\") VALUES (?,?,?,?)";
const char KcObjectTraits<KcPlaylistItem>::selectSql[] =
    "SELECT \"KcPlaylistItem\".\"enabled\",\"KcPlaylistItem\".\"queue\",\"KcPlaylistItem\".\"id\","
    "\"KcPlaylistItem\".\"audioTrack\" FROM \"KcPlaylistItem\" WHERE \"KcPlaylistItem\".\"id\"=?";
// The id comes last here; outside Insert mode bind() gives only the first three values and leaves
// the fourth to its caller.
const char KcObjectTraits<KcPlaylistItem>::updateSql[] =
    "UPDATE \"KcPlaylistItem\" SET \"enabled\"=?,\"queue\"=?,\"audioTrack\"=? WHERE \"id\"=?";
const char KcObjectTraits<KcPlaylistItem>::eraseQuerySql[] = "DELETE FROM \"KcPlaylistItem\" ";

void KcObjectTraits<KcPlaylistItem>::bind(KcStatement &statement, const Object &object, KeBindMode mode)
{
    statement.bindBool(object.m_enabled);
    statement.bindInt(object.m_queue);
    // The insert has a placeholder for id between queue and audioTrack; without this NULL the
    // track's id would land in the id column.
    if (mode == KeBindMode::Insert)
        statement.bindNull();
    statement.bindRelation(object.m_track);
}

KcObjectTraits<KcPlaylistItem>::Relations KcObjectTraits<KcPlaylistItem>::readAt(const KcStatement &statement,
                                                                                 Object &object, int first)
{
    // With first = 10 the four columns are 10 to 13.
    object.m_enabled = statement.boolean(first);
    object.m_queue = statement.integer(first + 1);
    object.m_id = statement.id(first + 2);
    return {statement.relation(first + 3)};
}

void KcObjectTraits<KcPlaylistItem>::loadRelations(KcDatabase &db, Object &object, const Relations &relations)
{
    object.m_track = db.loadRelation<library::audio::KcAudioTrack>(relations.track);
}

KcQuery KcObjectTraits<KcPlaylistItem>::idIn(const QList<quint32> &ids)
{
    return KcQuery::idIn(table, ids);
}

} // namespace kdb
