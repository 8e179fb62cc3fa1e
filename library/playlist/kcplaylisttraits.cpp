#include "library/playlist/kcplaylisttraits.h"

#include "library/db/kcidlisttable.h"
#include "library/playlist/kcplaylistitemtraits.h"

#include <QPointer>

#include <algorithm>

namespace kdb
{

using playlist::KcPlaylist;

namespace
{

const char contentsInsertSql[] =
    "INSERT INTO \"KcPlaylist_items\" (\"object_id\",\"index\",\"value\") VALUES (?,?,?)";
const char contentsSelectSql[] =
    "SELECT \"KcPlaylist_items\".\"object_id\",\"KcPlaylist_items\".\"index\",\"KcPlaylist_items\".\"value\" "
    "FROM \"KcPlaylist_items\" WHERE \"KcPlaylist_items\".\"object_id\"=? ORDER BY "
    "\"KcPlaylist_items\".\"index\"";
const char contentsDeleteSql[] = "DELETE FROM \"KcPlaylist_items\" WHERE \"object_id\"=?";
// How the stored rows of one playlist stand: their count and highest position.
const char contentsShapeSql[] =
    "SELECT count(*),max(\"index\") FROM \"KcPlaylist_items\" WHERE \"object_id\"=?";

const KcIdListTable contents(contentsInsertSql, contentsSelectSql, contentsDeleteSql);

// Whether the stored rows of owner are exactly positions 0..count-1.
bool rowsArePrefix(KcConnection &connection, quint32 owner, qsizetype count)
{
    KcStatement &shape = connection.statement(contentsShapeSql);
    KcStatement::Scope scope(shape);
    shape.bindId(owner);
    shape.step();
    const int rows = shape.integer(0);
    return rows == count && (rows == 0 || shape.integer(1) == rows - 1);
}

} // namespace

const char KcObjectTraits<KcPlaylist>::insertSql[] =
    "INSERT INTO \"KcPlaylist\" (\"name\",\"type\",\"temporary\",\"id\") VALUES (?,?,?,?)";
const char KcObjectTraits<KcPlaylist>::selectSql[] =
    "SELECT "
    "\"KcPlaylist\".\"name\",\"KcPlaylist\".\"type\",\"KcPlaylist\".\"temporary\",\"KcPlaylist\".\"id\" "
    "FROM \"KcPlaylist\" WHERE \"KcPlaylist\".\"id\"=?";
const char KcObjectTraits<KcPlaylist>::updateSql[] =
    "UPDATE \"KcPlaylist\" SET \"name\"=?,\"type\"=?,\"temporary\"=? WHERE \"id\"=?";
const char KcObjectTraits<KcPlaylist>::deleteSql[] = "DELETE FROM \"KcPlaylist\" WHERE \"id\"=?";
const char KcObjectTraits<KcPlaylist>::querySql[] =
    "SELECT "
    "\"KcPlaylist\".\"name\",\"KcPlaylist\".\"type\",\"KcPlaylist\".\"temporary\",\"KcPlaylist\".\"id\" "
    "FROM \"KcPlaylist\" ";

void KcObjectTraits<KcPlaylist>::bind(KcStatement &statement, const Object &object, KeBindMode mode)
{
    QMutexLocker locker(&object.m_mutex);
    statement.bindText(object.m_name);
    statement.bindInt(object.m_type);
    statement.bindBool(object.m_temporary);
    if (mode == KeBindMode::Insert)
        statement.bindNull();
}

KcObjectTraits<KcPlaylist>::Relations KcObjectTraits<KcPlaylist>::read(const KcStatement &statement,
                                                                       Object &object)
{
    object.m_name = statement.text(0);
    object.m_type = statement.integer(1);
    object.m_temporary = statement.boolean(2);
    object.m_id = statement.id(3);
    return {};
}

void KcObjectTraits<KcPlaylist>::persistContainers(KcConnection &connection, Object &object)
{
    writeContents(connection, object, false);
}

void KcObjectTraits<KcPlaylist>::updateContainers(KcConnection &connection, Object &object)
{
    writeContents(connection, object, true);
}

void KcObjectTraits<KcPlaylist>::eraseContainers(KcConnection &connection, quint32 id)
{
    contents.erase(connection, id);
}

void KcObjectTraits<KcPlaylist>::loadContainers(KcDatabase &db, KcConnection &connection, Object &object)
{
    QList<Object::Element> items = contents.read<playlist::KcPlaylistItem>(db, connection, object.m_id);
    QList<quint32> ids;
    ids.reserve(items.size());
    for (const Object::Element &element : items)
        ids.append(element.objectId());
    QMutexLocker locker(&object.m_mutex);
    object.m_items = std::move(items);
    object.m_unsaved.clear();
    object.m_storedIds = std::move(ids);
}

void KcObjectTraits<KcPlaylist>::writeContents(KcConnection &connection, Object &object, bool stored)
{
    QList<Object::Element> snapshot;
    QList<quint32> known;
    quint32 owner;
    {
        QMutexLocker locker(&object.m_mutex);
        snapshot = object.m_items;
        known = object.m_storedIds;
        owner = object.m_id;
    }
    QList<quint32> ids;
    ids.reserve(snapshot.size());
    for (const Object::Element &element : snapshot) {
        if (element.isNull())
            throw KexDbException(KeDbError::NullPointer);
        if (const quint32 id = element.objectId())
            ids.append(id);
    }

    qsizetype from = 0;
    if (stored) {
        if (known.size() <= ids.size() && std::equal(known.cbegin(), known.cend(), ids.cbegin()) &&
            rowsArePrefix(connection, owner, known.size()))
            from = known.size();
        else
            contents.erase(connection, owner);
    }
    KcStatement &insert = connection.statement(contentsInsertSql);
    for (qsizetype index = from; index < ids.size(); ++index) {
        KcStatement::Scope scope(insert);
        insert.bindId(owner);
        insert.bindInt(int(index));
        insert.bindId(ids[index]);
        insert.execute();
    }

    {
        QMutexLocker locker(&object.m_mutex);
        object.m_storedIds = std::move(ids);
    }
    // After a rollback the stored rows are unknown: the next save rewrites them.
    KcTransaction::current()->onRollback([guard = QPointer<KcPlaylist>(&object)] {
        if (guard) {
            QMutexLocker locker(&guard->m_mutex);
            guard->m_storedIds.clear();
        }
    });
}

} // namespace kdb
