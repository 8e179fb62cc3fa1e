#ifndef KCSALVAGETABLECOPY_H
#define KCSALVAGETABLECOPY_H

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace kdb
{

struct KcSalvagedTable;

// A statement of the salvage's own connections, finalized when it goes.
struct KcSqliteFinalize {
    void operator()(sqlite3_stmt *statement) const noexcept;
};
using KcSqliteStatement = std::unique_ptr<sqlite3_stmt, KcSqliteFinalize>;

// The statement for sql on db; null when SQLite refuses it (a table or a
// catalogue it cannot read).
KcSqliteStatement prepareSalvage(sqlite3 *db, const QByteArray &sql);
// name in double quotes, for a statement text.
QByteArray quotedName(const QString &name);

// Copies what can still be read of one table of a damaged file into the
// table of the same name of a new one, in rowid order and with the rowids.
// A row or page that answers it is damaged is skipped: a seek past it finds
// the first row beyond that can be read again (galloping forward, then
// narrowing down to the smallest start that works, so that no readable row
// is skipped). Both connections belong to the caller; one thread.
class KcSalvageTableCopy
{
public:
    KcSalvageTableCopy(sqlite3 *source, sqlite3 *target, const QString &table, const QStringList &columns);
    ~KcSalvageTableCopy();
    KcSalvageTableCopy(const KcSalvageTableCopy &) = delete;
    KcSalvageTableCopy &operator=(const KcSalvageTableCopy &) = delete;

    // False when the table cannot be read at all (or not written).
    bool readable() const { return m_select && m_probe && m_insert; }

    // Copies every row it can reach, counting those kept and those skipped
    // (the ids between two rows read, and rows the new table refuses), with
    // the last id read in lastKept (0 when none). Answers whether the table
    // ended in damage: the rows after lastKept could not be reached. A write
    // the new file's disk refuses (full, or failing) ends the copy: see
    // writeFailure().
    bool copy(KcSalvagedTable &counts, qint64 *lastKept);
    // SQLite's code for the write that ended the copy; 0 when none did.
    int writeFailure() const { return m_writeFailure; }

private:
    // What a seek to the first row not below an id answers.
    enum class Probe { Row, Done, Error };

    Probe probe(qint64 from, qint64 *rowid);
    std::optional<qint64> nextReadable(qint64 base);

    KcSqliteStatement m_select;
    KcSqliteStatement m_probe;
    KcSqliteStatement m_insert;
    int m_columns = 0;
    int m_writeFailure = 0;
};

} // namespace kdb

#endif // KCSALVAGETABLECOPY_H
