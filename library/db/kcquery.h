#ifndef KCQUERY_H
#define KCQUERY_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

namespace kdb
{

class KcStatement;

// The condition of a query or an erase: all rows, one text column equal to a
// value or in a list of values, or the id column in a list of ids. Table and
// column names are program constants; values are always bound as
// parameters. A list binds one parameter per value: callers keep lists short
// (batches of about 100).
class KcQuery
{
public:
    // All rows.
    KcQuery() = default;
    // "table"."column"=? with the UTF-8 text of value; a null value binds
    // NULL and so matches nothing.
    static KcQuery equal(const char *table, const char *column, const QString &value);
    // "table"."id" IN (?,...) with the ids in list order; an empty list
    // matches nothing.
    static KcQuery idIn(const char *table, const QList<quint32> &ids);
    // "table"."column" IN (?,...) with the UTF-8 texts of values; an empty
    // list matches nothing.
    static KcQuery textIn(const char *table, const char *column, const QStringList &values);

    // The text to append to a statement that ends in a space: empty for all
    // rows, otherwise "WHERE " and the condition.
    QByteArray where() const;
    void bind(KcStatement &statement) const;

private:
    QByteArray m_condition;
    QList<std::variant<QString, quint32>> m_values;
};

} // namespace kdb

#endif // KCQUERY_H
