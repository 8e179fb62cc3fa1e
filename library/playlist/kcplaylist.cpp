#include "library/playlist/kcplaylist.h"

#include "library/playlist/kcplaylistitemloader.h"
#include "library/playlist/kcplaylistitemtraits.h"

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
    QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> result;
    result.reserve(m_items.size());
    std::optional<KcPlaylistItemLoader> loader;
    for (Element &element : m_items) {
        if (!element.isNull() && !element.isLoaded()) {
            kdb::KcTransaction *transaction = kdb::KcTransaction::current();
            if (!transaction)
                throw kdb::KexDbException(kdb::KeDbError::NotInTransaction);
            if (!loader)
                loader.emplace(transaction->database());
            element = Element(loader->load(element.objectId()));
        }
        result.append(element.load());
    }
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
        if (m_items[i].isLoaded() && m_items[i].load().data() == own) {
            m_items.removeAt(i);
            m_unsaved.remove(own);
            return;
        }
    }
}

} // namespace playlist
