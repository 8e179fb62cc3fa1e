// KcPlaylistManager: the play order of the active playlist (next and
// previous items, play mode, queue).
#include "library/playlist/kcplaylistmanager.h"

#include "library/playlist/kcplaylistmanagershared.h"

namespace playlist
{

// Finds the items before and after the current one in the active playlist. Both directions meet in
// step(), which passes the active list and m_currentIndex to playOrder. A new mode or a queued
// item can change the answer, so both refresh the tooltips, which ask again with commit false.
KcPlaylistManager::Item KcPlaylistManager::nextItem(bool commit, const QSet<Item> &tried)
{
    return step(KcPlayOrder::Direction::Next, commit, tried);
}

KcPlaylistManager::Item KcPlaylistManager::previousItem(bool commit)
{
    return step(KcPlayOrder::Direction::Previous, commit);
}

// Gives a null item when no playlist is active or the active one has no list.
KcPlaylistManager::Item KcPlaylistManager::step(KcPlayOrder::Direction direction, bool commit,
                                                const QSet<Item> &tried)
{
    const auto found = playlistItems.constFind(activePlaylistId);
    if (activePlaylistId == NoPlaylist || found == playlistItems.cend())
        return {};
    return playOrder.step(direction, activePlaylistId, *found, m_currentIndex, commit, tried);
}

void KcPlaylistManager::setPlaybackMode(KePlaybackMode mode)
{
    // Must precede updateToolTips(), which asks for the neighbours under the new mode.
    playOrder.setMode(mode, m_playlists.keys());
    updateToolTips();
}

bool KcPlaylistManager::enqueueItem(int index)
{
    const auto found = playlistItems.constFind(activePlaylistId);
    if (activePlaylistId == 0 || found == playlistItems.cend() || !KcPlayOrder::enqueue(*found, index))
        return false;
    updateToolTips();
    return true;
}

} // namespace playlist
