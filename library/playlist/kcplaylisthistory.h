#ifndef KCPLAYLISTHISTORY_H
#define KCPLAYLISTHISTORY_H

#include "sdk/playlist/kiplaylistitem.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QSharedPointer>

namespace playlist
{

// The items played per playlist, oldest first and each at most once, with
// the position the user has walked to (a missing position counts as 0; it
// may stand past either end of the list) and one saved copy of it that
// undoes the walk of a look-ahead. Not stored. GUI thread only.
class KcPlaylistHistory : public QObject
{
    Q_OBJECT
public:
    explicit KcPlaylistHistory(QObject *parent = nullptr);

    using Item = QSharedPointer<sdk::playlist::KiPlaylistItem>;

    // Puts item into the history unless it is there: at the front when the
    // position is below 0, else at the end, following it when the position
    // stood at the former last item.
    void add(ulong playlistId, const Item &item);
    // Drops every occurrence of item and keeps the position within the list.
    void remove(ulong playlistId, const Item &item);
    // Drops the list and sets the position to -1.
    void clear(ulong playlistId);
    // Moves the position one step and answers the item there, or null when
    // the position leaves the list.
    Item next(ulong playlistId);
    Item previous(ulong playlistId);
    bool hasNext(ulong playlistId) const;
    bool hasPrevious(ulong playlistId) const;
    void savePosition(ulong playlistId);
    void restorePosition(ulong playlistId);

private:
    Item at(ulong playlistId, int position) const;

    QMap<ulong, QList<Item>> lists;
    QMap<ulong, int> positions;
    QMap<ulong, int> savedPositions;
};

} // namespace playlist

#endif // KCPLAYLISTHISTORY_H
