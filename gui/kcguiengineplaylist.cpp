#include "gui/kcguiengine.h"

void KcGuiEngine::slotActionAddFiles(bool, int) {}

void KcGuiEngine::slotOpenFiles() {}

void KcGuiEngine::slotActionAddFolder() {}

void KcGuiEngine::slotActionAddPlaylist() {}

void KcGuiEngine::onAddRadio() {}

void KcGuiEngine::slotActionRemoveAll() {}

void KcGuiEngine::slotSelectAllTracks() {}

void KcGuiEngine::slotDeselectAllTracks() {}

void KcGuiEngine::slotInvertPlaylistSelection() {}

void KcGuiEngine::onSortActionTriggered(QAction *) {}

void KcGuiEngine::onRemoveCurrentTrackFromPlaylist() {}

void KcGuiEngine::onRemoveCurrentTrackFromFileSystem() {}

void KcGuiEngine::onAddToQuickFilter() {}

void KcGuiEngine::onFilterActionTriggered() {}

void KcGuiEngine::onPrevPlaylistButtonClicked() {}

void KcGuiEngine::onNextPlaylistButtonClicked() {}

void KcGuiEngine::onSelectedPlaylistChanged(ulong) {}

void KcGuiEngine::onPlaylistRemoved(ulong) {}
