#ifndef KCPLAYORDER_H
#define KCPLAYORDER_H

#include "library/playlist/kcplaylisthistory.h"
#include "library/playlist/keplaybackmode.h"
#include "sdk/playlist/kiplaylistitem.h"

#include <QList>
#include <QRandomGenerator>
#include <QSet>
#include <QSharedPointer>

namespace playlist
{

// Which item plays after or before the current one: the play queue (next
// only), then the playlist's history, then the play mode over the enabled
// items. The same walk serves both directions, for real (commit) or as a
// look-ahead that changes nothing (the tooltips), so that a look-ahead
// shows exactly what the next real step of that direction gives. Owns the
// history, which the playlist manager feeds as items become current. GUI
// thread only.
class KcPlayOrder
{
public:
    using Item = QSharedPointer<sdk::playlist::KiPlaylistItem>;
    enum class Direction { Next, Previous };

    // history is created as a child of historyParent (the manager).
    explicit KcPlayOrder(QObject *historyParent);

    KcPlaylistHistory &history() { return *m_history; }

    // The item after or before current (an index of items, -1 for none) in
    // the playlist id; null when there is none (playback stops). With
    // commit false nothing changes: no history position, queue number or
    // shuffle draw. Items among tried are passed over (a pass over items
    // that fail tries each once): the queue gives the turn to the next
    // queued item when committing, the history walks on, the play mode
    // steps on or draws among the others; null once every one is tried.
    // Each step costs time linear in the playlist's length, however many
    // items are tried.
    Item step(Direction direction, ulong id, const QList<Item> &items, int current, bool commit,
              const QSet<Item> &tried = {});
    // A mode outside the enumeration acts as sequential; the histories of
    // the playlists ids are emptied.
    void setMode(KePlaybackMode mode, const QList<ulong> &ids);
    // Gives the item at index the next queue number; false for none there.
    // An item already queued keeps its number.
    static bool enqueue(const QList<Item> &items, int index);
    // Numbers the queued items among items 1, 2, ... in their queue order:
    // the queue closes up when an item leaves it (removed from its
    // playlist), so that the next queued item's turn is the next one.
    static void closeQueue(const QList<Item> &items);
    // How many times the steps taken so far, of every play order, looked at
    // an item (of the playlist or the history): a step looks at each item
    // a few times, whatever was tried, which is how a test sees that a pass
    // over n items stays within a few times n squared.
    static quint64 itemsLookedAt() { return looks; }

private:
    // The queued item whose turn it is (queue number 1); a commit moves
    // every queued item up.
    static Item takeQueued(const QList<Item> &items, bool commit);
    // By the play mode over the enabled items not among tried.
    Item pick(Direction direction, ulong id, const QList<Item> &items, int current, bool commit,
              const QSet<Item> &tried);
    // A shuffle draw among the enabled items not among tried; null for none.
    Item draw(const QList<Item> &items, const QSet<Item> &tried);
    // The enabled items' count and the current position among them (-1 for
    // none; a disabled current item stands before the next enabled one).
    static int enabledCount(const QList<Item> &items, int current, int *position);
    static Item enabledAt(const QList<Item> &items, int place);

    static quint64 looks;

    KcPlaylistHistory *m_history;
    KePlaybackMode m_mode = KePlaybackMode::Sequential;
    // The shuffle draw of a look-ahead, kept as the item drawn until the
    // real step takes it: edits that move rows do not change what follows,
    // and one that removes or disables it draws again.
    Item m_pendingNext;
    Item m_pendingPrevious;
    QRandomGenerator m_random;
};

} // namespace playlist

#endif // KCPLAYORDER_H
