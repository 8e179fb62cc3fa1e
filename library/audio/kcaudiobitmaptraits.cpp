/*
 * Holds the SQL for picture rows and moves values between a statement and a KcAudioBitmap. The
 * insert, both selects, bind and read share one column order (hash, smallHash, type, id), so a new
 * column has to enter all of them at the same place. A picture refers to no other row, so
 * loadRelations is empty.
 */
#include "library/audio/kcaudiobitmaptraits.h"

namespace kdb
{

using library::audio::KcAudioBitmap;

const char KcObjectTraits<KcAudioBitmap>::table[] = "KcAudioBitmap";
const char KcObjectTraits<KcAudioBitmap>::insertSql[] =
    "INSERT INTO \"KcAudioBitmap\" (\"hash\",\"smallHash\",\"type\",\"id\") VALUES (?,?,?,?)";
const char KcObjectTraits<KcAudioBitmap>::selectSql[] =
    "SELECT "
    "\"KcAudioBitmap\".\"hash\",\"KcAudioBitmap\".\"smallHash\",\"KcAudioBitmap\".\"type\",\"KcAudioBitmap\"."
    "\"id\" FROM \"KcAudioBitmap\" WHERE \"KcAudioBitmap\".\"id\"=?";
const char KcObjectTraits<KcAudioBitmap>::updateSql[] =
    "UPDATE \"KcAudioBitmap\" SET \"hash\"=?,\"smallHash\"=?,\"type\"=? WHERE \"id\"=?";
// Has no WHERE and ends in a space, so a condition can be appended directly.
const char KcObjectTraits<KcAudioBitmap>::querySql[] =
    "SELECT "
    "\"KcAudioBitmap\".\"hash\",\"KcAudioBitmap\".\"smallHash\",\"KcAudioBitmap\".\"type\",\"KcAudioBitmap\"."
    "\"id\" FROM \"KcAudioBitmap\" ";

// The bind calls carry no position, so their order must match the placeholders.
void KcObjectTraits<KcAudioBitmap>::bind(KcStatement &statement, const Object &object, KeBindMode mode)
{
    statement.bindText(object.m_hash);
    statement.bindText(object.m_smallHash);
    statement.bindInt(object.m_type);
    // Only the insert has the id among its values, and it goes in as NULL. In the update the
    // fourth placeholder is the id of the WHERE clause, which is left unbound here.
    if (mode == KeBindMode::Insert)
        statement.bindNull();
}

KcObjectTraits<KcAudioBitmap>::Relations KcObjectTraits<KcAudioBitmap>::read(const KcStatement &statement,
                                                                             Object &object)
{
    Relations relations;
    object.m_hash = statement.text(0);
    object.m_smallHash = statement.text(1);
    object.m_type = statement.integer(2);
    object.m_id = statement.id(3);
    return relations;
}

void KcObjectTraits<KcAudioBitmap>::loadRelations(KcDatabase &, Object &, const Relations &) {}

KcQuery KcObjectTraits<KcAudioBitmap>::byKey(const QString &hash)
{
    return KcQuery::equal(table, "hash", hash);
}

} // namespace kdb
