/*
 * Copies one table row by row between two SQLite connections with three prepared statements: a
 * scan from a given rowid, a probe for a single row and an insert. copy() runs the scan until it
 * ends or fails; after a failure nextReadable() uses probe() to find a rowid to resume from, and
 * the scan starts again there. Callers check readable() first, because copy() uses the statements
 * without testing them.
 */
#include "library/db/kcsalvagetablecopy.h"

#include "library/db/kcdatabasesalvage.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>

namespace kdb
{

namespace
{

int asCount(qint64 rows) noexcept
{
    // Keeps one gap within an int: a gap of 5000000000 ids counts as 1073741824.
    return int(std::clamp<qint64>(rows, 0, 1 << 30));
}

// A failure of the new file's disk rather than a row it refuses.
bool isWriteFailure(int code) noexcept
{
    // The low byte is SQLite's primary code, so extended codes such as SQLITE_IOERR_WRITE match as
    // well.
    return (code & 0xff) == SQLITE_FULL || (code & 0xff) == SQLITE_IOERR;
}

} // namespace

void KcSqliteFinalize::operator()(sqlite3_stmt *statement) const noexcept
{
    sqlite3_finalize(statement);
}

KcSqliteStatement prepareSalvage(sqlite3 *db, const QByteArray &sql)
{
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &raw, nullptr) != SQLITE_OK)
        return {};
    return KcSqliteStatement(raw);
}

QByteArray quotedName(const QString &name)
{
    QByteArray text = name.toUtf8();
    text.replace('"', "\"\"");
    return '"' + text + '"';
}

KcSalvageTableCopy::KcSalvageTableCopy(sqlite3 *source, sqlite3 *target, const QString &table,
                                       const QStringList &columns)
{
    // The rowid leads both lists, so columns a and b give rowid,"a","b" with ?,?,? and m_columns
    // becomes 3.
    QByteArray list = "rowid";
    QByteArray marks = "?";
    for (const QString &column : columns) {
        list += ',' + quotedName(column);
        marks += ",?";
    }
    m_select = prepareSalvage(source, "SELECT " + list + " FROM " + quotedName(table) +
                                          " WHERE rowid>=? ORDER BY rowid");
    m_probe = prepareSalvage(source, "SELECT rowid FROM " + quotedName(table) +
                                         " WHERE rowid>=? ORDER BY rowid LIMIT 1");
    m_insert =
        prepareSalvage(target, "INSERT INTO " + quotedName(table) + '(' + list + ")VALUES(" + marks + ')');
    m_columns = int(columns.size()) + 1;
}

KcSalvageTableCopy::~KcSalvageTableCopy() = default;

bool KcSalvageTableCopy::copy(KcSalvagedTable &counts, qint64 *lastKept)
{
    *lastKept = 0;
    bool skipped = false;
    qint64 from = std::numeric_limits<qint64>::min();
    for (;;) {
        bool readAny = false;
        sqlite3_bind_int64(m_select.get(), 1, from);
        int code;
        while ((code = sqlite3_step(m_select.get())) == SQLITE_ROW) {
            const qint64 rowid = sqlite3_column_int64(m_select.get(), 0);
            // Rows out of order come from a damaged page too.
            if ((readAny || skipped) && rowid <= *lastKept) {
                code = SQLITE_CORRUPT;
                break;
            }
            if (skipped)
                counts.lost += asCount(rowid - *lastKept - 1);
            // lastKept moves on before the insert is tried, so a refused row is counted as lost
            // once, below, and does not belong to the next gap.
            skipped = false;
            *lastKept = rowid;
            readAny = true;
            for (int column = 0; column < m_columns; ++column)
                sqlite3_bind_value(m_insert.get(), column + 1, sqlite3_column_value(m_select.get(), column));
            const int inserted = sqlite3_step(m_insert.get());
            // The outcome is already held in inserted; without the reset the next row's values
            // could not be bound.
            sqlite3_reset(m_insert.get());
            if (isWriteFailure(inserted)) {
                m_writeFailure = inserted;
                sqlite3_reset(m_select.get());
                return false;
            }
            // A row whose values the table refuses is as good as lost.
            ++(inserted == SQLITE_DONE ? counts.kept : counts.lost);
        }
        // SQLite refuses to bind to a statement that was stepped and not reset, so this has to
        // come before the next round binds a new start.
        sqlite3_reset(m_select.get());
        if (code == SQLITE_DONE)
            return false;
        // The row after the last one read cannot be read (or, when
        // nothing was read in this round, the first row from on).
        skipped = true;
        // If rows up to 40 were read before the error, the search starts beyond 40. If the round
        // read nothing, it starts beyond from, so each round moves forward.
        const qint64 base = readAny ? *lastKept : from;
        const std::optional<qint64> next = nextReadable(base);
        if (!next || *next <= base)
            return true;
        from = *next;
    }
}

KcSalvageTableCopy::Probe KcSalvageTableCopy::probe(qint64 from, qint64 *rowid)
{
    sqlite3_bind_int64(m_probe.get(), 1, from);
    const int code = sqlite3_step(m_probe.get());
    if (code == SQLITE_ROW)
        *rowid = sqlite3_column_int64(m_probe.get(), 0);
    // The rowid is taken before this, since the reset ends the current row.
    sqlite3_reset(m_probe.get());
    return code == SQLITE_ROW ? Probe::Row : code == SQLITE_DONE ? Probe::Done : Probe::Error;
}

// The first row after base that a seek reaches past the damaged pages.
std::optional<qint64> KcSalvageTableCopy::nextReadable(qint64 base)
{
    constexpr qint64 top = std::numeric_limits<qint64>::max();
    qint64 lo = base;
    qint64 step = 1;
    qint64 hi = 0;
    qint64 found = 0;
    for (;;) {
        // Written as a subtraction so that lo + step cannot overflow. As lo moves up with the
        // doubling step, the starts tried are base + 1, + 3, + 7, + 15 and so on, up to top.
        hi = lo > top - step ? top : lo + step;
        const Probe answer = probe(hi, &found);
        if (answer == Probe::Row)
            break;
        if (answer == Probe::Done || hi == top)
            return std::nullopt;
        lo = hi;
        step = step > top / 2 ? top : step * 2;
    }
    // A seek from hi has answered with a row, while lo is base or a start that failed. With base
    // 100 and seeks working from 110 on, 101, 103 and 107 fail and 115 works; then 111 works, 109
    // fails and 110 works, which leaves hi at 110 and its row in found.
    while (hi - lo > 1) {
        const qint64 middle = lo + (hi - lo) / 2;
        qint64 rowid = 0;
        if (probe(middle, &rowid) == Probe::Row) {
            hi = middle;
            found = rowid;
        } else {
            lo = middle;
        }
    }
    return found;
}

} // namespace kdb
