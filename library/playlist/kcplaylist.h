#ifndef KCPLAYLIST_H
#define KCPLAYLIST_H

#include "library/db/kcobjecttraits.h"
#include "library/playlist/kcplaylistitem.h"
#include "sdk/playlist/kiplaylist.h"

#include <QList>
#include <QMutex>
#include <QSet>
#include <QSharedPointer>

#include <optional>

namespace playlist
{

// The playlist stored in "KcPlaylist", with its items in "KcPlaylist_items".
// Items read from the database stay unread (an id only) until items() asks
// for them; items added in memory are held as given. An item of another
// class than KcPlaylistItem is held as a null entry, which the next save
// rejects. items() hands out the playlist's list, shared until either side
// changes it: the first change copies it once, and from then on each list
// is edited in place. A large playlist read at the start is then held once
// by the playlist, its manager and its view, not three times; items() is
// called when a playlist is read, not after each change. A removal through
// removeSharedRows keeps the list shared: the one list loses its entries in
// place, so a long list is neither copied nor held twice after it.
//
// Threads: the GUI thread changes the playlist while its save worker appends
// items and stores it; one mutex guards the fields and the item list, and
// saving works on a copy taken under it. It is never held while waiting for
// anything but the list itself.
class KcPlaylist : public sdk::playlist::KiPlaylist
{
    Q_OBJECT
public:
    KcPlaylist();
    ~KcPlaylist() override;

    const unsigned int &id() const override { return m_id; }
    void setName(const QString &name) override;
    const QString &name() const override { return m_name; }
    void setType(const int &type) override;
    const int &type() const override { return m_type; }
    void setTemporary(const bool &temporary) override;
    const bool &temporary() const override { return m_temporary; }
    // Reads the unloaded items in the calling thread's current transaction
    // (kdb::KexDbException NotInTransaction without one) in one pass, sharing
    // albums, artists, composers and genres among the tracks read.
    QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> items() override;
    QList<uint> itemIds() const override;
    void setItems(QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> items) override;
    void addItem(QSharedPointer<sdk::playlist::KiPlaylistItem> item) override;
    void addItems(QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> items) override;
    void removeItem(QSharedPointer<sdk::playlist::KiPlaylistItem> item) override;
    void removeItems(QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> items) override;
    void insertItems(QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> items, int index) override;
    void clearItems() override;

    // Takes the entries at rows (ascending, each once, of the list as it is)
    // out of both this playlist's list and shared, the list items() handed
    // out, when the two are still the same list: the list is edited once,
    // in place when no one else holds it (see
    // KcPlaylistManager::itemsAboutToBeRemoved), and stays shared. False,
    // changing nothing, when either side has changed its list since.
    bool removeSharedRows(QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> &shared,
                          const QList<qsizetype> &rows);

    // Whether the list holds item although the item was not stored when it
    // was put there (a new item waiting for its save). The save worker uses
    // it so that such an item is stored in place instead of appended twice.
    bool holdsUnsaved(const QSharedPointer<sdk::playlist::KiPlaylistItem> &item) const;
    // The items got their ids in a transaction that has committed: they are
    // stored items from now on, and the list lets go of what it kept about
    // them while they waited (a large addition's hundred thousand entries).
    void forgetUnsaved(const QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> &stored);
    // Gives back the room that the lists grew by while items came in batches.
    void squeeze();

private:
    friend struct kdb::KcTable<KcPlaylist>;
    friend struct kdb::KcObjectTraits<KcPlaylist>;
    using Item = QSharedPointer<sdk::playlist::KiPlaylistItem>;

    // Callers hold m_mutex.
    // Puts item in at index (null unless it is a KcPlaylistItem).
    void put(qsizetype index, const QSharedPointer<sdk::playlist::KiPlaylistItem> &item);
    void removeFirst(const QSharedPointer<sdk::playlist::KiPlaylistItem> &item);
    // The id of the entry at index: the one it was read or put in with, the
    // item's own when it had none then; 0 for a null entry.
    quint32 idAt(qsizetype index) const;
    // Whether the entry at index is read from the database on items().
    bool isUnread(qsizetype index) const { return !m_items.at(index) && m_ids.at(index) != 0; }

    mutable QMutex m_mutex;
    QString m_name;
    int m_type = 0; // KePlaylistType
    bool m_temporary = false;
    unsigned int m_id = 0;
    // The entries in order; an unread one is null.
    QList<Item> m_items;
    // Beside each entry the id it was read or put in with, 0 when it had
    // none: a save lists the ids without visiting a hundred thousand items.
    QList<quint32> m_ids;
    // Whether items() still has entries to read.
    bool m_unread = false;
    // Items that were put into the list while their id was 0, until a
    // committed save has stored them (forgetUnsaved).
    QSet<const KcPlaylistItem *> m_unsaved;
    // The item ids of the stored contents rows in order, as last written or
    // read; lets a save append only the new tail or delete only the rows of
    // removed items.
    QList<quint32> m_storedIds;
    // A position that no stored row exceeds, as last written or read;
    // unknown after a rollback.
    std::optional<int> m_storedLast;
};

} // namespace playlist

#endif // KCPLAYLIST_H
