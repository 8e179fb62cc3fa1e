#ifndef KCTABLETRAITS_H
#define KCTABLETRAITS_H

#include "library/db/kcdatabase.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSharedPointer>
#include <QString>

#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace kdb
{

// A table's columns in their stored order, as the statement texts list them.
struct KcColumnName {
    const char *name;
    const char *type;        // as the table's definition gives it
    const char *joinedTable; // the related table of a relation column, else null
    bool key;
};

// The statement texts of a table, built once from its columns. The
// definition names each column with its type, then, for each relation, a
// deferred foreign key named after the column.
struct KcTableSql {
    KcTableSql(const char *table, const QList<KcColumnName> &columns);

    // "T"."a","T"."b",... for every column of the table known as T.
    static QByteArray selectList(const char *table, const QList<KcColumnName> &columns);

    QByteArray insert;
    QByteArray select;
    QByteArray update;
    QByteArray query;
    QByteArray remove;
    QByteArray eraseQuery;
    QByteArray create;
    QByteArray drop;
};

// The id column, wherever the table has it: NULL on insert (SQLite picks the
// row id), left out of an update (which binds the id last).
struct KcKeyColumn {
    const char *name = "id";
};

// The type of a column holding a V: text and time as TEXT (NULL for a null
// value), numbers and flags as INTEGER NOT NULL.
template <class V> constexpr const char *columnType()
{
    if constexpr (std::is_same_v<V, QString> || std::is_same_v<V, QDateTime>)
        return "TEXT";
    else
        return "INTEGER NOT NULL";
}

// A value of a column: text, integer, flag or time.
template <class V> void bindValue(KcStatement &statement, const V &value)
{
    if constexpr (std::is_same_v<V, QString>)
        statement.bindText(value);
    else if constexpr (std::is_same_v<V, bool>)
        statement.bindBool(value);
    else if constexpr (std::is_same_v<V, QDateTime>)
        statement.bindDateTime(value);
    else
        statement.bindInt(value);
}
template <class V> V readValue(const KcStatement &statement, int column)
{
    if constexpr (std::is_same_v<V, QString>)
        return statement.text(column);
    else if constexpr (std::is_same_v<V, bool>)
        return statement.boolean(column);
    else if constexpr (std::is_same_v<V, QDateTime>)
        return statement.dateTime(column);
    else
        return statement.integer(column);
}

// A column holding a member.
template <class C, class V> struct KcColumn {
    using Value = V;
    const char *name;
    V C::*member;

    template <class T> void bind(KcStatement &statement, const T &object) const
    {
        bindValue(statement, object.*member);
    }
    template <class T, class R> void read(const KcStatement &statement, int column, T &object, R &) const
    {
        object.*member = readValue<V>(statement, column);
    }
};

// A column holding the id of a related object (NULL for none); reading keeps
// the id in the named Relations member, loading puts the object in place.
template <class C, class O, class R> struct KcRelationColumn {
    const char *name;
    QSharedPointer<O> C::*member;
    std::optional<quint32> R::*id;

    static const char *joinedTable() { return KcTable<O>::name; }
    template <class T> void bind(KcStatement &statement, const T &object) const
    {
        statement.bindRelation(object.*member);
    }
    template <class T> void read(const KcStatement &statement, int column, T &, R &relations) const
    {
        relations.*id = statement.relation(column);
    }
    template <class T> void load(KcDatabase &db, T &object, const R &relations) const
    {
        object.*member = db.loadRelation<O>(relations.*id);
    }
};

// The place of the KcKeyColumn in a tuple of columns; -1 when it has none.
template <class Columns, std::size_t... I> constexpr int keyPlace(std::index_sequence<I...>)
{
    using Tuple = std::remove_cvref_t<Columns>;
    int place = -1;
    ((place =
          std::is_same_v<std::remove_cvref_t<std::tuple_element_t<I, Tuple>>, KcKeyColumn> ? int(I) : place),
     ...);
    return place;
}

// The mapping of a class described by KcTable<T>, which is befriended by the
// class and provides:
//   static constexpr const char name[];    the table
//   static constexpr const char lookup[];  the column the creator finds rows
//       by (only for a class the creator finds)
//   static constexpr auto key;             the id member
//   struct Relations;                      the related ids read from a row
//   static constexpr std::tuple columns;   in stored order: KcKeyColumn,
//       KcColumn, KcRelationColumn, or a column of its own with name, bind and
//       read, and the type Value it holds (or joinedTable and load for a
//       relation)
// The same description gives the table's definition (createSql).
template <class T> struct KcTableTraits {
    using Object = T;
    using Table = KcTable<T>;
    using Relations = typename Table::Relations;

private:
    // The statement texts, built on first use.
    static const KcTableSql &sql()
    {
        static const KcTableSql texts(Table::name, columnNames());
        return texts;
    }

public:
    // Each text keeps its address, which keys the connection's prepared
    // statement.
    static inline const char *const insertSql = sql().insert.constData();
    static inline const char *const selectSql = sql().select.constData();
    static inline const char *const updateSql = sql().update.constData();
    static inline const char *const querySql = sql().query.constData();
    static inline const char *const deleteSql = sql().remove.constData();
    static inline const char *const eraseQuerySql = sql().eraseQuery.constData();
    static inline const char *const createSql = sql().create.constData();
    static inline const char *const dropSql = sql().drop.constData();
    static constexpr int columnCount = int(std::tuple_size_v<decltype(Table::columns)>);
    // The place of the id among the columns: where a row that selects the
    // columns in their order (selectList) holds it.
    static constexpr int keyColumn =
        keyPlace<decltype(Table::columns)>(std::make_index_sequence<columnCount>());
    static_assert(keyColumn >= 0, "a table has an id column");

    // The columns in their order, of the table known as alias in a
    // statement (a join); read such a row with read().
    static QByteArray selectList(const char *alias) { return KcTableSql::selectList(alias, columnNames()); }

    static quint32 &id(Object &object) { return object.*Table::key; }
    static QSharedPointer<Object> create() { return QSharedPointer<Object>::create(); }

    static void bind(KcStatement &statement, const Object &object, KeBindMode mode)
    {
        std::apply([&](const auto &...column) { (bindColumn(statement, object, mode, column), ...); },
                   Table::columns);
    }

    // Reads the columns from column first on (a row that selects more).
    static Relations read(const KcStatement &statement, Object &object, int first = 0)
    {
        Relations relations;
        int index = first;
        std::apply(
            [&](const auto &...column) { (readColumn(statement, index++, object, relations, column), ...); },
            Table::columns);
        return relations;
    }

    static void loadRelations(KcDatabase &db, Object &object, const Relations &relations)
    {
        std::apply([&](const auto &...column) { (loadColumn(db, object, relations, column), ...); },
                   Table::columns);
    }

    // The condition of the creator's lookup.
    static KcQuery byKey(const QString &value) { return KcQuery::equal(Table::name, Table::lookup, value); }
    // The condition of a look-up of several keys at once.
    static KcQuery byKeys(const QStringList &values)
    {
        return KcQuery::textIn(Table::name, Table::lookup, values);
    }

private:
    static QList<KcColumnName> columnNames()
    {
        return std::apply([](const auto &...column) { return QList<KcColumnName>{columnName(column)...}; },
                          Table::columns);
    }
    template <class Column> static KcColumnName columnName(const Column &column)
    {
        if constexpr (std::is_same_v<Column, KcKeyColumn>)
            return {column.name, "INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT", nullptr, true};
        else if constexpr (requires { Column::joinedTable(); })
            return {column.name, "INTEGER", Column::joinedTable(), false};
        else
            return {column.name, columnType<typename Column::Value>(), nullptr, false};
    }
    template <class Column>
    static void bindColumn(KcStatement &statement, const Object &object, KeBindMode mode,
                           const Column &column)
    {
        if constexpr (std::is_same_v<Column, KcKeyColumn>) {
            if (mode == KeBindMode::Insert)
                statement.bindNull();
        } else {
            column.bind(statement, object);
        }
    }
    template <class Column>
    static void readColumn(const KcStatement &statement, int index, Object &object, Relations &relations,
                           const Column &column)
    {
        if constexpr (std::is_same_v<Column, KcKeyColumn>)
            object.*Table::key = statement.id(index);
        else
            column.read(statement, index, object, relations);
    }
    template <class Column>
    static void loadColumn(KcDatabase &db, Object &object, const Relations &relations, const Column &column)
    {
        if constexpr (requires { column.load(db, object, relations); })
            column.load(db, object, relations);
    }
};

} // namespace kdb

#endif // KCTABLETRAITS_H
