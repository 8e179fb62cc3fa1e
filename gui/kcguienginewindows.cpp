#include "gui/kcguiengine.h"

#include "skins/kcaudioplayerskin.h"
#include "widgets/kcequalizerwindow.h"
#include "widgets/kcplayerwindow.h"
#include "widgets/kcplaylistwindow.h"
#include "widgets/kcquickinfowindow.h"
#include "widgets/kctraycontrolwindow.h"

KcBaseWindow *KcGuiEngine::window(int number) const
{
    switch (number) {
    case Gui::WindowPlayer:
        return playerWindow;
    case Gui::WindowPlaylist:
        return playlistWindow;
    case Gui::WindowEqualizer:
        return equalizerWindow;
    case Gui::WindowQuickInfo:
        return quickInfoWindow;
    case Gui::WindowTrayControl:
        return trayControlWindow;
    default:
        return nullptr;
    }
}

void KcGuiEngine::clearSkin()
{
    delete skin;
    skin = nullptr;
}

void KcGuiEngine::setStayOnTop(KcBaseWindow *, bool) {}

QList<QWidget *> KcGuiEngine::elementWidgets(int) const
{
    return {};
}

bool KcGuiEngine::trayControlHasElement() const
{
    return false;
}

void KcGuiEngine::goToTrayOrMinimize() {}

void KcGuiEngine::onActivationRequested() {}

void KcGuiEngine::slotVisibleChanged(Gui::Window, bool) {}

void KcGuiEngine::slotWindowStateChanged(Gui::Window, Gui::WindowState) {}

void KcGuiEngine::slotWindowGeometryChanged(Gui::Window, QRect) {}

void KcGuiEngine::slotMinimizeToTray(bool) {}

void KcGuiEngine::onHideRestore() {}

void KcGuiEngine::slotPlayerChangeVisible() {}

void KcGuiEngine::slotPlaylistVisibleChanged() {}

void KcGuiEngine::slotBtnEqualizerClicked() {}

void KcGuiEngine::slotBtnMinimizeClicked() {}

void KcGuiEngine::slotBtnMinimizeRightClicked() {}

void KcGuiEngine::slotBtnCloseClicked() {}

void KcGuiEngine::slotBtnStayOnTopToggled(bool) {}

void KcGuiEngine::slotExit() {}

void KcGuiEngine::onSwitchButtonClick() {}

void KcGuiEngine::onSelectVisualization(QUuid) {}

void KcGuiEngine::slotPlayerSettings() {}

void KcGuiEngine::onShowPlaylistSettings() {}

void KcGuiEngine::onShowEqualizerSettings() {}

void KcGuiEngine::slotOpenPresets() {}

void KcGuiEngine::onShowAboutKestrella() {}

void KcGuiEngine::onShowPlayerMenu() {}
