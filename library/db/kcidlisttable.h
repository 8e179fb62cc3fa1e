#ifndef KCIDLISTTABLE_H
#define KCIDLISTTABLE_H

#include "library/db/kcconnection.h"
#include "library/db/kclazysharedpointer.h"

#include <QList>
#include <QSharedPointer>

namespace kdb
{

// An ordered list of object ids stored in a table of (owner id, index,
// value) rows, one row per position: the storage of a QList member of lazy
// pointers. The list is always written whole; reading orders by index, so
// gaps or another start in the stored positions disappear.
//
// The three statements are program constants: INSERT (owner, index, value),
// SELECT (owner, index, value) of one owner ordered by index, DELETE of one
// owner. Every call needs the owner's write transaction (reads: any).
class KcIdListTable
{
public:
    KcIdListTable(const char *insertSql, const char *selectSql, const char *deleteSql)
        : m_insertSql(insertSql), m_selectSql(selectSql), m_deleteSql(deleteSql)
    {
    }

    // Adds the rows of list under owner, positions 0, 1, 2, ... A null element
    // throws KexDbException(KeDbError::NullPointer).
    template <class T>
    void insert(KcConnection &connection, quint32 owner, const QList<KcLazySharedPointer<T>> &list) const
    {
        QList<quint32> ids;
        ids.reserve(list.size());
        for (const KcLazySharedPointer<T> &element : list) {
            if (element.isNull())
                throw KexDbException(KeDbError::NullPointer);
            ids.append(element.objectId());
        }
        insertIds(connection, owner, ids);
    }
    // Removes every row of owner.
    void erase(KcConnection &connection, quint32 owner) const;
    // The stored ids of owner in order, and the highest stored position in
    // last (-1 without rows) when given. A NULL value throws
    // KexDbException(KeDbError::NullPointer).
    QList<quint32> readIds(KcConnection &connection, quint32 owner, int *last = nullptr) const;
    // The stored list of owner as unloaded elements of db, and the highest
    // stored position in last (-1 without rows) when given. A NULL value
    // throws KexDbException(KeDbError::NullPointer).
    template <class T>
    QList<KcLazySharedPointer<T>> read(KcDatabase &db, KcConnection &connection, quint32 owner,
                                       int *last = nullptr) const
    {
        const QList<quint32> ids = readIds(connection, owner, last);
        const QSharedPointer<KcDatabase> shared = db.sharedFromThis();
        QList<KcLazySharedPointer<T>> list;
        list.reserve(ids.size());
        for (quint32 id : ids)
            list.emplaceBack(shared, id);
        return list;
    }

private:
    void insertIds(KcConnection &connection, quint32 owner, const QList<quint32> &ids) const;

    const char *m_insertSql;
    const char *m_selectSql;
    const char *m_deleteSql;
};

} // namespace kdb

#endif // KCIDLISTTABLE_H
