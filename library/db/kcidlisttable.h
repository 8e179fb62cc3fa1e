#ifndef KCIDLISTTABLE_H
#define KCIDLISTTABLE_H

#include "library/db/kcconnection.h"

#include <QList>

namespace kdb
{

// An ordered list of object ids stored in a table of (owner id, index,
// value) rows, one row per position. Reading orders by index, so gaps or
// another start in the stored positions disappear; the owner's traits write
// the rows.
//
// The two statements are program constants: SELECT (owner, index, value) of
// one owner ordered by index, DELETE of one owner. Every call needs a
// transaction (erase: the owner's write transaction).
class KcIdListTable
{
public:
    KcIdListTable(const char *selectSql, const char *deleteSql)
        : m_selectSql(selectSql), m_deleteSql(deleteSql)
    {
    }

    // Removes every row of owner.
    void erase(KcConnection &connection, quint32 owner) const;
    // The stored ids of owner in order, and the highest stored position in
    // last (-1 without rows) when given. A NULL value throws
    // KexDbException(KeDbError::NullPointer).
    QList<quint32> readIds(KcConnection &connection, quint32 owner, int *last = nullptr) const;

private:
    const char *m_selectSql;
    const char *m_deleteSql;
};

} // namespace kdb

#endif // KCIDLISTTABLE_H
