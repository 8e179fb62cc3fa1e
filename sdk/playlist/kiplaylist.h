#ifndef KIPLAYLIST_H
#define KIPLAYLIST_H

#include "sdk/playlist/kiplaylistitem.h"

#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>

namespace sdk::playlist
{

// The playlist id that names no playlist (all bits set): what the playlist
// manager and the add-on facade answer for none, and what their callers pass
// for none. Stored playlists have ids from 1 on.
inline constexpr ulong NoPlaylist = ulong(-1);

// A named, typed, ordered list of playlist items as it is stored.
//
// The order of the virtual operations is a contract with add-ons built
// separately: never reorder, insert or remove. The value setters emit
// signalChanged() on a change; setItems, addItem and addItems always emit it;
// the other list operations never do. Held by QSharedPointer, without a Qt
// parent.
class KiPlaylist : public QObject
{
    Q_OBJECT
public:
    explicit KiPlaylist(QObject *parent = nullptr);
    ~KiPlaylist() override;

    // Database id; 0 until the playlist is first stored.
    virtual const unsigned int &id() const = 0;
    virtual void setName(const QString &name) = 0;
    virtual const QString &name() const = 0;
    virtual void setType(const int &type) = 0; // KePlaylistType
    virtual const int &type() const = 0;
    // A temporary playlist is dropped at the next start of the program.
    virtual void setTemporary(const bool &temporary) = 0;
    virtual const bool &temporary() const = 0;
    // Every item in order; reads those not read yet, which needs a database
    // transaction of the calling thread.
    virtual QList<QSharedPointer<KiPlaylistItem>> items() = 0;
    // The ids of the items in order, reading nothing.
    virtual QList<uint> itemIds() const = 0;
    virtual void setItems(QList<QSharedPointer<KiPlaylistItem>> items) = 0;
    virtual void addItem(QSharedPointer<KiPlaylistItem> item) = 0;
    virtual void addItems(QList<QSharedPointer<KiPlaylistItem>> items) = 0;
    // Removes the first entry holding this item object, if any.
    virtual void removeItem(QSharedPointer<KiPlaylistItem> item) = 0;
    virtual void removeItems(QList<QSharedPointer<KiPlaylistItem>> items) = 0;
    // Puts items at index, index + 1, ...; an index past the end appends.
    virtual void insertItems(QList<QSharedPointer<KiPlaylistItem>> items, int index) = 0;
    virtual void clearItems() = 0;

Q_SIGNALS:
    void signalChanged();
};

} // namespace sdk::playlist

#endif // KIPLAYLIST_H
