/*
 * Builds the tail of a statement as two halves that have to agree: a condition text with one
 * marker per value, and the values in the same order. where() gives the text to append before the
 * statement is prepared, and bind() then fills its markers, so one query object has to serve both
 * steps.
 */
#include "library/db/kcquery.h"

#include "library/db/kcstatement.h"

namespace kdb
{

namespace
{

QByteArray quoted(const char *table, const char *column)
{
    return '"' + QByteArray(table) + "\".\"" + QByteArray(column) + '"';
}

} // namespace

KcQuery KcQuery::equal(const char *table, const char *column, const QString &value)
{
    KcQuery query;
    query.m_condition = quoted(table, column) + "=?";
    query.m_values.append(value);
    return query;
}

KcQuery KcQuery::idIn(const char *table, const QList<quint32> &ids)
{
    KcQuery query;
    // Three ids give the marks ?,?,?; no ids give IN (), which SQLite accepts as an empty set.
    QByteArray marks;
    for (quint32 id : ids) {
        marks += marks.isEmpty() ? "?" : ",?";
        query.m_values.append(id);
    }
    query.m_condition = quoted(table, "id") + " IN (" + marks + ')';
    return query;
}

KcQuery KcQuery::textIn(const char *table, const char *column, const QStringList &values)
{
    KcQuery query;
    QByteArray marks;
    for (const QString &value : values) {
        marks += marks.isEmpty() ? "?" : ",?";
        query.m_values.append(value);
    }
    query.m_condition = quoted(table, column) + " IN (" + marks + ')';
    return query;
}

QByteArray KcQuery::where() const
{
    return m_condition.isEmpty() ? QByteArray() : "WHERE " + m_condition;
}

void KcQuery::bind(KcStatement &statement) const
{
    for (const auto &value : m_values) {
        if (const auto *text = std::get_if<QString>(&value))
            statement.bindText(*text);
        else
            statement.bindId(std::get<quint32>(value));
    }
}

} // namespace kdb
