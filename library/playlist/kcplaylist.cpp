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
    const bool unloaded = std::any_of(m_items.cbegin(), m_items.cend(), [](const Element &element) {
        return !element.isNull() && !element.isLoaded();
    });
    if (unloaded) {
        kdb::KcTransaction *transaction = kdb::KcTransaction::current();
        if (!transaction)
            throw kdb::KexDbException(kdb::KeDbError::NotInTransaction);
        KcPlaylistItemLoader loader(transaction->database());
        // The stored rows in one pass. They normally match the unloaded
        // entries one by one; others are matched by id (an id listed twice
        // has two rows), and an entry without a row is read alone.
        const QList<QSharedPointer<KcPlaylistItem>> rows =
            m_id != 0 ? loader.loadContents(m_id) : QList<QSharedPointer<KcPlaylistItem>>();
        qsizetype next = 0;
        QHash<quint32, QList<QSharedPointer<KcPlaylistItem>>> unmatched;
        for (Element &element : m_items) {
            if (element.isNull() || element.isLoaded())
                continue;
            const quint32 id = element.objectId();
            if (unmatched.isEmpty() && next < rows.size() && rows[next]->id() == id) {
                element = Element(rows[next++], id);
                continue;
            }
            for (; next < rows.size(); ++next)
                unmatched[rows[next]->id()].append(rows[next]);
            QList<QSharedPointer<KcPlaylistItem>> &candidates = unmatched[id];
            element = Element(candidates.isEmpty() ? loader.load(id) : candidates.takeFirst(), id);
        }
    }
    QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> result;
    result.reserve(m_items.size());
    for (Element &element : m_items)
        result.append(element.load());
    return result;
}

QList<uint> KcPlaylist::itemIds() const
{
    QMutexLocker locker(&m_mutex);
    QList<uint> ids;
    ids.reserve(m_items.size());
    for (const Element &element : m_items)
        ids.append(element.objectId());
    return ids;
}

void KcPlaylist::setItems(QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> items)
{
    {
        QMutexLocker locker(&m_mutex);
        m_items.clear();
        m_unsaved.clear();
        for (const auto &item : items)
            m_items.append(element(item));
    }
    Q_EMIT signalChanged();
}

void KcPlaylist::addItem(QSharedPointer<sdk::playlist::KiPlaylistItem> item)
{
    {
        QMutexLocker locker(&m_mutex);
        m_items.append(element(item));
    }
    Q_EMIT signalChanged();
}

void KcPlaylist::addItems(QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> items)
{
    {
        QMutexLocker locker(&m_mutex);
        for (const auto &item : items)
            m_items.append(element(item));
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
    qsizetype at = qBound(qsizetype(0), qsizetype(index), m_items.size());
    for (const auto &item : items)
        m_items.insert(at++, element(item));
}

void KcPlaylist::clearItems()
{
    QMutexLocker locker(&m_mutex);
    m_items.clear();
    m_unsaved.clear();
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
    m_storedIds.squeeze();
}

KcPlaylist::Element KcPlaylist::element(const QSharedPointer<sdk::playlist::KiPlaylistItem> &item)
{
    const QSharedPointer<KcPlaylistItem> own = qSharedPointerObjectCast<KcPlaylistItem>(item);
    if (own && own->id() == 0)
        m_unsaved.insert(own.data());
    return Element(own);
}

void KcPlaylist::removeFirst(const QSharedPointer<sdk::playlist::KiPlaylistItem> &item)
{
    const auto *own = qobject_cast<const KcPlaylistItem *>(item.data());
    if (!own)
        return;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (std::as_const(m_items)[i].holds(own)) {
            m_items.removeAt(i);
            m_unsaved.remove(own);
            return;
        }
    }
}

} // namespace playlist
