#include "gui/kcguiengine.h"

#include "sdk/playlist/kiplaylistitem.h"

void KcGuiEngine::slotPlayNewTrack() {}

void KcGuiEngine::slotChannelStateChanged(int) {}

void KcGuiEngine::onRefreshTrackInfo() {}

void KcGuiEngine::onRefreshCreeplineInfo() {}

void KcGuiEngine::onBufferingProgress(int) {}

void KcGuiEngine::onConnecting() {}

void KcGuiEngine::onError(QString) {}

void KcGuiEngine::slotPreviewPosition(int) {}

void KcGuiEngine::slotFinishPreviewPosition() {}

void KcGuiEngine::onButtonPlayNextTrack() {}

void KcGuiEngine::onButtonPlayPreviousTrack() {}

void KcGuiEngine::onButtonPlayTrack() {}

void KcGuiEngine::onButtonPauseTrack() {}

void KcGuiEngine::onChangeCurrentTrackRating(int) {}

void KcGuiEngine::onShowTrackInfo(QSharedPointer<sdk::playlist::KiPlaylistItem>) {}

void KcGuiEngine::onShowCurrentTrackInfo() {}

void KcGuiEngine::slotVolumeChanged(int) {}

void KcGuiEngine::slotBalanceChanged(int) {}

void KcGuiEngine::onMute(bool) {}

void KcGuiEngine::onChangeRepeat(bool) {}

void KcGuiEngine::onChangeShuffle(bool) {}

void KcGuiEngine::onChangeEqualizerEnabled(bool) {}

void KcGuiEngine::slotEqSliderMoved(int) {}

void KcGuiEngine::slotEqSliderMouseMoved(int) {}

void KcGuiEngine::slotEqPeakChanged(int, int) {}

void KcGuiEngine::slotEqPeakMouseMoved(int, int) {}

void KcGuiEngine::slotEqUpdatePeaks() {}

void KcGuiEngine::slotEqPreampChanged(int) {}

void KcGuiEngine::slotEqPreampMouseMoved(int) {}

void KcGuiEngine::onDisplayPreampChanged(int) {}

void KcGuiEngine::slotEqSpeedChanged(int) {}

void KcGuiEngine::slotEqTempoChanged(int) {}

void KcGuiEngine::slotEqPitchChanged(int) {}

void KcGuiEngine::slotEqFlangerChanged(int) {}

void KcGuiEngine::slotEqEchoChanged(int) {}

void KcGuiEngine::slotEqReverbChanged(int) {}

void KcGuiEngine::onChangeRecordState(bool) {}

void KcGuiEngine::showBandToolTip(QWidget *, int, int) {}

void KcGuiEngine::showPreampToolTip(QWidget *, int) {}

int KcGuiEngine::bandFrequency(int)
{
    return 55;
}

int KcGuiEngine::equalizerSliderToIndex(int) const
{
    return 0;
}
