/*
 * Runs one SQLite transaction on a pooled connection and ties its end to the object's lifetime. A
 * write waits for the verdict, then locks the writer mutex before it takes a connection. commit()
 * and the destructor both end in finish(), which gives up the connection and unlocks last; the
 * null m_connection it leaves tells the destructor that nothing remains to be done.
 */
#include "library/db/kctransaction.h"

#include "library/db/kcconnection.h"
#include "library/db/kcdatabase.h"
#include "library/db/kexdbexception.h"

#include <sqlite3.h>

namespace kdb
{

namespace
{

thread_local KcTransaction *t_current = nullptr;

} // namespace

KcTransaction::KcTransaction(const QSharedPointer<KcDatabase> &db, Mode mode) : m_db(db), m_mode(mode)
{
    Q_ASSERT(db);
    if (t_current)
        throw KexDbException(KeDbError::TransactionActive);
    if (mode == Mode::Write)
        m_db->awaitVerdict();
    if (mode == Mode::Write && m_db->isDamaged())
        throw KexDbException(KeDbError::Database, SQLITE_CORRUPT,
                             "the database file is damaged: nothing more is written into it");
    if (mode == Mode::Write) {
        m_db->writerMutex().lock();
        m_locked = true;
    }
    try {
        m_connection = m_db->acquire();
        m_connection->run(mode == Mode::Write ? "BEGIN IMMEDIATE" : "BEGIN");
    } catch (...) {
        // A constructor that throws gets no destructor call, so the mutex and any connection are
        // given up here.
        finish();
        throw;
    }
    t_current = this;
}

KcTransaction::~KcTransaction()
{
    if (m_connection) {
        rollback();
        finish();
    }
}

KcTransaction *KcTransaction::current() noexcept
{
    return t_current;
}

void KcTransaction::onRollback(std::function<void()> undo)
{
    m_undo.append(std::move(undo));
}

void KcTransaction::commit()
{
    Q_ASSERT(m_connection);
    try {
        m_connection->run("COMMIT");
    } catch (...) {
        // A failed COMMIT (a deferred foreign key, a full disk) leaves the
        // SQLite transaction open: end it here.
        rollback();
        finish();
        throw;
    }
    m_undo.clear();
    finish();
}

void KcTransaction::rollback() noexcept
{
    if (m_connection->inTransaction()) {
        try {
            m_connection->run("ROLLBACK");
        } catch (const KexDbException &) {
            // The connection is dropped below instead of going back to the pool.
        }
    }
    // Newest first, so an id changed from 0 to 7 to 9 goes back to 7 and then to 0. A callback
    // must not throw: this method is noexcept.
    for (auto it = m_undo.crbegin(); it != m_undo.crend(); ++it)
        (*it)();
    m_undo.clear();
}

void KcTransaction::finish() noexcept
{
    if (t_current == this)
        t_current = nullptr;
    // A connection whose ROLLBACK failed is still in a transaction and must not reach the pool's
    // next borrower.
    if (m_connection && !m_connection->inTransaction())
        m_db->release(std::move(m_connection));
    m_connection.reset();
    if (m_locked) {
        m_db->writerMutex().unlock();
        m_locked = false;
    }
}

} // namespace kdb
