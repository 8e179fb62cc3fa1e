#ifndef KCSTATEMENT_H
#define KCSTATEMENT_H

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace kdb
{

class KcTextPack;

// One prepared SQLite statement, owned; used by one thread at a time (the
// thread of the transaction that holds its connection).
//
// Values are bound in parameter order, never written into the SQL text:
// a null QString binds NULL and an empty one an empty text; a null or invalid
// QDateTime binds NULL, otherwise "yyyy-MM-ddTHH:mm:ss.zzz" without a zone.
// Reading converts back the same way; NULL gives a null QString or QDateTime,
// 0 or false. int columns keep their low 32 bits, ids are unsigned.
//
// step() and execute() throw KexDbException (KeDbError::Database) on an SQLite
// error. Use a Scope around each execution so that the statement is reset and
// its bindings cleared whatever happens.
class KcStatement
{
public:
    // Prepares sql on db; throws KexDbException on a syntax or schema error.
    KcStatement(sqlite3 *db, const QByteArray &sql);
    ~KcStatement();
    KcStatement(const KcStatement &) = delete;
    KcStatement &operator=(const KcStatement &) = delete;

    // Resets the statement and clears its bindings when it goes out of scope.
    class Scope
    {
    public:
        explicit Scope(KcStatement &statement) noexcept : m_statement(statement) {}
        ~Scope() { m_statement.reset(); }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        KcStatement &m_statement;
    };

    void bindNull();
    void bindText(const QString &value);
    void bindInt(int value);
    void bindBool(bool value);
    void bindId(quint32 id);
    void bindDateTime(const QDateTime &value);
    // The id of a related object (anything with id()), NULL for none.
    template <class P> void bindRelation(const P &object)
    {
        if (object)
            bindId(object->id());
        else
            bindNull();
    }

    // Runs one step; true when a row is ready. Every parameter must be bound.
    bool step();
    // Runs to completion and answers the number of rows changed.
    int execute();
    void reset() noexcept;

    bool isNull(int column) const;
    // Packed into the thread's current KcTextPack when there is one.
    QString text(int column) const;
    // The same, never packed: for a text that is looked at and dropped.
    QString transientText(int column) const;
    int integer(int column) const;
    bool boolean(int column) const;
    quint32 id(int column) const;
    QDateTime dateTime(int column) const;
    // The id stored in a relation column, none for NULL.
    std::optional<quint32> relation(int column) const;

private:
    int nextParameter();
    QString read(int column, KcTextPack *pack) const;

    sqlite3 *m_db;
    sqlite3_stmt *m_statement = nullptr;
    int m_parameter = 0;
};

} // namespace kdb

#endif // KCSTATEMENT_H
