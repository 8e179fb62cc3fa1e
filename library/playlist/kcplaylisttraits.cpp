#include "library/playlist/kcplaylisttraits.h"

#include "library/db/kcidlisttable.h"

#include <QPointer>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <optional>
#include <utility>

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
// One item's row; the unary + keeps the planner on the index of "value".
const char contentsDeleteItemSql[] =
    "DELETE FROM \"KcPlaylist_items\" WHERE \"value\"=? AND +\"object_id\"=?";

const KcIdListTable contents(contentsSelectSql, contentsDeleteSql);

struct Shape {
    int rows = 0;
    int last = -1; // the highest position, -1 without rows
};

Shape shapeOf(KcConnection &connection, quint32 owner)
{
    KcStatement &shape = connection.statement(contentsShapeSql);
    KcStatement::Scope scope(shape);
    shape.bindId(owner);
    shape.step();
    return {shape.integer(0), shape.isNull(1) ? -1 : shape.integer(1)};
}

// The elements of known that ids lacks, when ids is known with some elements
// taken out (order kept) and none of them is still listed; none otherwise
// (a row is deleted by its item id).
std::optional<QList<quint32>> takenOut(const QList<quint32> &known, const QList<quint32> &ids)
{
    if (ids.size() >= known.size())
        return std::nullopt;
    QList<quint32> removed;
    qsizetype next = 0;
    for (quint32 id : known) {
        if (next < ids.size() && ids[next] == id)
            ++next;
        else
            removed.append(id);
    }
    if (next != ids.size())
        return std::nullopt;
    const QSet<quint32> gone(removed.cbegin(), removed.cend());
    for (quint32 id : ids)
        if (gone.contains(id))
            return std::nullopt;
    return removed;
}

// Where a save of the list ids goes on: the stored rows are kept in order
// by position, gaps allowed. New items at the end get positions after the
// last one, removed items lose their row, and any other change rewrites the
// list (every row is erased, and all of ids written from the start).
struct StoredRows {
    qsizetype from = 0; // the first of ids still to write
    int position = 0;   // the position it takes
};

StoredRows keepRows(KcConnection &connection, quint32 owner, const Shape &shape, const QList<quint32> &known,
                    const QList<quint32> &ids)
{
    const bool rowsKnown = shape.rows == known.size();
    if (rowsKnown && known.size() <= ids.size() && std::equal(known.cbegin(), known.cend(), ids.cbegin()))
        return {known.size(), shape.last + 1};
    const std::optional<QList<quint32>> removed = rowsKnown ? takenOut(known, ids) : std::nullopt;
    if (removed && !ids.isEmpty()) {
        KcStatement &remove = connection.statement(contentsDeleteItemSql);
        for (quint32 id : *removed) {
            KcStatement::Scope scope(remove);
            remove.bindId(id);
            remove.bindId(owner);
            remove.execute();
        }
        return {ids.size(), shape.last + 1};
    }
    contents.erase(connection, owner);
    return {};
}

} // namespace

const char KcObjectTraits<KcPlaylist>::contentsCreateSql[] = "CREATE TABLE \"KcPlaylist_items\" (\n"
                                                             "  \"object_id\" INTEGER NOT NULL,\n"
                                                             "  \"index\" INTEGER NOT NULL,\n"
                                                             "  \"value\" INTEGER NOT NULL,\n"
                                                             "  CONSTRAINT \"object_id_fk\"\n"
                                                             "    FOREIGN KEY (\"object_id\")\n"
                                                             "    REFERENCES \"KcPlaylist\" (\"id\")\n"
                                                             "    ON DELETE CASCADE,\n"
                                                             "  CONSTRAINT \"value_fk\"\n"
                                                             "    FOREIGN KEY (\"value\")\n"
                                                             "    REFERENCES \"KcPlaylistItem\" (\"id\")\n"
                                                             "    DEFERRABLE INITIALLY DEFERRED)";
const char KcObjectTraits<KcPlaylist>::contentsObjectIdIndexSql[] =
    "CREATE INDEX \"KcPlaylist_items_object_id_i\"\n  ON \"KcPlaylist_items\" (\"object_id\")";
const char KcObjectTraits<KcPlaylist>::contentsIndexIndexSql[] =
    "CREATE INDEX \"KcPlaylist_items_index_i\"\n  ON \"KcPlaylist_items\" (\"index\")";
const char KcObjectTraits<KcPlaylist>::contentsDropSql[] = "DROP TABLE IF EXISTS \"KcPlaylist_items\"";

void KcObjectTraits<KcPlaylist>::bind(KcStatement &statement, const Object &object, KeBindMode mode)
{
    QMutexLocker locker(&object.m_mutex);
    KcTableTraits::bind(statement, object, mode);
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

void KcObjectTraits<KcPlaylist>::loadContainers(KcDatabase &, KcConnection &connection, Object &object)
{
    int last = -1;
    const QList<quint32> ids = contents.readIds(connection, object.m_id, &last);
    QMutexLocker locker(&object.m_mutex);
    // Every entry unread; the stored ids are the same list, shared.
    object.m_items = QList<Object::Item>(ids.size());
    object.m_ids = ids;
    object.m_unread = true;
    object.m_unsaved.clear();
    object.m_storedIds = ids;
    object.m_storedLast = last;
}

void KcObjectTraits<KcPlaylist>::writeContents(KcConnection &connection, Object &object, bool stored)
{
    // The ids are taken under the lock, and the lists shared with the
    // object are let go under it too, never detached here: the GUI thread
    // changes its list in place once it sees it unshared, which must come
    // after every read of this thread. An entry put in before its item was
    // stored takes the item's id beside it now, so that the next save need
    // not visit the item again.
    QList<quint32> ids;
    QList<quint32> known;
    std::optional<int> knownLast;
    quint32 owner;
    const auto letGo = qScopeGuard([&] {
        QMutexLocker locker(&object.m_mutex);
        ids = {};
        known = {};
    });
    bool learned = false;
    {
        QMutexLocker locker(&object.m_mutex);
        // With every id known the list is the ids beside the entries, shared.
        if (!object.m_ids.contains(0))
            ids = object.m_ids;
        else
            ids.reserve(object.m_items.size());
        for (qsizetype index = ids.size(); index < object.m_items.size(); ++index) {
            if (object.m_ids.at(index) != 0) {
                ids.append(object.m_ids.at(index));
                continue;
            }
            const Object::Item &item = object.m_items.at(index);
            if (!item)
                throw KexDbException(KeDbError::NullPointer);
            if (const quint32 id = item->id()) {
                object.m_ids[index] = id;
                ids.append(id);
                learned = true;
            }
        }
        known = object.m_storedIds;
        knownLast = object.m_storedLast;
        owner = object.m_id;
    }

    // After a rollback the stored rows are unknown: the next save counts
    // them, and rewrites them unless they are none. The ids learned above
    // may be of items whose storing is undone too: the next save asks the
    // items again.
    KcTransaction::current()->onRollback([guard = QPointer<KcPlaylist>(&object), learned] {
        if (guard) {
            QMutexLocker locker(&guard->m_mutex);
            guard->m_storedIds = {};
            guard->m_storedLast.reset();
            if (learned) {
                for (qsizetype index = 0; index < guard->m_items.size(); ++index)
                    if (guard->m_items.at(index))
                        guard->m_ids[index] = 0;
            }
        }
    });

    // What this object wrote or read last is trusted; after a rollback the
    // rows are counted first.
    const StoredRows kept =
        stored ? keepRows(connection, owner,
                          knownLast ? Shape{int(known.size()), *knownLast} : shapeOf(connection, owner),
                          known, ids)
               : StoredRows{};
    int position = kept.position;
    KcStatement &insert = connection.statement(contentsInsertSql);
    for (qsizetype index = kept.from; index < ids.size(); ++index) {
        KcStatement::Scope scope(insert);
        insert.bindId(owner);
        insert.bindInt(position++);
        insert.bindId(ids.at(index));
        insert.execute();
    }

    {
        QMutexLocker locker(&object.m_mutex);
        object.m_storedIds = std::move(ids);
        // No stored row is past it: the next append goes after it.
        object.m_storedLast = position - 1;
    }
}

} // namespace kdb
