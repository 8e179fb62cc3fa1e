/*
 * Reads and deletes the id rows of one owner through two statements taken from the connection by
 * their SQL text, with the owner's id bound to each.
 */
#include "library/db/kcidlisttable.h"

#include "library/db/kexdbexception.h"

namespace kdb
{

void KcIdListTable::erase(KcConnection &connection, quint32 owner) const
{
    KcStatement &remove = connection.statement(m_deleteSql);
    KcStatement::Scope scope(remove);
    remove.bindId(owner);
    remove.execute();
}

QList<quint32> KcIdListTable::readIds(KcConnection &connection, quint32 owner, int *last) const
{
    KcStatement &select = connection.statement(m_selectSql);
    KcStatement::Scope scope(select);
    select.bindId(owner);
    QList<quint32> ids;
    // Rows arrive ordered by index, so the last assignment is the highest: stored positions 2, 5
    // and 9 give three ids and 9.
    int position = -1;
    while (select.step()) {
        if (select.isNull(2))
            throw KexDbException(KeDbError::NullPointer);
        ids.append(select.id(2));
        position = select.integer(1);
    }
    if (last)
        *last = position;
    // A long list is kept: without the room it grew by.
    ids.squeeze();
    return ids;
}

} // namespace kdb
