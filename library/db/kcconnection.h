#ifndef KCCONNECTION_H
#define KCCONNECTION_H

#include "library/db/kcstatement.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>

struct sqlite3;

namespace kdb
{

// One SQLite connection to the database file, owned, with its cache of
// prepared statements. A connection is used by one thread at a time: the
// database's pool lends it to a transaction for the transaction's life.
//
// Set up on open: extended result codes, a 5 s busy time-out, foreign keys on,
// synchronous=NORMAL when the file is in WAL mode, a 2 MB page cache (an
// addition's writer and readers each fill theirs; pages it lets go of are
// read again from the system's file cache), and reads through a memory map of up to 256 MB (a large
// playlist's rows are read without copying every page into the cache) unless setMapped(false) turned the map
// off. Opening throws KexDbException (KeDbError::Database) with the path and SQLite's message.
class KcConnection
{
public:
    KcConnection(const QString &path, bool wal);
    ~KcConnection();
    KcConnection(const KcConnection &) = delete;
    KcConnection &operator=(const KcConnection &) = delete;

    // The statement for sql, prepared at its first use on this connection and
    // kept until the connection closes. sql must be a constant that lives as
    // long as the program: it is the cache key.
    KcStatement &statement(const char *sql);
    // The statement for a text put together at run time (a query and its
    // condition), prepared at the text's first use on this connection and
    // kept until the connection closes: callers make few distinct texts.
    KcStatement &statementFor(const QByteArray &sql);
    // A statement prepared for one use (schema statements, probes).
    std::unique_ptr<KcStatement> prepare(const QByteArray &sql);
    // Runs one statement that returns no rows.
    void run(const char *sql);
    // The rowid of the last INSERT, as an unsigned 32-bit id.
    quint32 lastInsertId() const;
    // Whether an SQLite transaction is open on this connection.
    bool inTransaction() const;
    // Reads through the map of the file, or without one; outside a transaction.
    void setMapped(bool mapped);
    // Gives back the pages of the page cache that no statement holds, as
    // after a read whose pages the next commit of another connection makes
    // stale anyway. Pages a statement or a write holds stay.
    void releaseCache();

private:
    sqlite3 *m_db = nullptr;
    QHash<const char *, std::shared_ptr<KcStatement>> m_statements;
    QHash<QByteArray, std::shared_ptr<KcStatement>> m_composed;
    bool m_mapped = true;
};

} // namespace kdb

#endif // KCCONNECTION_H
