/*
 * Keeps a list of items and a walking position per playlist id. add() and remove() adjust the
 * position as the list changes, next() and previous() move it without regard to the list's ends,
 * and at() turns a position outside the list into a null item.
 */
#include "library/playlist/kcplaylisthistory.h"

namespace playlist
{

KcPlaylistHistory::KcPlaylistHistory(QObject *parent) : QObject(parent) {}

void KcPlaylistHistory::add(ulong playlistId, const Item &item)
{
    QList<Item> &list = lists[playlistId];
    if (list.contains(item))
        return;
    int &position = positions[playlistId];
    if (position < 0) {
        list.prepend(item);
        position = 0;
        return;
    }
    list.append(item);
    // With three items and the position at 2, the append makes four, and 2 == 4 - 2 moves it to 3.
    // At 0 it stays; at 3, past the old end, it already points to the new item.
    if (position == list.size() - 2)
        position = int(list.size()) - 1;
}

void KcPlaylistHistory::remove(ulong playlistId, const Item &item)
{
    const auto found = lists.find(playlistId);
    if (found == lists.end())
        return;
    found->removeAll(item);
    int &position = positions[playlistId];
    // Emptying the list gives -1, so the next add() sets the position to 0.
    if (position >= found->size())
        position = int(found->size()) - 1;
}

void KcPlaylistHistory::clear(ulong playlistId)
{
    lists.remove(playlistId);
    positions[playlistId] = -1;
}

KcPlaylistHistory::Item KcPlaylistHistory::next(ulong playlistId)
{
    return at(playlistId, ++positions[playlistId]);
}

KcPlaylistHistory::Item KcPlaylistHistory::previous(ulong playlistId)
{
    return at(playlistId, --positions[playlistId]);
}

bool KcPlaylistHistory::hasNext(ulong playlistId) const
{
    // size() is signed: for an empty list the bound is -1, so positions 0 and -1 both answer
    // false.
    return positions.value(playlistId, 0) < lists.value(playlistId).size() - 1;
}

bool KcPlaylistHistory::hasPrevious(ulong playlistId) const
{
    return positions.value(playlistId, 0) > 0;
}

void KcPlaylistHistory::savePosition(ulong playlistId)
{
    savedPositions[playlistId] = positions.value(playlistId, -1);
}

void KcPlaylistHistory::restorePosition(ulong playlistId)
{
    positions[playlistId] = savedPositions.value(playlistId, -1);
}

KcPlaylistHistory::Item KcPlaylistHistory::at(ulong playlistId, int position) const
{
    const QList<Item> list = lists.value(playlistId);
    return position >= 0 && position < list.size() ? list[position] : Item();
}

} // namespace playlist
