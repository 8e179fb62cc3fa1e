/*
 * Turns a table name and its ordered columns into the statement texts that KcTableTraits hands
 * out. One pass over the columns grows all the lists together, so the markers follow the order in
 * which KcTableTraits binds and reads.
 */
#include "library/db/kctabletraits.h"

namespace kdb
{

namespace
{

QByteArray quoted(const QByteArray &name)
{
    return '"' + name + '"';
}

} // namespace

QByteArray KcTableSql::selectList(const char *table, const QList<KcColumnName> &columns)
{
    const QByteArray name = quoted(table);
    QByteArray list;
    for (const KcColumnName &column : columns) {
        if (!list.isEmpty())
            list += ',';
        list += name + '.' + quoted(column.name);
    }
    return list;
}

KcTableSql::KcTableSql(const char *table, const QList<KcColumnName> &columns)
{
    const QByteArray name = quoted(table);
    QByteArray names;
    QByteArray marks;
    QByteArray assignments;
    QByteArray joins;
    QByteArray definitions;
    // Kept apart from the definitions because SQLite expects table constraints after the last
    // column.
    QByteArray constraints;
    for (const KcColumnName &column : columns) {
        definitions +=
            (definitions.isEmpty() ? "" : ",\n") + QByteArray("  ") + quoted(column.name) + ' ' + column.type;
        if (column.joinedTable)
            constraints += ",\n  CONSTRAINT " + quoted(QByteArray(column.name) + "_fk") +
                           "\n    FOREIGN KEY (" + quoted(column.name) + ")\n    REFERENCES " +
                           quoted(column.joinedTable) + " (\"id\")\n    DEFERRABLE INITIALLY DEFERRED";
        const QByteArray separator = names.isEmpty() ? QByteArray() : QByteArray(",");
        names += separator + quoted(column.name);
        marks += separator + '?';
        // The key stays out of SET and is matched in WHERE instead: columns id and a of table T
        // give UPDATE "T" SET "a"=? WHERE "id"=?, so the id is bound last.
        if (!column.key)
            assignments += (assignments.isEmpty() ? "" : ",") + quoted(column.name) + "=?";
        // The alias is the column's name, so two relations to the same table stay distinct in a
        // condition. LEFT keeps the rows whose relation is NULL.
        if (column.joinedTable)
            joins += "LEFT JOIN " + quoted(column.joinedTable) + " AS " + quoted(column.name) + " ON " +
                     quoted(column.name) + ".\"id\" = " + name + '.' + quoted(column.name) + ' ';
    }
    const QByteArray selected = "SELECT " + selectList(table, columns) + " FROM " + name + ' ';
    insert = "INSERT INTO " + name + " (" + names + ") VALUES (" + marks + ')';
    select = selected + "WHERE " + name + ".\"id\"=?";
    update = "UPDATE " + name + " SET " + assignments + " WHERE \"id\"=?";
    query = selected + joins;
    remove = "DELETE FROM " + name + " WHERE \"id\"=?";
    eraseQuery = "DELETE FROM " + name + ' ';
    create = "CREATE TABLE " + name + " (\n" + definitions + constraints + ')';
    drop = "DROP TABLE IF EXISTS " + name;
}

} // namespace kdb
