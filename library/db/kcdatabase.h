#ifndef KCDATABASE_H
#define KCDATABASE_H

#include "library/db/kcconnection.h"
#include "library/db/kcobjecttraits.h"
#include "library/db/kcquery.h"
#include "library/db/kcqueryresult.h"
#include "library/db/kcstatement.h"
#include "library/db/kctransaction.h"
#include "library/db/kexdbexception.h"

#include <QAtomicInt>
#include <QList>
#include <QMutex>
#include <QSharedPointer>
#include <QString>

#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>

namespace kdb
{

// One SQLite database file, shared by every thread through a QSharedPointer.
// It lends a connection of its pool to each transaction (KcTransaction) and
// takes it back at the transaction's end; prepared statements stay with the
// connection. It must outlive every transaction and result on it
// (they hold shared pointers to it).
//
// Opening sets WAL journal mode once; where the file system refuses it the
// file stays in SQLite's default rollback mode.
//
// The object operations map persistent classes through KcObjectTraits. Each
// needs a current transaction of this database on the calling thread
// (KeDbError::NotInTransaction otherwise) and writes need a write transaction.
// They keep no object cache: loading one row twice gives two objects. Every
// failure is a KexDbException; none is caught here.
class KcDatabase : public QEnableSharedFromThis<KcDatabase>
{
public:
    // Opens (and creates when missing, readable by its owner only) the file
    // at path; a file that exists keeps its modes. Throws
    // KexDbException with the path and SQLite's message when it cannot.
    static QSharedPointer<KcDatabase> open(const QString &path);
    ~KcDatabase();
    KcDatabase(const KcDatabase &) = delete;
    KcDatabase &operator=(const KcDatabase &) = delete;

    bool isWal() const noexcept { return m_wal; }

    // Whether a statement on this database answered that the file is damaged
    // (malformed, or not a database). From then on every write transaction
    // is refused (KeDbError::Database with SQLite's corrupt code), so that
    // nothing more goes into the file; the next start rebuilds it. Any thread.
    bool isDamaged() const noexcept { return m_damaged.loadAcquire() != 0; }
    // The first call calls the damage observer, on the calling thread.
    void markDamaged() noexcept;
    // Called once, by the first markDamaged(), on whatever thread found the
    // damage (a library job's, a save worker's, the GUI thread). Set once,
    // before the database is shared; it must not throw.
    void setDamageObserver(std::function<void()> observer) { m_damageObserver = std::move(observer); }
    // Holds every write transaction until the verdict of a check of the file
    // is in (true: sound); a damaged verdict marks the database damaged.
    // Reads go on meanwhile. Set once, before the database is shared.
    void holdWritesUntil(const std::shared_future<bool> &verdict) { m_verdict = verdict; }

    // Runs one statement text (schema statements) in the current transaction.
    void execute(const char *sql);

    // While one lives, the connections lent out read the file without a map
    // of it: a reading that begins after another connection's commit unmaps
    // the whole file and maps it again, which costs the readers of a large
    // addition, whose writer commits while they look entities up, more than
    // all their reading. Any thread.
    class Unmapped
    {
    public:
        explicit Unmapped(const QSharedPointer<KcDatabase> &db);
        ~Unmapped();
        Unmapped(const Unmapped &) = delete;
        Unmapped &operator=(const Unmapped &) = delete;

    private:
        const QSharedPointer<KcDatabase> m_db;
    };

    // Closes the idle connections of the pool, with their page caches and
    // their maps of the file (resident pages of a large database): after a
    // large job, when the threads that needed their own connections are
    // gone. The next transaction opens a connection again. Any thread.
    void releaseIdleConnections();

    // Inserts object and writes the new row id into it; its relations are
    // stored as their current ids (0 for an unsaved object, which fails the
    // commit). Answers the id.
    template <class T> quint32 persist(const QSharedPointer<T> &object);
    // Rewrites every column but id; ObjectNotPersistent when no row has the id.
    template <class T> void update(const QSharedPointer<T> &object);
    // A new object for the row with id, its relations loaded the same way;
    // ObjectNotPersistent when a row is missing.
    template <class T> QSharedPointer<T> load(quint32 id);
    // The rows matching the condition, in SQLite's order.
    template <class T> KcQueryResult<T> query(const KcQuery &condition = KcQuery());
    // Deletes the row with id and what the class stores with it;
    // ObjectNotPersistent unless exactly one row went.
    template <class T> void erase(quint32 id);
    // Deletes the rows matching the condition; answers how many went.
    template <class T> int eraseQuery(const KcQuery &condition);

    // Loads what a freshly read row refers to: its relations, then its stored
    // lists. Used by load and by query results.
    template <class T> void loadReferences(T &object, const typename KcObjectTraits<T>::Relations &relations);

    // A related object by its stored id: null for none, loaded otherwise.
    template <class T> QSharedPointer<T> loadRelation(const std::optional<quint32> &id)
    {
        return id ? load<T>(*id) : QSharedPointer<T>();
    }

private:
    friend class KcTransaction;

    KcDatabase(const QString &path, std::unique_ptr<KcConnection> first, bool wal);
    std::unique_ptr<KcConnection> acquire();
    void release(std::unique_ptr<KcConnection> connection) noexcept;
    std::mutex &writerMutex() noexcept { return m_writerMutex; }
    void awaitVerdict();
    KcTransaction &transaction() const;
    KcTransaction &writeTransaction() const;

    const QString m_path;
    const bool m_wal;
    // Standard mutexes: a connection moves between threads through the
    // pool, which the thread checker sees only under a standard lock.
    std::mutex m_poolMutex;
    QList<KcConnection *> m_idle; // owned
    std::mutex m_writerMutex;
    QAtomicInt m_unmapped; // Unmapped scopes alive
    QAtomicInt m_damaged;
    std::shared_future<bool> m_verdict;
    std::function<void()> m_damageObserver;
};

// Holds the object's fields lock, for a class whose setters take one (see
// KcLibraryEntity), while a save reads its fields or writes its id.
template <class T> auto lockFields(const T &object)
{
    if constexpr (requires { object.fieldsMutex(); })
        return QMutexLocker<QMutex>(&object.fieldsMutex());
    else
        return 0;
}

template <class T> quint32 KcDatabase::persist(const QSharedPointer<T> &object)
{
    using Traits = KcObjectTraits<T>;
    KcTransaction &tr = writeTransaction();
    KcConnection &connection = tr.connection();
    KcStatement &insert = connection.statement(Traits::insertSql);
    {
        KcStatement::Scope scope(insert);
        {
            [[maybe_unused]] const auto fields = lockFields(*object);
            Traits::bind(insert, *object, KeBindMode::Insert);
        }
        if (insert.execute() == 0)
            throw KexDbException(KeDbError::ObjectAlreadyPersistent);
    }
    const quint32 id = connection.lastInsertId();
    quint32 previous;
    {
        [[maybe_unused]] const auto fields = lockFields(*object);
        previous = Traits::id(*object);
        Traits::id(*object) = id;
    }
    // An object gone by then is left alone: asking its weak pointer for a
    // strong one would read the freed object (to reach its QObject base).
    tr.onRollback([weak = object.toWeakRef(), previous] {
        if (weak.isNull())
            return;
        if (const QSharedPointer<T> strong = weak.toStrongRef()) {
            [[maybe_unused]] const auto fields = lockFields(*strong);
            Traits::id(*strong) = previous;
        }
    });
    if constexpr (requires { Traits::persistContainers(connection, *object); })
        Traits::persistContainers(connection, *object);
    return id;
}

template <class T> void KcDatabase::update(const QSharedPointer<T> &object)
{
    using Traits = KcObjectTraits<T>;
    KcConnection &connection = writeTransaction().connection();
    KcStatement &update = connection.statement(Traits::updateSql);
    {
        KcStatement::Scope scope(update);
        {
            [[maybe_unused]] const auto fields = lockFields(*object);
            Traits::bind(update, *object, KeBindMode::Update);
            update.bindId(Traits::id(*object));
        }
        if (update.execute() == 0)
            throw KexDbException(KeDbError::ObjectNotPersistent);
    }
    if constexpr (requires { Traits::updateContainers(connection, *object); })
        Traits::updateContainers(connection, *object);
}

template <class T> QSharedPointer<T> KcDatabase::load(quint32 id)
{
    using Traits = KcObjectTraits<T>;
    KcConnection &connection = transaction().connection();
    KcStatement &select = connection.statement(Traits::selectSql);
    QSharedPointer<T> object;
    typename Traits::Relations relations;
    {
        // The row is copied out and the statement reset before relations load:
        // they may need this same statement again.
        KcStatement::Scope scope(select);
        select.bindId(id);
        if (!select.step())
            throw KexDbException(KeDbError::ObjectNotPersistent);
        object = Traits::create();
        relations = Traits::read(select, *object);
    }
    loadReferences(*object, relations);
    return object;
}

template <class T>
void KcDatabase::loadReferences(T &object, const typename KcObjectTraits<T>::Relations &relations)
{
    using Traits = KcObjectTraits<T>;
    KcConnection &connection = transaction().connection();
    Traits::loadRelations(*this, object, relations);
    if constexpr (requires { Traits::loadContainers(*this, connection, object); })
        Traits::loadContainers(*this, connection, object);
}

template <class T> KcQueryResult<T> KcDatabase::query(const KcQuery &condition)
{
    using Traits = KcObjectTraits<T>;
    KcConnection &connection = transaction().connection();
    QList<typename KcQueryResult<T>::Row> rows;
    {
        KcStatement &select = connection.statementFor(QByteArray(Traits::querySql) + condition.where());
        KcStatement::Scope scope(select);
        condition.bind(select);
        while (select.step()) {
            QSharedPointer<T> object = Traits::create();
            typename Traits::Relations relations = Traits::read(select, *object);
            rows.append({object, relations});
        }
    }
    return KcQueryResult<T>(*this, std::move(rows));
}

template <class T> void KcDatabase::erase(quint32 id)
{
    using Traits = KcObjectTraits<T>;
    KcConnection &connection = writeTransaction().connection();
    if constexpr (requires { Traits::eraseContainers(connection, id); })
        Traits::eraseContainers(connection, id);
    KcStatement &remove = connection.statement(Traits::deleteSql);
    KcStatement::Scope scope(remove);
    remove.bindId(id);
    if (remove.execute() != 1)
        throw KexDbException(KeDbError::ObjectNotPersistent);
}

template <class T> int KcDatabase::eraseQuery(const KcQuery &condition)
{
    using Traits = KcObjectTraits<T>;
    KcConnection &connection = writeTransaction().connection();
    KcStatement &remove = connection.statementFor(QByteArray(Traits::eraseQuerySql) + condition.where());
    KcStatement::Scope scope(remove);
    condition.bind(remove);
    return remove.execute();
}

template <class T> QSharedPointer<T> KcQueryResult<T>::next()
{
    if (atEnd())
        return QSharedPointer<T>();
    Row &row = m_rows[m_position++];
    m_db->loadReferences(*row.first, row.second);
    return std::exchange(row.first, QSharedPointer<T>());
}

// Runs step in one write transaction on db and answers its result; false
// without a database or on a database error, which is logged under the
// operation's name; a caller that tells the user why gets the failure in
// failure when given.
template <class Step>
bool inTransaction(const QSharedPointer<KcDatabase> &db, const char *operation, Step step,
                   std::optional<KexDbException> *failure = nullptr)
{
    if (!db)
        return false;
    try {
        KcTransaction transaction(db);
        const bool result = step();
        transaction.commit();
        return result;
    } catch (const KexDbException &error) {
        error.warn(operation);
        if (failure)
            failure->emplace(error);
        return false;
    }
}

} // namespace kdb

#endif // KCDATABASE_H
