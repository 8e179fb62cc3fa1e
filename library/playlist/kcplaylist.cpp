/*
 * Holds a playlist's fields and entries behind one mutex. The entries live in two lists of equal
 * length, the items and the ids they came in with, and a set remembers items that came in with id
 * 0. A null item beside a nonzero id is still in the database: items() reads such entries on
 * demand, while itemIds() answers without reading. The setters, addItem() and addItems() emit
 * signalChanged(); removing, inserting and clearing emit nothing.
 */
#include "library/playlist/kcplaylist.h"

#include "library/playlist/kcplaylistitemloader.h"
#include "library/playlist/kcplaylistitemtraits.h"

#include <QHash>

#include <algorithm>

namespace playlist
{

KcPlaylist::KcPlaylist() = default;

KcPlaylist::~KcPlaylist() = default;

void KcPlaylist::setName(const QString &name)
{
    {
        QMutexLocker locker(&m_mutex);
        if (m_name == name)
            return;
        m_name = name;
    }
    // Emitted with the mutex released: it is not recursive, so a directly connected slot that
    // called items() would otherwise block its own thread for good.
    Q_EMIT signalChanged();
}

void KcPlaylist::setType(const int &type)
{
    {
        QMutexLocker locker(&m_mutex);
        if (m_type == type)
            return;
        m_type = type;
    }
    Q_EMIT signalChanged();
}

void KcPlaylist::setTemporary(const bool &temporary)
{
    {
        QMutexLocker locker(&m_mutex);
        if (m_temporary == temporary)
            return;
        m_temporary = temporary;
    }
    Q_EMIT signalChanged();
}

QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> KcPlaylist::items()
{
    QMutexLocker locker(&m_mutex);
    if (m_unread) {
        kdb::KcTransaction *transaction = kdb::KcTransaction::current();
        if (!transaction)
            throw kdb::KexDbException(kdb::KeDbError::NotInTransaction);
        KcPlaylistItemLoader loader(transaction->database());
        // The stored rows in one pass, each put in place as it comes. They
        // normally match the unread entries one by one; once one does not,
        // the rest are matched by id (an id listed twice has two rows), and
        // an entry without a row is read alone.
        qsizetype next = 0;
        QHash<quint32, QList<QSharedPointer<KcPlaylistItem>>> unmatched;
        if (m_id != 0)
            loader.loadContents(m_id, [&](QSharedPointer<KcPlaylistItem> row) {
                while (next < m_items.size() && !isUnread(next))
                    ++next;
                // With ids 5, 7, 7, 9 and rows 5, 7, 9, 7 the first two rows go in place. Row 9
                // meets id 7 and is set aside, as are the rows after it, since the two orders are
                // no longer in step; the loop below then finds 7 and 9 by id.
                if (unmatched.isEmpty() && next < m_items.size() && m_ids.at(next) == row->id())
                    m_items[next++] = std::move(row);
                else
                    unmatched[row->id()].append(std::move(row));
            });
        for (; next < m_items.size(); ++next) {
            if (!isUnread(next))
                continue;
            const quint32 id = m_ids.at(next);
            QList<QSharedPointer<KcPlaylistItem>> &candidates = unmatched[id];
            m_items[next] = candidates.isEmpty() ? loader.load(id) : candidates.takeFirst();
        }
        // Cleared last: when a read throws, the entries filled so far stay and the next call reads
        // the rest.
        m_unread = false;
    }
    return m_items;
}

QList<uint> KcPlaylist::itemIds() const
{
    QMutexLocker locker(&m_mutex);
    QList<uint> ids;
    ids.reserve(m_items.size());
    for (qsizetype index = 0; index < m_items.size(); ++index)
        ids.append(idAt(index));
    return ids;
}

void KcPlaylist::setItems(QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> items)
{
    {
        QMutexLocker locker(&m_mutex);
        m_items = {};
        m_ids = {};
        m_items.reserve(items.size());
        m_ids.reserve(items.size());
        m_unsaved.clear();
        // put() leaves nothing to read: it adds an item, or a null beside id 0.
        m_unread = false;
        for (const auto &item : items)
            put(m_items.size(), item);
    }
    Q_EMIT signalChanged();
}

void KcPlaylist::addItem(QSharedPointer<sdk::playlist::KiPlaylistItem> item)
{
    {
        QMutexLocker locker(&m_mutex);
        put(m_items.size(), item);
    }
    Q_EMIT signalChanged();
}

void KcPlaylist::addItems(QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> items)
{
    {
        QMutexLocker locker(&m_mutex);
        for (const auto &item : items)
            put(m_items.size(), item);
    }
    Q_EMIT signalChanged();
}

void KcPlaylist::removeItem(QSharedPointer<sdk::playlist::KiPlaylistItem> item)
{
    QMutexLocker locker(&m_mutex);
    removeFirst(item);
}

void KcPlaylist::removeItems(QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> items)
{
    QMutexLocker locker(&m_mutex);
    for (const auto &item : items)
        removeFirst(item);
}

void KcPlaylist::insertItems(QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> items, int index)
{
    QMutexLocker locker(&m_mutex);
    // In a list of 5, index -3 inserts at 0 and index 99 at 5; the position then advances, so the
    // items keep their order.
    qsizetype at = qBound(qsizetype(0), qsizetype(index), m_items.size());
    for (const auto &item : items)
        put(at++, item);
}

void KcPlaylist::clearItems()
{
    QMutexLocker locker(&m_mutex);
    m_items = {};
    m_ids = {};
    m_unread = false;
    m_unsaved.clear();
}

bool KcPlaylist::removeSharedRows(QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> &shared,
                                  const QList<qsizetype> &rows)
{
    QMutexLocker locker(&m_mutex);
    // The same size and data pointer mean that both lists still share one buffer; a change to
    // either would have detached it.
    if (m_unread || m_items.size() != shared.size() || m_items.constData() != shared.constData())
        return false;
    // This list lets go, so that the manager's is the only holder left.
    m_items = {};
    // From the back, so that earlier rows stay valid: for rows 1 and 3, removing 3 leaves 1 where
    // it was.
    for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
        // Done before the removal below, which may drop the last reference and destroy the item.
        m_unsaved.remove(qobject_cast<const KcPlaylistItem *>(shared.at(*row).data()));
        shared.removeAt(*row);
        m_ids.removeAt(*row);
    }
    m_items = shared;
    return true;
}

bool KcPlaylist::holdsUnsaved(const QSharedPointer<sdk::playlist::KiPlaylistItem> &item) const
{
    QMutexLocker locker(&m_mutex);
    return m_unsaved.contains(qobject_cast<const KcPlaylistItem *>(item.data()));
}

void KcPlaylist::forgetUnsaved(const QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> &stored)
{
    QMutexLocker locker(&m_mutex);
    if (m_unsaved.isEmpty())
        return;
    for (const auto &item : stored) {
        const auto *own = qobject_cast<const KcPlaylistItem *>(item.data());
        // An item whose id is still 0 has not been stored and stays in the set.
        if (own && own->id() != 0)
            m_unsaved.remove(own);
    }
    // A set emptied entry by entry keeps its table.
    if (m_unsaved.isEmpty())
        m_unsaved = {};
}

void KcPlaylist::squeeze()
{
    QMutexLocker locker(&m_mutex);
    m_items.squeeze();
    m_ids.squeeze();
    m_storedIds.squeeze();
}

void KcPlaylist::put(qsizetype index, const QSharedPointer<sdk::playlist::KiPlaylistItem> &item)
{
    const QSharedPointer<KcPlaylistItem> own = qSharedPointerObjectCast<KcPlaylistItem>(item);
    const quint32 id = own ? own->id() : 0;
    if (own && id == 0)
        m_unsaved.insert(own.data());
    // An item of another class still takes up a position; its id 0 keeps isUnread() from taking
    // the null for a row to read.
    m_items.insert(index, own);
    m_ids.insert(index, id);
}

quint32 KcPlaylist::idAt(qsizetype index) const
{
    if (const quint32 id = m_ids.at(index))
        return id;
    // An item put in with id 0 and since saved as 42 still has 0 in m_ids, so the item itself is
    // asked and gives 42.
    const Item &item = m_items.at(index);
    return item ? item->id() : 0;
}

void KcPlaylist::removeFirst(const QSharedPointer<sdk::playlist::KiPlaylistItem> &item)
{
    const auto *own = qobject_cast<const KcPlaylistItem *>(item.data());
    // Without this return, a null would match the first null entry, unread or of another class,
    // and remove it.
    if (!own)
        return;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        // Compared by address: another object with the same id does not match, nor does an entry
        // not yet read.
        if (m_items.at(i).data() == own) {
            m_items.removeAt(i);
            m_ids.removeAt(i);
            m_unsaved.remove(own);
            return;
        }
    }
}

} // namespace playlist
