/*
 * Opens an SQLite file, applies the settings of the connection and hands out prepared statements
 * from two caches, one keyed by the address of a constant text, the other by the text's content.
 * The settings run through the first cache too, so a failed set-up, like the destructor, empties
 * the caches before it closes the handle.
 */
#include "library/db/kcconnection.h"

#include "library/db/kexdbexception.h"

#include <sqlite3.h>

namespace kdb
{

namespace
{

// SQLite counts the memory it uses under one lock of the whole process,
// taken at every allocation: connections on several threads (an addition's
// readers and its writer) wait for one another there. Nothing here reads
// the counts. Only possible before SQLite's first use.
void configureOnce()
{
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    Q_UNUSED(configured);
}

} // namespace

KcConnection::KcConnection(const QString &path, bool wal)
{
    configureOnce();
    const QByteArray fileName = path.toUtf8();
    const int code =
        sqlite3_open_v2(fileName.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        // A failed open usually still leaves a handle, which holds the fuller message; the text is
        // copied before the close frees it.
        const QByteArray message = fileName + ": " + (m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code));
        sqlite3_close(m_db);
        throw KexDbException(KeDbError::Database, code, message);
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, 5000);
    try {
        run("PRAGMA foreign_keys=ON");
        if (wal)
            run("PRAGMA synchronous=NORMAL");
        run("PRAGMA cache_size=-2000");
        run("PRAGMA mmap_size=268435456");
    } catch (const KexDbException &e) {
        // No destructor runs for a constructor that throws, and sqlite3_close refuses to close
        // while statements are not finalized.
        m_statements.clear();
        m_composed.clear();
        sqlite3_close(m_db);
        throw KexDbException(e.error(), e.sqliteCode(), fileName + ": " + e.what());
    }
}

KcConnection::~KcConnection()
{
    // Finalize every statement before closing.
    m_statements.clear();
    m_composed.clear();
    sqlite3_close(m_db);
}

KcStatement &KcConnection::statement(const char *sql)
{
    // The hash compares the pointer, not the characters: a buffer reused for another text would
    // find the statement of the former one.
    auto it = m_statements.constFind(sql);
    if (it == m_statements.constEnd())
        it = m_statements.insert(sql, std::make_shared<KcStatement>(m_db, QByteArray(sql)));
    return **it;
}

KcStatement &KcConnection::statementFor(const QByteArray &sql)
{
    auto it = m_composed.constFind(sql);
    if (it == m_composed.constEnd())
        it = m_composed.insert(sql, std::make_shared<KcStatement>(m_db, sql));
    return **it;
}

std::unique_ptr<KcStatement> KcConnection::prepare(const QByteArray &sql)
{
    return std::make_unique<KcStatement>(m_db, sql);
}

void KcConnection::run(const char *sql)
{
    KcStatement &s = statement(sql);
    KcStatement::Scope scope(s);
    s.execute();
}

quint32 KcConnection::lastInsertId() const
{
    return quint32(quint64(sqlite3_last_insert_rowid(m_db)));
}

bool KcConnection::inTransaction() const
{
    // SQLite turns autocommit off at BEGIN and on again at COMMIT or ROLLBACK, also when an error
    // makes it roll back by itself.
    return sqlite3_get_autocommit(m_db) == 0;
}

void KcConnection::releaseCache()
{
    sqlite3_db_release_memory(m_db);
}

void KcConnection::setMapped(bool mapped)
{
    if (mapped == m_mapped)
        return;
    run(mapped ? "PRAGMA mmap_size=268435456" : "PRAGMA mmap_size=0");
    m_mapped = mapped;
}

} // namespace kdb
