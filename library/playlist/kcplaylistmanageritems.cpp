// KcPlaylistManager: edits of a playlist's items (stations, removal,
// clearing, moves), the current item, and the changes of items and tracks
// that views must show.
#include "library/playlist/kcplaylistmanager.h"

#include "library/audio/kcaudiolibrary.h"
#include "library/playlist/kcplaylist.h"
#include "library/playlist/kcplaylistitem.h"
#include "library/playlist/kcplaylistmanagershared.h"
#include "library/playlist/kcplayliststorage.h"
#include "sdk/kcstreamaddress.h"

#include <QHash>
#include <QMetaMethod>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace playlist
{

bool KcPlaylistManager::addStation(ulong playlistId, QString name, QString url)
{
    if (!playlistItems.contains(playlistId) || !m_playlists.contains(playlistId) ||
        !KcStreamAddress::isAddress(url) || !QUrl(url).isValid())
        return false;
    const QSharedPointer<sdk::library::audio::KiAudioTrack> track =
        library::audio::KcAudioLibrary::instance()->createStreamTrack(name, url);
    if (!track)
        return false;
    const auto station = QSharedPointer<KcPlaylistItem>::create();
    // The title, bit rate and sample rate a playing station learns reach
    // the views as a loaded item's changes do.
    station->setEntityWhenNeeded(track, this, itemChangedSlot());
    if (!savePlaylistItem(station))
        return false;
    const QSharedPointer<sdk::playlist::KiPlaylist> target = m_playlists.value(playlistId);
    target->addItem(station);
    if (!savePlaylist(target))
        return false;
    playlistItems[playlistId].append(station);
    totals.drop(playlistId);
    Q_EMIT playlistDataChanged(playlistId);
    scheduleToolTips();
    return true;
}

bool KcPlaylistManager::removeItems(ulong playlistId, QList<int> indexes)
{
    if (!knows(playlistId))
        return false;
    announceAppends();
    QList<Item> &list = playlistItems[playlistId];
    // A view's selection names a row once per column: each row counts once.
    // Sorted, so that the result is the same in whatever order they come;
    // only the rows named are sorted, never the list.
    QList<qsizetype> rows;
    rows.reserve(indexes.size());
    for (int index : indexes) {
        if (index < 0 || index >= list.size())
            return false;
        rows.append(index);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QList<Item> removed;
    removed.reserve(rows.size());
    for (qsizetype row : std::as_const(rows))
        removed.append(list.at(row));
    const QSharedPointer<sdk::playlist::KiPlaylist> target = m_playlists.value(playlistId);
    const auto own = qSharedPointerObjectCast<KcPlaylist>(target);
    // The views let go of the list, so that the one list the playlist, the
    // manager and the views shared loses its entries in place, uncopied.
    Q_EMIT itemsAboutToBeRemoved(playlistId, QList<int>(rows.cbegin(), rows.cend()));
    const bool stored = write("KcPlaylistManager::removeItems", target, [&] {
        discardPending(playlistId, removed);
        KcPlaylistStorage::eraseItems(*database, KcPlaylistStorage::idsOf(removed));
        for (const Item &entry : std::as_const(removed))
            playOrder.history().remove(playlistId, entry);
        totals.drop(playlistId);
        if (!own || !own->removeSharedRows(list, rows)) {
            for (auto row = rows.crbegin(); row != rows.crend(); ++row)
                list.removeAt(*row);
            target->removeItems(removed);
        }
        return KcPlaylistStorage::persistPlaylist(*database, target);
    });
    if (!stored) {
        Q_EMIT playlistDataChanged(playlistId);
        return false;
    }
    // The queue closes up when a queued item left it; a long list is not
    // looked through for nothing.
    if (std::any_of(removed.cbegin(), removed.cend(), [](const Item &entry) { return entry->queue() > 0; }))
        KcPlayOrder::closeQueue(list);
    if (playlistId == activePlaylistId) {
        // Counted against the rows as they were, so that the order in which
        // the caller names them does not matter: the current item moves back
        // by the removed rows up to it, itself included (Next then plays the
        // first row after it that stays).
        const int old = m_currentIndex;
        for (qsizetype index : std::as_const(rows)) {
            if (old >= index)
                --m_currentIndex;
        }
        if (m_currentIndex != old)
            Q_EMIT currentItemChanged(old, m_currentIndex);
    }
    Q_EMIT playlistDataChanged(playlistId);
    scheduleToolTips();
    return true;
}

bool KcPlaylistManager::removeItem(ulong playlistId, int index)
{
    return removeItems(playlistId, {index});
}

bool KcPlaylistManager::clearPlaylist(ulong playlistId)
{
    if (!knows(playlistId))
        return false;
    announceAppends();
    stopPlaylistThreads(playlistId);
    QList<Item> &list = playlistItems[playlistId];
    const QSharedPointer<sdk::playlist::KiPlaylist> target = m_playlists.value(playlistId);
    const bool stored = write("KcPlaylistManager::clearPlaylist", target, [&] {
        discardPending(playlistId, list);
        KcPlaylistStorage::eraseItems(*database, KcPlaylistStorage::idsOf(list));
        target->clearItems();
        KcPlaylistStorage::persistPlaylist(*database, target);
        list.clear();
        totals.drop(playlistId);
        return true;
    });
    if (!stored)
        return false;
    if (playlistId == activePlaylistId)
        m_currentIndex = -1;
    playOrder.history().clear(playlistId);
    Q_EMIT playlistDataChanged(playlistId);
    scheduleToolTips();
    return true;
}

bool KcPlaylistManager::moveItems(ulong playlistId, QList<Item> moved, int toIndex)
{
    if (!knows(playlistId))
        return false;
    announceAppends();
    QList<Item> &list = playlistItems[playlistId];
    // Each moved item leaves at its first occurrence, all in one pass, and
    // the run goes in at once: long lists and many items stay linear.
    QHash<const sdk::playlist::KiPlaylistItem *, int> leaving;
    for (const Item &entry : moved)
        ++leaving[entry.data()];
    list.removeIf([&leaving](const Item &entry) {
        const auto found = leaving.find(entry.data());
        if (found == leaving.end() || *found == 0)
            return false;
        --*found;
        return true;
    });
    const qsizetype at = qBound(qsizetype(0), qsizetype(toIndex), list.size());
    list = list.first(at) + moved + list.sliced(at);
    // The current item keeps its place in the play order wherever it went.
    if (playlistId == activePlaylistId && m_currentItem) {
        const int old = m_currentIndex;
        if (const qsizetype now = firstIndex(list, m_currentItem.data()); now >= 0 && now != old) {
            m_currentIndex = int(now);
            Q_EMIT currentItemChanged(old, m_currentIndex);
        }
    }
    Q_EMIT playlistDataChanged(playlistId);
    scheduleToolTips();
    // The stored list follows the whole run-time order, items still waiting
    // for their save included: they are written in place once stored.
    const QSharedPointer<sdk::playlist::KiPlaylist> target = m_playlists.value(playlistId);
    return write("KcPlaylistManager::moveItems", target, [&] {
        target->clearItems();
        target->insertItems(list, 0);
        return KcPlaylistStorage::persistPlaylist(*database, target);
    });
}

bool KcPlaylistManager::setCurrentIndex(int index)
{
    const int old = m_currentIndex;
    m_currentIndex = index;
    const Item current = item(activePlaylistId, index);
    if (current) {
        playOrder.history().add(activePlaylistId, current);
        m_currentItem = current;
        Q_EMIT currentItemChanged(old, index);
        updateToolTips();
        return true;
    }
    m_currentIndex = -1;
    m_currentItem.reset();
    Q_EMIT currentItemChanged(old, -1);
    updateToolTips();
    return false;
}

bool KcPlaylistManager::setCurrentItem(Item entry)
{
    if (activePlaylistId == 0 || !entry)
        return false;
    const int at = indexOf(activePlaylistId, entry);
    return at >= 0 && setCurrentIndex(at);
}

void KcPlaylistManager::shareEditedTrack(QSharedPointer<sdk::library::audio::KiAudioTrack> track)
{
    if (!track || track->id() == 0)
        return;
    const auto shared = track.dynamicCast<sdk::library::KiLibraryEntity>();
    for (auto list = playlistItems.cbegin(); list != playlistItems.cend(); ++list) {
        bool holds = false;
        for (const Item &entry : list.value()) {
            const auto *own = static_cast<const KcPlaylistItem *>(entry.data());
            const QSharedPointer<const library::audio::KcAudioTrack> held = own->track();
            if (!held || held->id() != track->id())
                continue;
            holds = true;
            if (held.data() != track.data())
                entry->setEntity(shared);
        }
        if (holds) {
            totals.drop(list.key());
            Q_EMIT playlistTracksChanged(list.key());
        }
    }
}

QMetaMethod KcPlaylistManager::itemChangedSlot() const
{
    return metaObject()->method(metaObject()->indexOfSlot("slotItemChanged()"));
}

void KcPlaylistManager::slotItemChanged()
{
    const auto *changed = qobject_cast<sdk::playlist::KiPlaylistItem *>(sender());
    if (!changed)
        return;
    // Which lists hold the item is not known here: every total goes.
    totals.clear();
    const qsizetype selected = firstIndex(playlistItems.value(selectedPlaylistId), changed);
    if (selected >= 0)
        Q_EMIT signalItemsChanged({int(selected)});
    const QList<Item> active = playlistItems.value(activePlaylistId);
    if (m_currentIndex >= 0 && m_currentIndex < active.size() && active[m_currentIndex].data() == changed)
        Q_EMIT currentItemDataChanged();
}

} // namespace playlist
