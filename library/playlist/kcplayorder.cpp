/*
 * Chooses the item for a step in stages, each of which may come up empty: takeQueued reads the
 * queue numbers kept on the items, the history walks its own position, and pick goes by the mode.
 * When the history runs out of usable items, step calls itself and ends up in pick. There the
 * current row becomes a place among the enabled items, the steps are made in places, and enabledAt
 * turns a place back into an item.
 */
#include "library/playlist/kcplayorder.h"

#include <QDateTime>

#include <algorithm>
#include <utility>

namespace playlist
{

quint64 KcPlayOrder::looks = 0;

KcPlayOrder::KcPlayOrder(QObject *historyParent)
    : m_history(new KcPlaylistHistory(historyParent)), m_random(quint32(QDateTime::currentSecsSinceEpoch()))
{
}

KcPlayOrder::Item KcPlayOrder::step(Direction direction, ulong id, const QList<Item> &items, int current,
                                    bool commit, const QSet<Item> &tried)
{
    const bool forward = direction == Direction::Next;
    if (forward) {
        Item queued = takeQueued(items, commit);
        // Each committed take moves the queue up, so the next round sees the next number and the
        // tried items leave the queue. A look-ahead takes once only: without a commit the same
        // item would come back forever.
        while (commit && queued && tried.contains(queued))
            queued = takeQueued(items, commit);
        if (queued && !tried.contains(queued))
            return queued;
    }
    if (!(forward ? m_history->hasNext(id) : m_history->hasPrevious(id)))
        return pick(direction, id, items, current, commit, tried);
    // The look-ahead moves the real history, so its position is set aside here. It is given back
    // only after the nested step; restored sooner, that step would find the same entries ahead and
    // repeat the walk.
    if (!commit)
        m_history->savePosition(id);
    const auto walk = [&] { return forward ? m_history->next(id) : m_history->previous(id); };
    Item walked = walk();
    while (walked && (!walked->enabled() || tried.contains(walked))) {
        ++looks;
        walked = walk();
    }
    // A walk past the end of the history answers from the play mode: the
    // history has nothing further that way any more.
    const Item result = walked ? walked : step(direction, id, items, current, commit, tried);
    if (!commit)
        m_history->restorePosition(id);
    return result;
}

KcPlayOrder::Item KcPlayOrder::takeQueued(const QList<Item> &items, bool commit)
{
    Item queued;
    looks += quint64(items.size());
    // On a commit the numbers 1, 2, 3 become 0, 1, 2 and the item that had 1 is returned. Where no
    // item has 1, the result is null but the rest still moves up.
    for (const Item &entry : items) {
        if (entry->queue() == 1)
            queued = entry;
        if (commit && entry->queue() > 0)
            entry->setQueue(entry->queue() - 1);
    }
    return queued;
}

KcPlayOrder::Item KcPlayOrder::pick(Direction direction, ulong id, const QList<Item> &items, int current,
                                    bool commit, const QSet<Item> &tried)
{
    const bool forward = direction == Direction::Next;
    int position;
    const int count = enabledCount(items, current, &position);
    if (count == 0)
        return {};
    Item picked;
    switch (m_mode) {
    case KePlaybackMode::RepeatPlaylist:
        // With 3 enabled items, Next from place 2 goes to 0 and Previous from 0 goes to 2. The
        // current place comes up last, so a single enabled item repeats itself.
        for (int steps = 0; steps < count && !picked; ++steps) {
            if (forward)
                position = position + 1 < count ? position + 1 : 0;
            else
                position = position - 1 >= 0 ? position - 1 : count - 1;
            picked = enabledAt(items, position);
            if (tried.contains(picked))
                picked.reset();
        }
        break;
    case KePlaybackMode::Shuffle: {
        Item &pending = forward ? m_pendingNext : m_pendingPrevious;
        // The kept draw is checked again on each use. A commit then empties the slot, while a
        // look-ahead leaves it filled for the next step in that direction.
        if (!pending || !pending->enabled() || !items.contains(pending) || tried.contains(pending))
            pending = draw(items, tried);
        picked = commit ? std::exchange(pending, {}) : pending;
        break;
    }
    default:
        // Sequential: nothing after the last; the first before the first,
        // leaving the history alone.
        if (!forward && position - 1 < 0)
            return enabledAt(items, 0);
        for (position += forward ? 1 : -1; position >= 0 && position < count && !picked;
             position += forward ? 1 : -1) {
            picked = enabledAt(items, position);
            if (tried.contains(picked))
                picked.reset();
        }
        break;
    }
    // The history's position moves past its end, ready for the item that
    // becomes current.
    if (commit && picked)
        forward ? m_history->next(id) : m_history->previous(id);
    return picked;
}

KcPlayOrder::Item KcPlayOrder::draw(const QList<Item> &items, const QSet<Item> &tried)
{
    const auto drawable = [&tried](const Item &entry) {
        ++looks;
        return entry->enabled() && !tried.contains(entry);
    };
    const auto count = std::count_if(items.cbegin(), items.cend(), drawable);
    if (count == 0)
        return {};
    auto place = qsizetype(m_random.bounded(quint32(count)));
    for (const Item &entry : items) {
        // The place counts down on drawable items only, thanks to the order of the two tests:
        // place 1 gives the second of them.
        if (drawable(entry) && place-- == 0)
            return entry;
    }
    return {};
}

void KcPlayOrder::setMode(KePlaybackMode mode, const QList<ulong> &ids)
{
    m_mode = mode == KePlaybackMode::RepeatPlaylist || mode == KePlaybackMode::Shuffle
                 ? mode
                 : KePlaybackMode::Sequential;
    for (ulong id : ids)
        m_history->clear(id);
}

bool KcPlayOrder::enqueue(const QList<Item> &items, int index)
{
    if (index < 0 || index >= items.size())
        return false;
    if (items[index]->queue() > 0)
        return true;
    // With numbers 1 and 2 given out, the new one is 3. Counting works only while the numbers have
    // no gap, which closeQueue restores.
    int number = 1;
    for (const Item &entry : items)
        if (entry->queue() > 0)
            ++number;
    items[index]->setQueue(number);
    return true;
}

void KcPlayOrder::closeQueue(const QList<Item> &items)
{
    QList<Item> queued;
    for (const Item &entry : items) {
        if (entry->queue() > 0)
            queued.append(entry);
    }
    std::stable_sort(queued.begin(), queued.end(),
                     [](const Item &a, const Item &b) { return a->queue() < b->queue(); });
    // Items numbered 2 and 4 end up with 1 and 2; a number that already fits is not set again.
    for (qsizetype place = 0; place < queued.size(); ++place) {
        if (queued[place]->queue() != place + 1)
            queued[place]->setQueue(int(place + 1));
    }
}

int KcPlayOrder::enabledCount(const QList<Item> &items, int current, int *position)
{
    int count = 0;
    int disabledBefore = 0;
    looks += quint64(items.size());
    // For the rows enabled, disabled, enabled and current 2, one disabled row comes before, so the
    // position is 1.
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i]->enabled())
            ++count;
        else if (i < current)
            ++disabledBefore;
    }
    *position = current < 0 ? -1 : current - disabledBefore;
    return count;
}

KcPlayOrder::Item KcPlayOrder::enabledAt(const QList<Item> &items, int place)
{
    for (const Item &entry : items) {
        ++looks;
        if (entry->enabled() && place-- == 0)
            return entry;
    }
    return {};
}

} // namespace playlist
