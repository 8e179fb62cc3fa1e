#include "library/db/kcdatabasesalvage.h"

#include "library/db/kcsalvagetablecopy.h"

#include "library/kclibrarylog.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>

namespace kdb
{

namespace
{

struct CloseDb {
    void operator()(sqlite3 *db) const noexcept { sqlite3_close(db); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;
using Statement = KcSqliteStatement;

bool isDamage(int code) noexcept
{
    return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB;
}

Db openFile(const QString &path, int flags)
{
    sqlite3 *raw = nullptr;
    const int code = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    Db db(raw);
    if (code != SQLITE_OK)
        return {};
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 5000);
    return db;
}

Statement prepare(sqlite3 *db, const QByteArray &sql)
{
    return prepareSalvage(db, sql);
}

bool run(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

QByteArray quoted(const QString &name)
{
    return quotedName(name);
}

QString columnText(sqlite3_stmt *statement, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)));
}

QStringList tablesOf(sqlite3 *db)
{
    QStringList tables;
    const Statement list = prepare(
        db, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid");
    while (list && sqlite3_step(list.get()) == SQLITE_ROW)
        tables << columnText(list.get(), 0);
    return tables;
}

QStringList columnsOf(sqlite3 *db, const QString &table)
{
    QStringList columns;
    const Statement info = prepare(db, "PRAGMA table_info(" + quoted(table) + ')');
    while (info && sqlite3_step(info.get()) == SQLITE_ROW)
        columns << columnText(info.get(), 1);
    return columns;
}

KcSalvagedTable *countsOf(KcSalvageReport &report, const QString &table)
{
    for (KcSalvagedTable &counts : report.tables)
        if (counts.name == table)
            return &counts;
    return nullptr;
}

// Clears or drops (and counts) the rows whose links name rows that were lost,
// until none is left: dropping an item leaves the contents rows that listed
// it without their item.
void dropDanglingLinks(sqlite3 *db, const QStringList &dropOrphans, KcSalvageReport &report)
{
    for (int round = 0; round < 16; ++round) {
        struct Violation {
            QString table;
            qint64 rowid;
            int key;
        };
        QList<Violation> violations;
        {
            const Statement check = prepare(db, "PRAGMA foreign_key_check");
            while (check && sqlite3_step(check.get()) == SQLITE_ROW)
                violations.append({columnText(check.get(), 0), sqlite3_column_int64(check.get(), 1),
                                   sqlite3_column_int(check.get(), 3)});
        }
        if (violations.isEmpty())
            return;
        for (const Violation &violation : std::as_const(violations)) {
            QString column;
            const Statement keys = prepare(db, "PRAGMA foreign_key_list(" + quoted(violation.table) + ')');
            while (keys && sqlite3_step(keys.get()) == SQLITE_ROW)
                if (sqlite3_column_int(keys.get(), 0) == violation.key)
                    column = columnText(keys.get(), 3);
            bool nullable = false;
            const Statement info = prepare(db, "PRAGMA table_info(" + quoted(violation.table) + ')');
            while (info && sqlite3_step(info.get()) == SQLITE_ROW)
                if (columnText(info.get(), 1) == column)
                    nullable = sqlite3_column_int(info.get(), 3) == 0;
            const bool drop = !nullable || column.isEmpty() || dropOrphans.contains(violation.table);
            const Statement fix =
                prepare(db, drop ? "DELETE FROM " + quoted(violation.table) + " WHERE rowid=?"
                                 : "UPDATE " + quoted(violation.table) + " SET " + quoted(column) +
                                       "=NULL WHERE rowid=?");
            if (!fix)
                continue;
            sqlite3_bind_int64(fix.get(), 1, violation.rowid);
            if (sqlite3_step(fix.get()) == SQLITE_DONE && drop && sqlite3_changes(db) > 0) {
                if (KcSalvagedTable *counts = countsOf(report, violation.table)) {
                    --counts->kept;
                    ++counts->lost;
                }
            }
        }
    }
}

// The id counters of the damaged file, as far as they can be read: the
// copy's own only reach the highest id kept.
void keepCounters(sqlite3 *source, sqlite3 *target, KcSalvageReport &report,
                  const QHash<QString, qint64> &damagedTail)
{
    const Statement counters = prepare(source, "SELECT name,seq FROM sqlite_sequence");
    const Statement raise = prepare(target, "UPDATE sqlite_sequence SET seq=?2 WHERE name=?1 AND seq<?2");
    const Statement add = prepare(target, "INSERT INTO sqlite_sequence(name,seq) SELECT ?1,?2 WHERE NOT "
                                          "EXISTS(SELECT 1 FROM sqlite_sequence WHERE name=?1)");
    if (!counters || !raise || !add)
        return;
    while (sqlite3_step(counters.get()) == SQLITE_ROW) {
        const QString table = columnText(counters.get(), 0);
        const qint64 seq = sqlite3_column_int64(counters.get(), 1);
        KcSalvagedTable *counts = countsOf(report, table);
        if (!counts)
            continue;
        // Where the reading ended in damage, the ids above the last one read
        // were handed out: those rows, unless they were deleted before, are
        // lost too.
        const auto last = damagedTail.constFind(table);
        if (last != damagedTail.constEnd() && seq > *last)
            counts->lost += int(std::clamp<qint64>(seq - *last, 0, 1 << 30));
        for (sqlite3_stmt *statement : {raise.get(), add.get()}) {
            const QByteArray name = table.toUtf8();
            sqlite3_bind_text(statement, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(statement, 2, seq);
            sqlite3_step(statement);
            sqlite3_reset(statement);
        }
    }
}

bool integrityOk(sqlite3 *db)
{
    const Statement check = prepare(db, "PRAGMA integrity_check");
    return check && sqlite3_step(check.get()) == SQLITE_ROW &&
           columnText(check.get(), 0) == QLatin1String("ok");
}

} // namespace

int KcSalvageReport::kept() const
{
    int sum = 0;
    for (const KcSalvagedTable &table : tables)
        sum += table.kept;
    return sum;
}

int KcSalvageReport::lost() const
{
    int sum = 0;
    for (const KcSalvagedTable &table : tables)
        sum += table.lost;
    return sum;
}

KcDatabaseSalvage::Verdict KcDatabaseSalvage::check(const QString &path)
{
    if (QFileInfo(path).isDir())
        return Verdict::Unreadable;
    const Db db = openFile(path, SQLITE_OPEN_READONLY);
    if (!db)
        return Verdict::Unreadable;
    run(db.get(), "PRAGMA cell_size_check=ON");
    const Statement check = prepare(db.get(), "PRAGMA quick_check");
    if (!check)
        return isDamage(sqlite3_extended_errcode(db.get())) ? Verdict::Damaged : Verdict::Unreadable;
    const int code = sqlite3_step(check.get());
    if (code == SQLITE_ROW)
        return columnText(check.get(), 0) == QLatin1String("ok") ? Verdict::Sound : Verdict::Damaged;
    return isDamage(code) || isDamage(sqlite3_extended_errcode(db.get())) ? Verdict::Damaged
                                                                          : Verdict::Unreadable;
}

QString KcDatabaseSalvage::keepAside(const QString &path)
{
    const QString stem = path + QStringLiteral(".damaged-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = stem;
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo::exists(aside + QStringLiteral("-wal")); ++n)
        aside = stem + QLatin1Char('-') + QString::number(n);
    if (QFileInfo(path).isDir())
        return std::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) == 0
                   ? aside
                   : QString();
    if (!QFile::copy(path, aside))
        return {};
    const QString wal = path + QStringLiteral("-wal");
    if (QFileInfo(wal).size() > 0 && !QFile::copy(wal, aside + QStringLiteral("-wal"))) {
        QFile::remove(aside);
        return {};
    }
    return aside;
}

bool KcDatabaseSalvage::rebuild(const QString &source, const QString &target,
                                const std::function<void(const QSharedPointer<KcDatabase> &)> &prepareSchema,
                                const QStringList &dropOrphans, KcSalvageReport *report)
{
    *report = {};
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(target + QLatin1String(suffix));
    try {
        prepareSchema(KcDatabase::open(target));
    } catch (const KexDbException &error) {
        error.warn("KcDatabaseSalvage::rebuild");
        return false;
    }
    const Db into = openFile(target, SQLITE_OPEN_READWRITE);
    // The damaged file is read through a connection that cannot write, so
    // that not even a recovery of its journal changes it.
    const Db from = QFileInfo(source).isFile() ? openFile(source, SQLITE_OPEN_READONLY) : Db();
    if (!into || !run(into.get(), "PRAGMA foreign_keys=OFF") || !run(into.get(), "BEGIN"))
        return false;
    // The tables whose reading ended in damage, with the last id read.
    QHash<QString, qint64> damagedTail;
    if (from) {
        run(from.get(), "PRAGMA cell_size_check=ON");
        // Reads a file shorter than its header says (cut off) as far as it
        // goes, where SQLite would otherwise refuse it whole.
        run(from.get(), "PRAGMA writable_schema=ON");
        for (const QString &table : tablesOf(into.get())) {
            report->tables.append({table, 0, 0});
            KcSalvageTableCopy copy(from.get(), into.get(), table, columnsOf(into.get(), table));
            if (!copy.readable()) {
                damagedTail.insert(table, 0);
                continue;
            }
            qint64 last = 0;
            if (copy.copy(report->tables.last(), &last))
                damagedTail.insert(table, last);
        }
        keepCounters(from.get(), into.get(), *report, damagedTail);
    } else {
        for (const QString &table : tablesOf(into.get()))
            report->tables.append({table, 0, 0});
    }
    dropDanglingLinks(into.get(), dropOrphans, *report);
    if (!run(into.get(), "COMMIT"))
        return false;
    if (!integrityOk(into.get())) {
        qCWarning(lcLibrary) << "KcDatabaseSalvage::rebuild: the rebuilt database fails its integrity check";
        return false;
    }
    return true;
}

bool KcDatabaseSalvage::replace(const QString &fresh, const QString &path)
{
    // Left over from the rebuild's own connections, if any.
    QFile::remove(fresh + QStringLiteral("-shm"));
    if (QFileInfo::exists(fresh + QStringLiteral("-wal")))
        return false;
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    QFile::remove(path + QStringLiteral("-journal"));
    return std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) == 0;
}

} // namespace kdb
