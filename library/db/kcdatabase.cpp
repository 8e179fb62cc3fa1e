// Locking: m_poolMutex guards only the list of idle connections and is held
// for a list operation, never around SQL. m_writerMutex is taken by a write
// transaction before it borrows a connection and released after it gave the
// connection back; the pool mutex is never held while waiting for it. A write
// transaction waits for the check's verdict before it takes either.
#include "library/db/kcdatabase.h"

#include <QFile>
#include <QFileInfo>

namespace kdb
{

namespace
{

// Asks for WAL mode; answers whether the file is in it now.
bool enableWal(KcConnection &connection)
{
    const std::unique_ptr<KcStatement> pragma = connection.prepare("PRAGMA journal_mode=WAL");
    return pragma->step() && pragma->text(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
}

} // namespace

QSharedPointer<KcDatabase> KcDatabase::open(const QString &path)
{
    // A new file is for the owner's eyes only; a file that exists keeps the
    // modes its user gave it. SQLite gives its journal files the same.
    const bool existed = QFileInfo::exists(path);
    auto first = std::make_unique<KcConnection>(path, false);
    if (!existed)
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    bool wal = false;
    try {
        wal = enableWal(*first);
        if (wal)
            first->run("PRAGMA synchronous=NORMAL");
    } catch (const KexDbException &e) {
        // Not a database, or unreadable: name the file.
        throw KexDbException(e.error(), e.sqliteCode(), path.toUtf8() + ": " + e.what());
    }
    return QSharedPointer<KcDatabase>(new KcDatabase(path, std::move(first), wal));
}

KcDatabase::KcDatabase(const QString &path, std::unique_ptr<KcConnection> first, bool wal)
    : m_path(path), m_wal(wal)
{
    m_idle.append(first.release());
}

KcDatabase::~KcDatabase()
{
    qDeleteAll(m_idle);
}

void KcDatabase::markDamaged() noexcept
{
    if (m_damaged.testAndSetOrdered(0, 1) && m_damageObserver)
        m_damageObserver();
}

void KcDatabase::awaitVerdict()
{
    if (m_verdict.valid() && !m_verdict.get())
        markDamaged();
}

void KcDatabase::execute(const char *sql)
{
    const std::unique_ptr<KcStatement> statement = transaction().connection().prepare(sql);
    statement->execute();
}

std::unique_ptr<KcConnection> KcDatabase::acquire()
{
    std::unique_ptr<KcConnection> connection;
    {
        const std::lock_guard locker(m_poolMutex);
        if (!m_idle.isEmpty())
            connection.reset(m_idle.takeLast());
    }
    if (!connection)
        connection = std::make_unique<KcConnection>(m_path, m_wal);
    connection->setMapped(m_unmapped.loadAcquire() == 0);
    return connection;
}

KcDatabase::Unmapped::Unmapped(const QSharedPointer<KcDatabase> &db) : m_db(db)
{
    if (m_db)
        m_db->m_unmapped.ref();
}

KcDatabase::Unmapped::~Unmapped()
{
    if (m_db)
        m_db->m_unmapped.deref();
}

void KcDatabase::release(std::unique_ptr<KcConnection> connection) noexcept
{
    const std::lock_guard locker(m_poolMutex);
    m_idle.append(connection.release());
}

void KcDatabase::releaseIdleConnections()
{
    QList<KcConnection *> closing;
    {
        const std::lock_guard locker(m_poolMutex);
        closing.swap(m_idle);
    }
    qDeleteAll(closing);
}

KcTransaction &KcDatabase::transaction() const
{
    KcTransaction *tr = KcTransaction::current();
    if (!tr || &tr->database() != this)
        throw KexDbException(KeDbError::NotInTransaction);
    return *tr;
}

KcTransaction &KcDatabase::writeTransaction() const
{
    KcTransaction &tr = transaction();
    Q_ASSERT(tr.mode() == KcTransaction::Mode::Write);
    return tr;
}

} // namespace kdb
