/*
 * Judges a damaged SQLite file, sets a copy of it aside, copies its readable rows into a new
 * database and renames that into place. In rebuild the caller first creates the schema in the new
 * file. Then one transaction takes the rows table by table, raises the id counters, runs the
 * caller's adopt step and resolves links to lost rows, and an integrity check follows the commit.
 * One KcSalvageReport travels through these steps, and its counts are adjusted along the way. The
 * functions that touch files rely on sync to get contents and folder entries onto the disk in a
 * fixed order. The only state shared between calls is the observer, which a mutex guards.
 */
#include "library/db/kcdatabasesalvage.h"

#include "library/db/kcsalvagetablecopy.h"

#include "library/kclibrarylog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <optional>
#include <unistd.h>
#include <utility>

namespace kdb
{

namespace
{

struct CloseDb {
    void operator()(sqlite3 *db) const noexcept { sqlite3_close(db); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;
using Statement = KcSqliteStatement;

// The connections report extended codes, whose low byte is the basic code, so the mask is needed:
// 267 (SQLITE_CORRUPT_VTAB) & 0xff is 11, SQLITE_CORRUPT.
bool isDamage(int code) noexcept
{
    return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB;
}

// Succeeds on a damaged file too, as a rule: SQLite reads the contents only with the first
// statement, so damage shows up when something is prepared or stepped.
Db openFile(const QString &path, int flags)
{
    sqlite3 *raw = nullptr;
    const int code = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    // SQLite usually hands out a handle even when opening fails, so it is owned before the code is
    // looked at and closed on either path.
    Db db(raw);
    if (code != SQLITE_OK)
        return {};
    sqlite3_extended_result_codes(raw, 1);
    // Waits up to five seconds for a lock held by another connection before answering SQLITE_BUSY.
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

// A NULL column gives a null pointer here, which fromUtf8 turns into a null string.
QString columnText(sqlite3_stmt *statement, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)));
}

// SQLite's own tables, such as sqlite_sequence, are left out; keepCounters deals with that one. An
// error ends the list early with the names read so far.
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

// Clears or drops (and counts) the rows whose links name rows that were lost,
// until none is left: dropping an item leaves the contents rows that listed
// it without their item.
void dropDanglingLinks(sqlite3 *db, const QStringList &dropOrphans, KcSalvageReport &report)
{
    // A fix that fails leaves its violation to be found again in every round, so the bound is what
    // makes the loop end.
    for (int round = 0; round < 16; ++round) {
        struct Violation {
            QString table;
            qint64 rowid;
            int key;
        };
        // The violations are gathered first and the check is finalized before any fix, because the
        // fixes change the very tables the check reads.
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
            // The check names only the number of the foreign key; this list maps it to the column
            // in the child table. For a key of several columns the last one is taken, and one NULL
            // among them is enough for SQLite to stop checking the link.
            const Statement keys = prepare(db, "PRAGMA foreign_key_list(" + quoted(violation.table) + ')');
            while (keys && sqlite3_step(keys.get()) == SQLITE_ROW)
                if (sqlite3_column_int(keys.get(), 0) == violation.key)
                    column = columnText(keys.get(), 3);
            bool nullable = false;
            const Statement info = prepare(db, "PRAGMA table_info(" + quoted(violation.table) + ')');
            while (info && sqlite3_step(info.get()) == SQLITE_ROW)
                if (columnText(info.get(), 1) == column)
                    nullable = sqlite3_column_int(info.get(), 3) == 0;
            // A NOT NULL link always costs the row. A link that may be NULL is cleared and its row
            // stays, unless the table is in dropOrphans. A column that was not found leaves
            // nothing to clear, so the row goes.
            const bool drop = !nullable || column.isEmpty() || dropOrphans.contains(violation.table);
            const Statement fix =
                prepare(db, drop ? "DELETE FROM " + quoted(violation.table) + " WHERE rowid=?"
                                 : "UPDATE " + quoted(violation.table) + " SET " + quoted(column) +
                                       "=NULL WHERE rowid=?");
            if (!fix)
                continue;
            sqlite3_bind_int64(fix.get(), 1, violation.rowid);
            // A row with two broken links is listed twice, and its second DELETE also ends in
            // SQLITE_DONE but changes nothing. Asking for the number of changes counts the row
            // once: kept 10 and lost 2 become 9 and 3.
            if (sqlite3_step(fix.get()) == SQLITE_DONE && drop && sqlite3_changes(db) > 0) {
                if (KcSalvagedTable *counts = report.table(violation.table)) {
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
    // Preparing this fails when the source has no sqlite_sequence or its catalogue cannot be read;
    // the copy then keeps its own counters.
    const Statement counters = prepare(source, "SELECT name,seq FROM sqlite_sequence");
    // The two statements run as a pair for each table: this one lifts a counter that is lower, the
    // next adds one that is absent. With 40 in the copy and 57 in the source the result is 57, so
    // ids 41 to 57 are not handed out again; a counter already at 60 stays.
    const Statement raise = prepare(target, "UPDATE sqlite_sequence SET seq=?2 WHERE name=?1 AND seq<?2");
    const Statement add = prepare(target, "INSERT INTO sqlite_sequence(name,seq) SELECT ?1,?2 WHERE NOT "
                                          "EXISTS(SELECT 1 FROM sqlite_sequence WHERE name=?1)");
    if (!counters || !raise || !add)
        return;
    while (sqlite3_step(counters.get()) == SQLITE_ROW) {
        const QString table = columnText(counters.get(), 0);
        const qint64 seq = sqlite3_column_int64(counters.get(), 1);
        // Tables the new schema does not have are passed over.
        KcSalvagedTable *counts = report.table(table);
        if (!counts)
            continue;
        // Where the reading ended in damage, the ids above the last one read
        // were handed out: those rows, unless they were deleted before, are
        // lost too.
        const auto last = damagedTail.constFind(table);
        // With 90 as the last id read and a counter of 120, 30 rows are added to the lost ones.
        // The counter comes from a damaged file and may be absurdly large, so the difference is
        // limited to what fits an int.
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

bool isFull(int code) noexcept
{
    return (code & 0xff) == SQLITE_FULL;
}

// Guards syncObserver and is held while the observer runs, so calls from several threads reach it
// one at a time. The mutex is not recursive: an observer that calls sync or setSyncObserver itself
// would deadlock.
QMutex observerMutex;
std::function<void(const QString &)> syncObserver;

void observe(const QString &what)
{
    const QMutexLocker locker(&observerMutex);
    if (syncObserver)
        syncObserver(what);
}

// rename replaces an existing file in one step, which QFile::rename refuses to do; replace depends
// on this. The observer hears of the rename before it is tried, so also of one that fails.
bool renameFile(const QString &from, const QString &to)
{
    observe(QStringLiteral("rename %1 %2").arg(from, to));
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The side files go too, because SQLite would take a leftover log or journal for part of the next
// database made under this name. Files that do not exist are no error.
void removeDatabase(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// Fifteen characters and the terminating zero make the 16 bytes a database file starts with, so
// sizeof, which counts the zero, is the right length.
constexpr char Magic[] = "SQLite format 3";

// Writes the highest byte first: 258 becomes 0, 0, 1, 2. The four bytes from at must lie within
// the array.
void putBigEndian(QByteArray &bytes, int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (24 - 8 * i)) & 0xff);
}

// The 100-byte header a database of these pages had, as far as the pages
// tell it: the page size, the number of pages, a schema in UTF-8 and no
// free pages.
QByteArray header(qint64 pageSize, qint64 fileSize)
{
    QByteArray bytes(100, 0);
    std::memcpy(bytes.data(), Magic, sizeof Magic);
    // The field has two bytes, highest first, so 4096 is stored as 16, 0. 65536 does not fit, and
    // the format writes it as the value 1.
    bytes[16] = char(pageSize == 65536 ? 0 : (pageSize >> 8) & 0xff);
    bytes[17] = char(pageSize == 65536 ? 1 : pageSize & 0xff);
    bytes[18] = 1; // no write-ahead log: its frames belong to a header that is gone
    bytes[19] = 1;
    // The format fixes these three payload fractions, and SQLite refuses a file with others. Byte
    // 20 stays 0: no space is reserved at the end of the pages.
    bytes[21] = 64;
    bytes[22] = 32;
    bytes[23] = 32;
    putBigEndian(bytes, 24, 1);                            // change counter
    putBigEndian(bytes, 28, quint32(fileSize / pageSize)); // pages
    putBigEndian(bytes, 40, 1);                            // schema cookie
    putBigEndian(bytes, 44, 4);                            // schema format
    putBigEndian(bytes, 56, 1);                            // UTF-8
    // SQLite believes the page count at 28 only when this number equals the change counter at 24,
    // so both are 1.
    putBigEndian(bytes, 92, 1);                            // the page count is valid
    putBigEndian(bytes, 96, SQLITE_VERSION_NUMBER);
    return bytes;
}

// Whether the catalogue of db reads whole and names only pages it has.
bool catalogueReads(sqlite3 *db)
{
    const Statement pages = prepare(db, "PRAGMA page_count");
    if (!pages || sqlite3_step(pages.get()) != SQLITE_ROW)
        return false;
    const qint64 count = sqlite3_column_int64(pages.get(), 0);
    const Statement roots = prepare(db, "SELECT rootpage FROM sqlite_master");
    if (!roots)
        return false;
    int code;
    int tables = 0;
    while ((code = sqlite3_step(roots.get())) == SQLITE_ROW) {
        const qint64 root = sqlite3_column_int64(roots.get(), 0);
        // Views and triggers have no root page and read as 0, so 0 passes. A file of 40960 bytes
        // tried with pages of 4096 has 10 pages, and a root of 12 rules that size out.
        if (root < 0 || root > count)
            return false;
        ++tables;
    }
    // The walk must have reached its end rather than an error, and an empty catalogue does not
    // count as proof of the page size.
    return code == SQLITE_DONE && tables > 0;
}

// The file at path read into memory behind a header rebuilt from its pages:
// the first page size at which its catalogue reads. Null when none does.
Db withRebuiltHeader(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = file.size();
    // Page 1 holds the catalogue's root: a b-tree page of a table.
    char type = 0;
    // The first 100 bytes of page 1 are the file header, so its page type stands at offset 100:
    // 0x0d for a leaf, 0x05 for an interior page. With another value page 1 itself is damaged and
    // no header would help.
    if (!file.seek(100) || file.read(&type, 1) != 1 || (type != 0x0d && type != 0x05))
        return {};
    for (const qint64 pageSize : {4096, 1024, 2048, 8192, 16384, 32768, 65536, 512}) {
        // The file must be a whole number of pages, at least two. 20480 bytes fit 4096 (5 pages)
        // but not 8192, which leaves 4096 over.
        if (size < 2 * pageSize || size % pageSize != 0)
            continue;
        // The memory must come from SQLite's allocator, because the deserialized database takes it
        // over and frees it with sqlite3_free when it closes. The whole file is held in memory.
        auto *bytes = static_cast<unsigned char *>(sqlite3_malloc64(sqlite3_uint64(size)));
        if (!bytes)
            return {};
        const QByteArray head = header(pageSize, size);
        std::memcpy(bytes, head.constData(), 100);
        if (!file.seek(100) || file.read(reinterpret_cast<char *>(bytes) + 100, size - 100) != size - 100) {
            sqlite3_free(bytes);
            return {};
        }
        Db db = openFile(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE);
        if (!db ||
            sqlite3_deserialize(db.get(), "main", bytes, size, size,
                                SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK)
            continue; // the bytes are freed by the failed call
        // With a wrong page size the connection closes at the end of this round and takes its
        // buffer with it, so the next size starts from a new one.
        if (catalogueReads(db.get()))
            return db;
    }
    return {};
}

// The damaged file, through a connection that cannot write, so that not even
// a recovery of its journal changes it; a file whose header is damaged is
// read behind one rebuilt from its pages.
Db openSource(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    // Only the 16 magic bytes decide. A header damaged further on is opened in the ordinary way.
    const bool headerSound =
        file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray(Magic, sizeof Magic);
    file.close();
    if (headerSound)
        return openFile(path, SQLITE_OPEN_READONLY);
    Db db = withRebuiltHeader(path);
    if (db)
        qCWarning(lcLibrary)
            << "KcDatabaseSalvage::rebuild: the header of the damaged file is rebuilt from its pages";
    return db;
}

// The callers close their connection to target and fetch its error code first, since the code is
// gone with the connection. Always false, so that it can be returned directly.
bool failRebuild(const QString &target, KcSalvageReport *report, int code)
{
    report->diskFull = report->diskFull || isFull(code);
    removeDatabase(target);
    return false;
}

// A sound database answers with the single row "ok", a faulty one with a row for each fault, so
// the first row is enough. Foreign keys are not part of this check.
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

// The pointer leads into the list and is good only until tables is changed, so it should be used
// at once and not kept.
KcSalvagedTable *KcSalvageReport::table(const QString &name)
{
    for (KcSalvagedTable &counts : tables)
        if (counts.name == name)
            return &counts;
    return nullptr;
}

const KcSalvagedTable *KcSalvageReport::table(const QString &name) const
{
    for (const KcSalvagedTable &counts : tables)
        if (counts.name == name)
            return &counts;
    return nullptr;
}

KcDatabaseSalvage::Verdict KcDatabaseSalvage::check(const QString &path)
{
    if (QFileInfo(path).isDir())
        return Verdict::Unreadable;
    const Db db = openFile(path, SQLITE_OPEN_READONLY);
    if (!db)
        return Verdict::Unreadable;
    // Makes SQLite check the cells of each page as it is read, so that a malformed page is noticed
    // there.
    run(db.get(), "PRAGMA cell_size_check=ON");
    const Statement check = prepare(db.get(), "PRAGMA quick_check");
    // Preparing already reads the header and the schema, so a file that is not a database
    // (SQLITE_NOTADB) ends here as Damaged.
    if (!check)
        return isDamage(sqlite3_extended_errcode(db.get())) ? Verdict::Damaged : Verdict::Unreadable;
    const int code = sqlite3_step(check.get());
    if (code == SQLITE_ROW)
        return columnText(check.get(), 0) == QLatin1String("ok") ? Verdict::Sound : Verdict::Damaged;
    // Errors that say nothing about the contents, such as a lock that outlasts the wait, do not
    // condemn the file.
    return isDamage(code) || isDamage(sqlite3_extended_errcode(db.get())) ? Verdict::Damaged
                                                                          : Verdict::Unreadable;
}

QStringList KcDatabaseSalvage::copiesOf(const QString &path)
{
    const QFileInfo file(path);
    const QString prefix = file.fileName() + QStringLiteral(".damaged-");
    QStringList names = file.dir().entryList({prefix + QLatin1Char('*')},
                                             QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    // A log belongs to the copy it is named after and is no copy of its own. Folders stay listed,
    // since keepAside may have moved one aside.
    names.removeIf([](const QString &name) { return name.endsWith(QLatin1String("-wal")); });
    // "YYYYMMDD-HHMMSS", then "-n" for the n-th copy of that second.
    const auto order = [&prefix](const QString &name) {
        const QString stamp = name.mid(prefix.size(), 15);
        bool numbered = false;
        // The stamp has 15 characters and a hyphen follows, so the number starts at 16; without
        // one the copy is the first of its second. Comparing numbers puts "-10" after "-2", which
        // comparing text would not.
        const int n = name.mid(prefix.size() + 16).toInt(&numbered);
        return std::make_pair(stamp, numbered ? n : 1);
    };
    std::sort(names.begin(), names.end(),
              [&order](const QString &a, const QString &b) { return order(a) < order(b); });
    QStringList paths;
    for (const QString &name : std::as_const(names))
        paths << file.dir().filePath(name);
    return paths;
}

void KcDatabaseSalvage::pruneCopies(const QString &path, int keep)
{
    QStringList copies = copiesOf(path);
    // keep must not be negative. A copy leaves the list whether or not its removal succeeds, so
    // the loop ends: with 5 copies and keep 3 the first two go.
    while (copies.size() > keep) {
        const QString oldest = copies.takeFirst();
        if (QFileInfo(oldest).isDir())
            QDir(oldest).removeRecursively();
        else
            QFile::remove(oldest);
        QFile::remove(oldest + QStringLiteral("-wal"));
    }
}

QString KcDatabaseSalvage::keepAside(const QString &path, const QString &reuse)
{
    QString aside = reuse;
    // A folder is moved rather than copied, so it takes a new name even when reuse is given.
    if (aside.isEmpty() || QFileInfo(path).isDir()) {
        const QString stem = path + QStringLiteral(".damaged-") +
                             QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        // Numbered after every copy of that second, even one removed since,
        // so that the names keep the order of the copies.
        int last = 0;
        // If "-2" and "-3" are left of this second, the next is "-4". Taking the free name without
        // a number would make the newest copy sort as the oldest, and pruneCopies would remove it
        // first.
        for (const QString &copy : copiesOf(path)) {
            if (copy == stem)
                last = std::max(last, 1);
            else if (copy.startsWith(stem + QLatin1Char('-')))
                last = std::max(last, copy.mid(stem.size() + 1).toInt());
        }
        const auto name = [&stem](int number) {
            return number == 1 ? stem : stem + QLatin1Char('-') + QString::number(number);
        };
        for (aside = name(++last);
             QFileInfo::exists(aside) || QFileInfo::exists(aside + QStringLiteral("-wal"));)
            aside = name(++last);
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (QFileInfo(path).isDir())
        return renameFile(path, aside) && sync(folder) ? aside : QString();
    const QString wal = path + QStringLiteral("-wal");
    // The log may hold committed transactions the main file does not have yet, so a copy without
    // it could lack the latest rows. A missing log has size 0.
    const bool withWal = QFileInfo(wal).size() > 0;
    // QFile::copy does not overwrite, so what an interrupted run left under a reused name has to
    // go first.
    QFile::remove(aside);
    QFile::remove(aside + QStringLiteral("-wal"));
    // Contents are flushed before the folder that names them, and the first failure skips the rest
    // and leads to the cleanup below.
    const bool copied = QFile::copy(path, aside) && sync(aside) &&
                        (!withWal || (QFile::copy(wal, aside + QStringLiteral("-wal")) &&
                                      sync(aside + QStringLiteral("-wal")))) &&
                        sync(folder);
    if (copied)
        return aside;
    QFile::remove(aside);
    QFile::remove(aside + QStringLiteral("-wal"));
    return {};
}

bool KcDatabaseSalvage::rebuild(const QString &source, const QString &target,
                                const std::function<void(const QSharedPointer<KcDatabase> &)> &prepareSchema,
                                const Adopt &adopt, const QStringList &dropOrphans, KcSalvageReport *report)
{
    *report = {};
    // SQLite would otherwise open an existing target and the schema would meet old tables.
    removeDatabase(target);
    try {
        prepareSchema(KcDatabase::open(target));
    } catch (const KexDbException &error) {
        error.warn("KcDatabaseSalvage::rebuild");
        return failRebuild(target, report, error.sqliteCode());
    }
    Db into = openFile(target, SQLITE_OPEN_READWRITE);
    const Db from = openSource(source);
    if (!into || !run(into.get(), "PRAGMA foreign_keys=OFF") || !run(into.get(), "BEGIN")) {
        const int code = into ? sqlite3_extended_errcode(into.get()) : 0;
        into.reset();
        return failRebuild(target, report, code);
    }
    // The tables whose reading ended in damage, with the last id read.
    QHash<QString, qint64> damagedTail;
    if (from) {
        run(from.get(), "PRAGMA cell_size_check=ON");
        // Reads a file shorter than its header says (cut off) as far as it
        // goes, where SQLite would otherwise refuse it whole.
        run(from.get(), "PRAGMA writable_schema=ON");
        // The new schema decides which tables and columns are asked for, so a damaged catalogue in
        // the source cannot hide a table from the report.
        for (const QString &table : tablesOf(into.get())) {
            report->tables.append({table, 0, 0});
            KcSalvageTableCopy copy(from.get(), into.get(), table, columnsOf(into.get(), table));
            if (!copy.readable()) {
                // No id was read, so 0 makes keepCounters count the whole range up to the table's
                // counter as lost.
                damagedTail.insert(table, 0);
                continue;
            }
            qint64 last = 0;
            const bool damagedEnd = copy.copy(report->tables.last(), &last);
            // Damage in the source costs single rows, but a failed write concerns the new file and
            // ends the whole rebuild.
            if (copy.writeFailure() != 0) {
                qCWarning(lcLibrary) << "KcDatabaseSalvage::rebuild: the new file cannot be written:"
                                     << sqlite3_errstr(copy.writeFailure());
                into.reset();
                return failRebuild(target, report, copy.writeFailure());
            }
            if (damagedEnd)
                damagedTail.insert(table, last);
        }
        // Runs after the last table, when the copied rows have set the copy's own counters and
        // damagedTail is complete.
        keepCounters(from.get(), into.get(), *report, damagedTail);
    } else {
        // Without a readable source the rebuild goes on and yields the empty schema, with zero
        // counts for each table.
        for (const QString &table : tablesOf(into.get()))
            report->tables.append({table, 0, 0});
    }
    if (adopt)
        adopt(from.get(), into.get(), *report);
    // Has to follow adopt: it would clear or delete the very links that adopt can still mend.
    dropDanglingLinks(into.get(), dropOrphans, *report);
    // A full disk may show only now, when the pages are written out.
    if (!run(into.get(), "COMMIT")) {
        const int code = sqlite3_extended_errcode(into.get());
        qCWarning(lcLibrary) << "KcDatabaseSalvage::rebuild: the new file cannot be written:"
                             << sqlite3_errstr(code);
        into.reset();
        return failRebuild(target, report, code);
    }
    if (!integrityOk(into.get())) {
        qCWarning(lcLibrary) << "KcDatabaseSalvage::rebuild: the rebuilt database fails its integrity check";
        into.reset();
        return failRebuild(target, report, 0);
    }
    return true;
}

bool KcDatabaseSalvage::replace(const QString &fresh, const QString &path)
{
    // Left over from the rebuild's own connections, if any.
    QFile::remove(fresh + QStringLiteral("-shm"));
    // Rows still in a log of the new file would stay behind when only the main file is renamed, so
    // the exchange is refused.
    if (QFileInfo::exists(fresh + QStringLiteral("-wal")))
        return false;
    const QString folder = QFileInfo(path).absolutePath();
    // Were the rename to reach the disk before the contents, a power cut could leave path naming
    // an incomplete file.
    if (!sync(fresh) || !sync(folder))
        return false;
    // An old log or journal left beside the new file could be played back into it, so these go
    // before the rename.
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    QFile::remove(path + QStringLiteral("-journal"));
    if (!renameFile(fresh, path))
        return false;
    // The rename itself is on the disk only with the folder.
    sync(folder);
    return true;
}

bool KcDatabaseSalvage::sync(const QString &path)
{
    observe(QStringLiteral("sync ") + path);
    // A read-only descriptor is enough for fsync and the only kind a folder can be opened with.
    // Flushing a folder puts its entries, such as new and renamed files, on the disk.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    if (!synced)
        qCWarning(lcLibrary).noquote() << "KcDatabaseSalvage::sync:" << path << std::strerror(errno);
    ::close(fd);
    return synced;
}

void KcDatabaseSalvage::setSyncObserver(std::function<void(const QString &)> observer)
{
    // Waits for a running call to finish, so the previous observer is not called any more once
    // this returns.
    const QMutexLocker locker(&observerMutex);
    syncObserver = std::move(observer);
}

} // namespace kdb
