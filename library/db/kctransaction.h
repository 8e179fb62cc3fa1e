#ifndef KCTRANSACTION_H
#define KCTRANSACTION_H

#include <QList>
#include <QSharedPointer>

#include <functional>
#include <memory>

namespace kdb
{

class KcConnection;
class KcDatabase;

// A database transaction, current for the calling thread from construction
// until commit or destruction; destroying it uncommitted rolls it back.
//
// A write transaction (the default) holds the database's writer mutex from
// BEGIN IMMEDIATE to its end, so the program's own writers never meet SQLite's
// busy state and the ids they assign are seen in order by the next writer. A
// read transaction uses a plain BEGIN and no mutex; it must not write.
//
// Each transaction borrows one connection of the database's pool for its life,
// so each thread works on its own connection and prepared statements. One
// transaction per thread: beginning a second one throws
// KexDbException(KeDbError::TransactionActive). Never wait for another thread
// while holding a write transaction.
//
// On a rollback, and after a COMMIT that fails (which the transaction rolls
// back before it throws), every object persisted in it gets back the id it had
// before, so no object keeps the id of a row that was never stored.
class KcTransaction
{
public:
    enum class Mode { Write, Read };

    // Begins on db; throws KexDbException when a transaction is current on this
    // thread, when SQLite cannot begin, or for a write on a database that
    // answered it is damaged (KcDatabase::isDamaged). A write waits first for
    // the verdict of a check of the file (KcDatabase::holdWritesUntil).
    explicit KcTransaction(const QSharedPointer<KcDatabase> &db, Mode mode = Mode::Write);
    ~KcTransaction();
    KcTransaction(const KcTransaction &) = delete;
    KcTransaction &operator=(const KcTransaction &) = delete;

    // Commits; on failure rolls back and throws KexDbException. The
    // transaction is finished either way.
    void commit();

    // The transaction current on the calling thread, or null.
    static KcTransaction *current() noexcept;

    KcDatabase &database() const noexcept { return *m_db; }
    KcConnection &connection() const noexcept { return *m_connection; }
    Mode mode() const noexcept { return m_mode; }
    // Registers what undoes an id write, run if the transaction rolls back.
    void onRollback(std::function<void()> undo);

private:
    void rollback() noexcept;
    void finish() noexcept;

    QSharedPointer<KcDatabase> m_db;
    Mode m_mode;
    std::unique_ptr<KcConnection> m_connection;
    QList<std::function<void()>> m_undo;
    bool m_locked = false;
};

} // namespace kdb

#endif // KCTRANSACTION_H
