#include "library/playlist/kcplaylistsalvage.h"

#include "library/db/kcdatabasesalvage.h"
#include "library/db/kcsalvagetablecopy.h"
#include "library/kclibrarylog.h"
#include "sdk/playlist/keplaylisttype.h"

#include <sqlite3.h>

#include <algorithm>

namespace playlist
{

namespace
{

qint64 number(sqlite3 *db, const char *sql)
{
    const kdb::KcSqliteStatement statement = kdb::prepareSalvage(db, sql);
    return statement && sqlite3_step(statement.get()) == SQLITE_ROW ? sqlite3_column_int64(statement.get(), 0)
                                                                    : 0;
}

bool run(sqlite3 *db, const char *sql, qint64 playlist, qint64 base = 0)
{
    const kdb::KcSqliteStatement statement = kdb::prepareSalvage(db, sql);
    if (!statement)
        return false;
    sqlite3_bind_int64(statement.get(), 1, playlist);
    if (sqlite3_bind_parameter_count(statement.get()) > 1)
        sqlite3_bind_int64(statement.get(), 2, base);
    return sqlite3_step(statement.get()) == SQLITE_DONE;
}

const char orphanedRows[] = "SELECT count(*) FROM \"KcPlaylist_items\" WHERE \"object_id\" NOT IN "
                            "(SELECT \"id\" FROM \"KcPlaylist\")";
const char listedNowhere[] = "SELECT count(*) FROM \"KcPlaylistItem\" WHERE \"id\" NOT IN "
                             "(SELECT \"value\" FROM \"KcPlaylist_items\")";

} // namespace

QString KcPlaylistSalvage::recoveredName()
{
    return tr("Recovered");
}

int KcPlaylistSalvage::adoptOrphans(sqlite3 *db, kdb::KcSalvageReport &report)
{
    const qint64 rows = number(db, orphanedRows);
    const qint64 items = number(db, listedNowhere);
    if (rows == 0 && items == 0)
        return 0;
    const QByteArray name = recoveredName().toUtf8();
    const kdb::KcSqliteStatement insert = kdb::prepareSalvage(
        db, "INSERT INTO \"KcPlaylist\"(\"name\",\"type\",\"temporary\") VALUES(?1,?2,0)");
    if (!insert)
        return 0;
    sqlite3_bind_text(insert.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(insert.get(), 2, PlaylistTypeAudio);
    if (sqlite3_step(insert.get()) != SQLITE_DONE)
        return 0;
    const qint64 recovered = sqlite3_last_insert_rowid(db);
    // The rows of the lost playlists, renumbered one after the other.
    const bool moved =
        run(db,
            "CREATE TEMP TABLE \"kc_orphans\" AS SELECT rowid AS r, row_number() OVER (ORDER BY "
            "\"object_id\",\"index\",rowid)-1 AS n FROM \"KcPlaylist_items\" WHERE \"object_id\" NOT IN "
            "(SELECT \"id\" FROM \"KcPlaylist\" WHERE \"id\"<>?1)",
            recovered) &&
        run(db,
            "UPDATE \"KcPlaylist_items\" SET \"object_id\"=?1,\"index\"=(SELECT n FROM temp.\"kc_orphans\" "
            "WHERE r=\"KcPlaylist_items\".rowid) WHERE rowid IN (SELECT r FROM temp.\"kc_orphans\")",
            recovered) &&
        run(db, "DROP TABLE temp.\"kc_orphans\"", recovered);
    // Then the items whose contents rows were lost, by id.
    const bool listed = moved && run(db,
                                     "INSERT INTO \"KcPlaylist_items\"(\"object_id\",\"index\",\"value\") "
                                     "SELECT ?1,?2+row_number() OVER (ORDER BY \"id\")-1,\"id\" FROM "
                                     "\"KcPlaylistItem\" WHERE \"id\" NOT IN (SELECT \"value\" FROM "
                                     "\"KcPlaylist_items\")",
                                     recovered, rows);
    if (!listed) {
        qCWarning(lcLibrary) << "KcPlaylistSalvage::adoptOrphans:" << sqlite3_errmsg(db);
        return 0;
    }
    if (kdb::KcSalvagedTable *contents = report.table(QStringLiteral("KcPlaylist_items"))) {
        contents->kept += int(items);
        contents->lost = std::max(0, contents->lost - int(items));
    }
    qCWarning(lcLibrary).noquote() << QStringLiteral("KcPlaylistSalvage::adoptOrphans: %1 entries of lost "
                                                     "playlists and %2 unlisted items go to playlist %3")
                                          .arg(rows)
                                          .arg(items)
                                          .arg(recovered);
    return int(rows + items);
}

} // namespace playlist
