/*
 * Gives playlist entries a place again after a damaged database was copied into a new one.
 * adoptOrphans drives it: restoreRows first puts back contents rows from the damaged file's
 * indexes, then the playlists still lost are split into temporary ones, whose entries
 * dropTemporary deletes, and the rest, whose rows move to newly made playlists. Items that no
 * contents row lists go last into one more playlist. The steps share the connection db and the
 * report, and their order matters, as each query sees what the step before it left.
 */
#include "library/playlist/kcplaylistsalvage.h"

#include "library/db/kcdatabasesalvage.h"
#include "library/db/kcsalvagetablecopy.h"
#include "library/kclibrarylog.h"
#include "sdk/playlist/keplaylisttype.h"

#include <QHash>
#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>

namespace playlist
{

namespace
{

// Answers 0 as well when the statement cannot be prepared or gives no row, so a zero does not
// prove that the query ran.
qint64 number(sqlite3 *db, const char *sql)
{
    const kdb::KcSqliteStatement statement = kdb::prepareSalvage(db, sql);
    return statement && sqlite3_step(statement.get()) == SQLITE_ROW ? sqlite3_column_int64(statement.get(), 0)
                                                                    : 0;
}

QList<qint64> numbers(sqlite3 *db, const char *sql)
{
    QList<qint64> values;
    const kdb::KcSqliteStatement statement = kdb::prepareSalvage(db, sql);
    while (statement && sqlite3_step(statement.get()) == SQLITE_ROW)
        values.append(sqlite3_column_int64(statement.get(), 0));
    return values;
}

// Binds only as many values as the statement has parameters; ?1 written twice in the SQL is still
// one. True needs SQLITE_DONE on the first step, so this suits statements that return no rows.
bool run(sqlite3 *db, const char *sql, qint64 first = 0, qint64 second = 0)
{
    const kdb::KcSqliteStatement statement = kdb::prepareSalvage(db, sql);
    if (!statement)
        return false;
    const int parameters = sqlite3_bind_parameter_count(statement.get());
    if (parameters > 0)
        sqlite3_bind_int64(statement.get(), 1, first);
    if (parameters > 1)
        sqlite3_bind_int64(statement.get(), 2, second);
    return sqlite3_step(statement.get()) == SQLITE_DONE;
}

const char lostPlaylists[] =
    "SELECT DISTINCT \"object_id\" FROM \"KcPlaylist_items\" WHERE \"object_id\" NOT IN "
    "(SELECT \"id\" FROM \"KcPlaylist\") ORDER BY \"object_id\"";
const char listedNowhere[] = "SELECT count(*) FROM \"KcPlaylistItem\" WHERE \"id\" NOT IN "
                             "(SELECT \"value\" FROM \"KcPlaylist_items\")";

} // namespace

QString KcPlaylistSalvage::recoveredName(int number)
{
    return tr("Recovered %1").arg(number);
}

// Read through the index alone, whose pages the damage may have spared.
QList<qint64> KcPlaylistSalvage::temporaryPlaylists(sqlite3 *source)
{
    // Without the damaged file no playlist is known to be temporary, so adoptOrphans recovers
    // every lost one.
    if (!source)
        return {};
    return numbers(source, "SELECT \"id\" FROM \"KcPlaylist\" INDEXED BY \"kc_playlist_temporary\" WHERE "
                           "\"temporary\">0");
}

// Each row's id and the value of one column, read through the index of that
// column alone (as far as its pages can be read).
QHash<qint64, qint64> KcPlaylistSalvage::indexed(sqlite3 *source, const char *sql)
{
    QHash<qint64, qint64> values;
    const kdb::KcSqliteStatement statement = kdb::prepareSalvage(source, sql);
    while (statement && sqlite3_step(statement.get()) == SQLITE_ROW)
        values.insert(sqlite3_column_int64(statement.get(), 0), sqlite3_column_int64(statement.get(), 1));
    return values;
}

// Contents rows the copy could not reach but that all three indexes of the
// contents table still hold (the playlist, the place and the item, beside
// the row's id), for items the new file holds; the number put back.
int KcPlaylistSalvage::restoreRows(sqlite3 *source, sqlite3 *db)
{
    if (!source || number(db, listedNowhere) == 0)
        return 0;
    // An SQLite index stores the rowid beside its column, so these queries need no page of the
    // table itself. The range condition gives INDEXED BY a constraint on the indexed column; it
    // passes every integer but the lowest 64-bit one.
    const QHash<qint64, qint64> playlists = indexed(
        source,
        "SELECT rowid,\"object_id\" FROM \"KcPlaylist_items\" INDEXED BY \"KcPlaylist_items_object_id_i\" "
        "WHERE \"object_id\">=-9223372036854775807");
    const QHash<qint64, qint64> places = indexed(
        source, "SELECT rowid,\"index\" FROM \"KcPlaylist_items\" INDEXED BY \"KcPlaylist_items_index_i\" "
                "WHERE \"index\">=-9223372036854775807");
    const QHash<qint64, qint64> items =
        indexed(source, "SELECT rowid,\"value\" FROM \"KcPlaylist_items\" INDEXED BY "
                        "\"kc_fk_playlist_items_value\" WHERE \"value\">=-9223372036854775807");
    // The row keeps its old rowid, and OR IGNORE skips it when a copied row already has that one.
    // The item must exist and be listed nowhere yet, which also holds against rows inserted
    // earlier in the loop. The playlist is not tested, so a row of a lost playlist comes back too
    // and is moved later.
    const kdb::KcSqliteStatement insert = kdb::prepareSalvage(
        db, "INSERT OR IGNORE INTO \"KcPlaylist_items\"(rowid,\"object_id\",\"index\",\"value\") SELECT "
            "?1,?2,?3,?4 WHERE ?4 IN (SELECT \"id\" FROM \"KcPlaylistItem\") AND ?4 NOT IN (SELECT \"value\" "
            "FROM "
            "\"KcPlaylist_items\")");
    int restored = 0;
    for (auto row = items.cbegin(); insert && row != items.cend(); ++row) {
        // A row missing from any of the three indexes cannot be rebuilt. Rowid 7 with playlist 3,
        // place 5 and item 42 goes back as (7,3,5,42).
        if (!playlists.contains(row.key()) || !places.contains(row.key()))
            continue;
        sqlite3_reset(insert.get());
        sqlite3_bind_int64(insert.get(), 1, row.key());
        sqlite3_bind_int64(insert.get(), 2, playlists.value(row.key()));
        sqlite3_bind_int64(insert.get(), 3, places.value(row.key()));
        sqlite3_bind_int64(insert.get(), 4, row.value());
        if (sqlite3_step(insert.get()) == SQLITE_DONE)
            restored += sqlite3_changes(db);
    }
    return restored;
}

// The entries of the lost temporary playlists, with their items; the
// number of entries.
int KcPlaylistSalvage::dropTemporary(sqlite3 *db, const QList<qint64> &temporary,
                                     kdb::KcSalvageReport &report)
{
    int entries = 0;
    int items = 0;
    for (const qint64 id : temporary) {
        const int before = int(number(db, "SELECT count(*) FROM \"KcPlaylistItem\""));
        // The items go before the contents rows, because those rows are what tells which items
        // belong to the playlist. An item that another playlist also lists stays.
        if (!run(
                db,
                "DELETE FROM \"KcPlaylistItem\" WHERE \"id\" IN (SELECT \"value\" FROM \"KcPlaylist_items\" "
                "WHERE \"object_id\"=?1) AND \"id\" NOT IN (SELECT \"value\" FROM \"KcPlaylist_items\" WHERE "
                "\"object_id\"<>?1)",
                id))
            continue;
        items += before - int(number(db, "SELECT count(*) FROM \"KcPlaylistItem\""));
        if (run(db, "DELETE FROM \"KcPlaylist_items\" WHERE \"object_id\"=?1", id))
            entries += sqlite3_changes(db);
    }
    // The dropped rows had been counted as kept; they leave that count without being added to the
    // lost ones.
    if (kdb::KcSalvagedTable *contents = report.table(QStringLiteral("KcPlaylist_items")))
        contents->kept = std::max(0, contents->kept - entries);
    if (kdb::KcSalvagedTable *listed = report.table(QStringLiteral("KcPlaylistItem")))
        listed->kept = std::max(0, listed->kept - items);
    return entries;
}

// One after the highest number of the recovered playlists the file holds.
int KcPlaylistSalvage::nextNumber(sqlite3 *db)
{
    // The pattern comes from the translated name itself: "Recovered 0" splits into "Recovered "
    // and an empty rest, with the digits matched between them. At most nine digits are accepted,
    // so the number and its successor fit an int. With "Recovered 1" and "Recovered 4" in the file
    // the answer is 5, and with no match it is 1.
    const QStringList parts = recoveredName(0).split(QStringLiteral("0"));
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(parts.value(0)) + QStringLiteral("([0-9]{1,9})") +
        QRegularExpression::escape(parts.mid(1).join(QStringLiteral("0")))));
    int highest = 0;
    const kdb::KcSqliteStatement names = kdb::prepareSalvage(db, "SELECT \"name\" FROM \"KcPlaylist\"");
    while (names && sqlite3_step(names.get()) == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(names.get(), 0));
        const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(text));
        if (match.hasMatch())
            highest = std::max(highest, match.captured(1).toInt());
    }
    return highest + 1;
}

// A new playlist, after every id the damaged file handed out; 0 when it
// cannot be made.
qint64 KcPlaylistSalvage::createPlaylist(sqlite3 *db, const QString &name)
{
    const QByteArray text = name.toUtf8();
    const kdb::KcSqliteStatement insert = kdb::prepareSalvage(
        db, "INSERT INTO \"KcPlaylist\"(\"name\",\"type\",\"temporary\") VALUES(?1,?2,0)");
    if (!insert)
        return 0;
    sqlite3_bind_text(insert.get(), 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(insert.get(), 2, PlaylistTypeAudio);
    return sqlite3_step(insert.get()) == SQLITE_DONE ? sqlite3_last_insert_rowid(db) : 0;
}

KcPlaylistSalvage::Adopted KcPlaylistSalvage::adoptOrphans(sqlite3 *source, sqlite3 *db,
                                                           kdb::KcSalvageReport &report)
{
    Adopted adopted;
    // Comes before the queries below, since a row put back takes its item off the unlisted ones
    // and may belong to a lost playlist.
    const int restored = restoreRows(source, db);
    if (kdb::KcSalvagedTable *contents = report.table(QStringLiteral("KcPlaylist_items"))) {
        contents->kept += restored;
        contents->lost = std::max(0, contents->lost - restored);
    }
    QList<qint64> lost = numbers(db, lostPlaylists);
    if (lost.isEmpty() && number(db, listedNowhere) == 0) {
        if (restored > 0)
            qCWarning(lcLibrary).noquote()
                << QStringLiteral(
                       "KcPlaylistSalvage::adoptOrphans: %1 entries put back in their places from the "
                       "indexes")
                       .arg(restored);
        return adopted;
    }
    QList<qint64> temporary = temporaryPlaylists(source);
    // The index may also name temporary playlists whose own row was copied; those are not lost and
    // keep their entries.
    temporary.removeIf([&lost](qint64 id) { return !lost.contains(id); });
    const int dropped = dropTemporary(db, temporary, report);
    lost.removeIf([&temporary](qint64 id) { return temporary.contains(id); });
    // The moves below change only the playlist and place of a row, so this count still holds when
    // the unlisted items are inserted.
    const qint64 items = number(db, listedNowhere);
    int next = nextNumber(db);
    // Each lost playlist's rows numbered apart, in their old order.
    bool moved =
        run(db, "CREATE TEMP TABLE \"kc_orphans\" AS SELECT rowid AS r, \"object_id\" AS o, "
                "row_number() OVER (PARTITION BY \"object_id\" ORDER BY \"index\",rowid)-1 AS n FROM "
                "\"KcPlaylist_items\" WHERE \"object_id\" NOT IN (SELECT \"id\" FROM \"KcPlaylist\")");
    for (const qint64 old : std::as_const(lost)) {
        const QString name = recoveredName(next++);
        const qint64 made = moved ? createPlaylist(db, name) : 0;
        // Rows are picked by the rowids saved for the old playlist, not by their present
        // object_id, so a new playlist whose id equals another lost one's does not mix their rows.
        // After one failure moved stays false and the remaining rounds change nothing.
        moved =
            made != 0 &&
            run(db,
                "UPDATE \"KcPlaylist_items\" SET \"object_id\"=?1,\"index\"=(SELECT n FROM "
                "temp.\"kc_orphans\" "
                "WHERE r=\"KcPlaylist_items\".rowid) WHERE rowid IN (SELECT r FROM temp.\"kc_orphans\" WHERE "
                "o=?2)",
                made, old);
        if (moved) {
            adopted.entries += sqlite3_changes(db);
            adopted.renamed.append(name);
        }
    }
    moved = moved && run(db, "DROP TABLE temp.\"kc_orphans\"");
    // Then the items whose contents rows were lost, by id.
    if (moved && items > 0) {
        // The loop left next at the first unused number: if 2 was the highest and two playlists
        // were recovered as 3 and 4, this one is 5.
        const QString name = recoveredName(next);
        const qint64 made = createPlaylist(db, name);
        moved = made != 0 && run(db,
                                 "INSERT INTO \"KcPlaylist_items\"(\"object_id\",\"index\",\"value\") "
                                 "SELECT ?1,row_number() OVER (ORDER BY \"id\")-1,\"id\" FROM "
                                 "\"KcPlaylistItem\" WHERE \"id\" NOT IN (SELECT \"value\" FROM "
                                 "\"KcPlaylist_items\")",
                                 made);
        if (moved) {
            adopted.entries += int(items);
            adopted.unlisted = name;
        }
    }
    // No further statement is run on db once moved is false, so the message is still that of the
    // failure. Nothing is undone here; that is up to the caller's transaction.
    if (!moved) {
        qCWarning(lcLibrary) << "KcPlaylistSalvage::adoptOrphans:" << sqlite3_errmsg(db);
        return {};
    }
    // Only the unlisted items gained a contents row here; the moved rows were already counted as
    // kept.
    if (kdb::KcSalvagedTable *contents = report.table(QStringLiteral("KcPlaylist_items"))) {
        contents->kept += int(items);
        contents->lost = std::max(0, contents->lost - int(items));
    }
    // QString::arg fills the lowest marker left, so restored comes last although its %6 stands
    // first in the text.
    qCWarning(lcLibrary).noquote()
        << QStringLiteral("KcPlaylistSalvage::adoptOrphans: %6 entries put back in their places from the "
                          "indexes, %1 entries of %2 lost playlists and %3 unlisted items given a playlist "
                          "again, %4 entries of %5 temporary playlists dropped")
               .arg(adopted.entries - items)
               .arg(adopted.renamed.size())
               .arg(items)
               .arg(dropped)
               .arg(temporary.size())
               .arg(restored);
    return adopted;
}

} // namespace playlist
