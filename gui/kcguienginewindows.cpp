/*
 * Shows, hides, minimises and closes the skin's windows, and keeps the player settings in step
 * with what is on screen. Window signals arrive in slots that adjust the other windows first and
 * then write the settings. One flag, changingWindows, marks changes the engine makes itself, so
 * that the signals they cause are not taken for the user's; another, applying, keeps a settings
 * write from starting a second one. Three remembered values record which windows return after the
 * player has been hidden or sent to the tray. The file also tears a skin down and opens the
 * engine's dialogs.
 */
#include "gui/kcguiengine.h"

#include "common/kimodalboxes.h"
#include "core/kcplayersettings.h"
#include "core/kcvisualizationmanager.h"
#include "core/keinterfacesettings.h"
#include "gui/kcguilog.h"
#include "host/kcpluginmanager.h"
#include "library/playlist/kcplaylistmanager.h"
#include "sdk/kivisualizationplugin.h"
#include "skins/kcaudioplayerskin.h"
#include "skins/keskinproperty.h"
#include "widgets/kcdockinggroup.h"
#include "widgets/kcequalizerwindow.h"
#include "widgets/kcmenu.h"
#include "widgets/kcparentwindow.h"
#include "widgets/kcplayerwindow.h"
#include "widgets/kcplaylistwindow.h"
#include "widgets/kcquickinfowindow.h"
#include "widgets/kcswitchbutton.h"
#include "widgets/kctraycontrolwindow.h"
#include "widgets/kcvisualizationwidget.h"
#include "widgets/kcwindowsnap.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QPixmapCache>
#include <QSystemTrayIcon>

namespace
{
bool shown(const QWidget *widget)
{
    return widget && widget->isVisible();
}

// A minimised window is still visible to the toolkit, but not on screen.
bool showing(const QWidget *widget)
{
    return shown(widget) && !widget->isMinimized();
}

// A null window is ignored, so callers can pass windows a missing skin has left unset.
void setShown(KcBaseWindow *window, bool visible)
{
    if (!window)
        return;
    if (visible)
        window->showWindow();
    else
        window->setVisible(false);
}

// The window a sender widget lies in, when it is a skinned one.
KcBaseWindow *senderWindow(QObject *sender)
{
    auto *widget = qobject_cast<QWidget *>(sender);
    return widget ? qobject_cast<KcBaseWindow *>(widget->window()) : nullptr;
}
} // namespace

// Gives null both for an unknown number and for a window that does not exist now, so that
// keepWindowsInside can walk through the numbers.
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

// Returns every widget registered under the id, where skinWidget returns one. Entries that are not
// QWidgets are left out.
QList<QWidget *> KcGuiEngine::elementWidgets(int id) const
{
    QList<QWidget *> widgets;
    for (KaSkinable *skinable : widgetsById.values(id))
        if (auto *widget = dynamic_cast<QWidget *>(skinable))
            widgets << widget;
    return widgets;
}

// The pointer alone is not enough: initTrayControl creates the window even when the skin has
// nothing to put in it.
bool KcGuiEngine::trayControlHasElement() const
{
    return trayControlWindow && trayControlWindow->skinElement();
}

// The player counts as on screen when either it or the mini window can be seen. The parent window
// must be showing as well; if that is hidden or minimised the answer is no.
bool KcGuiEngine::playerOnScreen() const
{
    return showing(parentWindow) &&
           (showing(playerWindow) || (trayControlHasElement() && showing(trayControlWindow)));
}

// Takes the skin and its windows down and leaves the pointers null, so it may run with no skin
// set. The order matters: signals, then registries, then windows, then the skin itself.
void KcGuiEngine::clearSkin()
{
    const QList<KcBaseWindow *> windows = {playerWindow, playlistWindow, equalizerWindow, quickInfoWindow,
                                           trayControlWindow};
    // Closing the windows further down emits their signals. Were they still connected, a change of
    // skin would be saved as the user hiding windows, or would end in slotExit.
    for (KcBaseWindow *skinWindow : windows)
        if (skinWindow)
            disconnect(skinWindow, nullptr, this, nullptr);
    // The parent window outlives the skin and initSkin connects it again, so without this each
    // change of skin would add one more call of slotExit per close.
    disconnect(parentWindow, &KcParentWindow::windowClosed, this, &KcGuiEngine::slotExit);
    unloadSkinFonts();
    // Both registries hold plain pointers into the windows about to be deleted, so they are
    // emptied beforehand.
    widgetsById.clear();
    namedWidgets.clear();
    KcVisualizationManager::instance()->resetEngines(nullptr);
    for (KcBaseWindow *skinWindow : windows)
        if (skinWindow)
            skinWindow->setParent(nullptr);
    delete quickInfoWindow;
    for (KcBaseWindow *skinWindow :
         {static_cast<KcBaseWindow *>(playlistWindow), static_cast<KcBaseWindow *>(equalizerWindow),
          static_cast<KcBaseWindow *>(playerWindow), static_cast<KcBaseWindow *>(trayControlWindow)}) {
        if (skinWindow) {
            skinWindow->close();
            delete skinWindow;
        }
    }
    // Deleted after the windows, which were given pointers to its elements.
    delete skin;
    skin = nullptr;
    playerWindow = nullptr;
    playlistWindow = nullptr;
    equalizerWindow = nullptr;
    quickInfoWindow = nullptr;
    trayControlWindow = nullptr;
    contextMenuElement = nullptr;
    // The menus were given an element of the deleted skin, so they must let go of it here.
    setMenuSkin(nullptr);
}

// Takes pairs of a settings setter and its value and writes them as one group of changes. The
// applying flag is up throughout: if a change notice leads back here, the nested call is dropped,
// not queued.
void KcGuiEngine::writeVisibility(const QList<QPair<void (KcPlayerSettings::*)(bool), bool>> &values)
{
    if (applying)
        return;
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    applying = true;
    settings->beginChanges();
    for (const auto &[setter, value] : values)
        (settings->*setter)(value);
    settings->commitChanges();
    applying = false;
}

// Brings the playlist and equalizer to their remembered state, which can also mean hiding them.
// The union mark is set between the two, once the playlist is in place.
void KcGuiEngine::showWithPlayer()
{
    setShown(playlistWindow, playlistWithPlayerVisible);
    markPlaylistUnitedBelow(playlistWithPlayerVisible);
    setShown(equalizerWindow, equalizerWithPlayerVisible);
}

// Passing true is only half the condition: the playlist must also be in the united state. In all
// other cases the mark is taken off, so a detached playlist leaves none behind.
void KcGuiEngine::markPlaylistUnitedBelow(bool shown)
{
    if (!playerWindow)
        return;
    if (shown && playlistWindow && playlistWindow->state() == Gui::StateUnited)
        playerWindow->addUniteSide(KcBaseWindow::UniteBelow);
    else
        playerWindow->removeUniteSide(KcBaseWindow::UniteBelow);
}

// Signals caused by the engine's own showing and hiding are dropped, as they would overwrite the
// remembered values. The same goes for windows vanishing at exit, which would be saved as hidden.
void KcGuiEngine::slotVisibleChanged(Gui::Window number, bool visible)
{
    if (quitting || changingWindows)
        return;
    qCDebug(lcGui) << "KcGuiEngine::slotVisibleChanged" << int(number) << visible;
    using S = KcPlayerSettings;
    switch (number) {
    case Gui::WindowPlayer:
        // A minimised player is not treated as hidden; slotWindowStateChanged deals with that
        // change.
        if (!playerWindow || playerWindow->isMinimized())
            return;
        changingWindows = true;
        if (!visible) {
            // The state must be remembered before the windows are hidden. With the playlist open
            // and the equalizer closed this keeps true and false, so when the player returns only
            // the playlist comes with it.
            playlistWithPlayerVisible = shown(playlistWindow);
            equalizerWithPlayerVisible = shown(equalizerWindow);
            setShown(playlistWindow, false);
            setShown(equalizerWindow, false);
        } else {
            showWithPlayer();
        }
        if (trayControlHasElement()) {
            // The mini player takes the player's place, on the player's screen.
            if (!visible) {
                const QRect player = playerWindow->frameGeometry();
                trayControlWindow->move(inPlaceOf(trayControlWindow->frameGeometry().size(), player,
                                                  KcWindowSnap::mostOf(player, KcBaseWindow::screenAreas()))
                                            .topLeft());
            }
            // The mini window is the exact opposite of the player: one appears as the other goes.
            // It was moved before this, so it appears at its new position.
            trayControlWindow->setVisible(!visible);
        }
        // Tells slotMinimizeToTray and onHideRestore which of the two windows to bring back.
        playerAfterTrayVisible = visible;
        changingWindows = false;
        writeVisibility({{&S::setPlayerVisible, visible},
                         {&S::setPlayerAfterTrayVisible, visible},
                         {&S::setPlaylistWithPlayerVisible, playlistWithPlayerVisible},
                         {&S::setPlaylistVisible, shown(playlistWindow)},
                         {&S::setEqualizerWithPlayerVisible, equalizerWithPlayerVisible},
                         {&S::setEqualizerVisible, shown(equalizerWindow)},
                         {&S::setTrayWindowVisible, shown(trayControlWindow)}});
        break;
    case Gui::WindowPlaylist:
        // The guard covers the change made to the player window here, so that signals it may cause
        // are not handled as the user's.
        changingWindows = true;
        playlistWithPlayerVisible = visible;
        markPlaylistUnitedBelow(visible);
        changingWindows = false;
        writeVisibility({{&S::setPlaylistVisible, visible}, {&S::setPlaylistWithPlayerVisible, visible}});
        break;
    case Gui::WindowEqualizer:
        equalizerWithPlayerVisible = visible;
        writeVisibility({{&S::setEqualizerVisible, visible}, {&S::setEqualizerWithPlayerVisible, visible}});
        break;
    case Gui::WindowTrayControl:
        // Hiding the mini window brings back the player with its remembered companions. Showing it
        // moves no other window here; the player's own case handles the exchange in that
        // direction.
        if (!trayControlWindow || trayControlWindow->isMinimized())
            return;
        changingWindows = true;
        if (!visible) {
            setShown(playerWindow, true);
            showWithPlayer();
        }
        playerAfterTrayVisible = !visible;
        changingWindows = false;
        writeVisibility({{&S::setPlayerVisible, !visible},
                         {&S::setPlayerAfterTrayVisible, !visible},
                         {&S::setPlaylistVisible, !visible},
                         {&S::setEqualizerVisible, !visible},
                         {&S::setPlaylistWithPlayerVisible, playlistWithPlayerVisible},
                         {&S::setEqualizerWithPlayerVisible, equalizerWithPlayerVisible},
                         {&S::setTrayWindowVisible, visible}});
        break;
    default:
        break;
    }
}

// True sends the windows to the tray, false brings them back. The way back does not raise
// changingWindows, so the signal of the returning window reaches slotVisibleChanged, which
// restores the rest.
void KcGuiEngine::slotMinimizeToTray(bool minimize)
{
    qCDebug(lcGui) << "KcGuiEngine::slotMinimizeToTray" << minimize;
    if (!minimize) {
        parentWindow->showNormal();
        // A skin without tray control elements falls back to the player whatever was remembered.
        // The other branch therefore has a window to show.
        if (playerAfterTrayVisible || !trayControlHasElement()) {
            if (playerWindow)
                playerWindow->showWindow();
        } else {
            trayControlWindow->showWindow();
        }
        activateFront();
        return;
    }
    if (changingWindows)
        return;
    // Without a system tray there is no icon to bring hidden windows back from, so the parent is
    // minimised instead.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        parentWindow->showMinimized();
        return;
    }
    // Unguarded, hiding the player would run slotVisibleChanged, which puts the mini window on
    // screen in its place. The three values are read before anything is hidden.
    changingWindows = true;
    playerAfterTrayVisible = shown(playerWindow);
    playlistWithPlayerVisible = shown(playlistWindow);
    equalizerWithPlayerVisible = shown(equalizerWindow);
    parentWindow->hide();
    for (KcBaseWindow *skinWindow :
         {static_cast<KcBaseWindow *>(playerWindow), static_cast<KcBaseWindow *>(playlistWindow),
          static_cast<KcBaseWindow *>(equalizerWindow), static_cast<KcBaseWindow *>(trayControlWindow)})
        if (skinWindow)
            skinWindow->hideWindow();
    changingWindows = false;
    using S = KcPlayerSettings;
    // The plain visibility settings are all written as false, since nothing is on screen now. What
    // to bring back later is kept in the "with player" and "after tray" ones.
    writeVisibility({{&S::setPlayerVisible, false},
                     {&S::setPlayerAfterTrayVisible, playerAfterTrayVisible},
                     {&S::setPlaylistWithPlayerVisible, playlistWithPlayerVisible},
                     {&S::setPlaylistVisible, false},
                     {&S::setEqualizerWithPlayerVisible, equalizerWithPlayerVisible},
                     {&S::setEqualizerVisible, false},
                     {&S::setTrayWindowVisible, false}});
}

// Asks about the very window slotMinimizeToTray would bring back, not about either of the two. If
// the player is due but only the mini window is on screen, this restores the player, whereas
// slotPlayerChangeVisible would minimise.
void KcGuiEngine::onHideRestore()
{
    const QWidget *restored = playerAfterTrayVisible || !trayControlHasElement()
                                  ? static_cast<QWidget *>(playerWindow)
                                  : static_cast<QWidget *>(trayControlWindow);
    slotMinimizeToTray(showing(restored) && showing(parentWindow));
}

void KcGuiEngine::slotPlayerChangeVisible()
{
    slotMinimizeToTray(playerOnScreen());
}

// Never hides anything: windows that are away are restored, and those already on screen are
// brought to the front.
void KcGuiEngine::onActivationRequested()
{
    if (!playerOnScreen())
        slotMinimizeToTray(false);
    else
        activateFront();
}

// The player has precedence over the mini window. If neither is visible, or no skin is set,
// nothing happens.
void KcGuiEngine::activateFront()
{
    KcBaseWindow *front = shown(playerWindow) ? static_cast<KcBaseWindow *>(playerWindow)
                                              : static_cast<KcBaseWindow *>(trayControlWindow);
    if (!shown(front))
        return;
    front->raise();
    front->activateWindow();
}

void KcGuiEngine::slotPlaylistVisibleChanged()
{
    if (!playlistWindow)
        return;
    if (playlistWindow->isVisible()) {
        playlistWindow->hideWindow();
    } else {
        // The position is updated before the window appears, so that it is not first seen at an
        // old place.
        playlistWindow->updatePosition();
        playlistWindow->showWindow();
    }
}

void KcGuiEngine::slotBtnEqualizerClicked()
{
    if (!equalizerWindow)
        return;
    // Read once for both directions: a united equalizer uses the closeWindow and openWindow pair,
    // a free one hideWindow and showWindow.
    const bool united = equalizerWindow->state() == Gui::StateUnited;
    if (equalizerWindow->isVisible()) {
        if (united)
            equalizerWindow->closeWindow();
        else
            equalizerWindow->hideWindow();
    } else {
        equalizerWindow->updatePosition();
        if (united)
            equalizerWindow->openWindow();
        else
            equalizerWindow->showWindow();
    }
}

// Finds the window through the clicked button, so it works only as a slot. Buttons in windows
// other than the player and the mini window are ignored.
void KcGuiEngine::slotBtnMinimizeClicked()
{
    KcBaseWindow *source = senderWindow(sender());
    if (!source || (source != playerWindow && source != trayControlWindow))
        return;
    switch (KcPlayerSettings::instance()->minimizeButtonAction()) {
    case MinimizeToTaskbar:
        parentWindow->showMinimized();
        break;
    case MinimizeToTray:
        slotMinimizeToTray(true);
        break;
    case MinimizeToTrayControlWindow:
        // The player goes first: its signal lets slotVisibleChanged place the mini window where
        // the player was. The show that follows changes nothing if the window is visible by then.
        if (playerWindow)
            playerWindow->hide();
        if (trayControlHasElement())
            trayControlWindow->show();
        break;
    default:
        break;
    }
}

void KcGuiEngine::slotBtnMinimizeRightClicked() {}

// Only the player and the mini window follow the close setting. On another window the button just
// puts that window away, in the manner that fits its united or free state.
void KcGuiEngine::slotBtnCloseClicked()
{
    KcBaseWindow *source = senderWindow(sender());
    if (!source)
        return;
    if (source != playerWindow && source != trayControlWindow) {
        if (source->state() == Gui::StateUnited)
            source->closeWindow();
        else
            source->hideWindow();
        return;
    }
    switch (KcPlayerSettings::instance()->closeButtonAction()) {
    case CloseExits:
        slotExit();
        break;
    case CloseMinimizes:
        if (QSystemTrayIcon::isSystemTrayAvailable())
            source->showMinimized();
        else
            parentWindow->showMinimized();
        break;
    case CloseToTray:
        slotMinimizeToTray(true);
        break;
    default:
        break;
    }
}

// Moves windows that lie outside the given screens back onto them. The loop relies on the window
// numbers being consecutive from the player to the tray control; numbers without a window give
// null and are skipped.
void KcGuiEngine::keepWindowsInside(const QList<QRect> &screens)
{
    // The player first: the windows that follow it go with it.
    for (int number = Gui::WindowPlayer; number <= Gui::WindowTrayControl; ++number)
        if (KcBaseWindow *skinWindow = window(number))
            skinWindow->dockingGroup()->keepInside(skinWindow, screens);
    // An open dialog (a modal one waits for the user) comes inside too.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!qobject_cast<QDialog *>(top) || !top->isVisible())
            continue;
        // frameGeometry and pos both include the frame, so the shift measured on one can be added
        // to the other. A null shift means no move is needed.
        if (const QPoint shift = KcWindowSnap::shiftInside(top->frameGeometry(), screens); !shift.isNull())
            top->move(top->pos() + shift);
    }
}

// Changing a window flag makes Qt hide the window, so one that was visible must be shown again.
// The guard keeps this brief hiding from being handled as the user's, which for the player would
// bring up the mini window.
void KcGuiEngine::setStayOnTop(KcBaseWindow *skinWindow, bool onTop)
{
    if (!skinWindow)
        return;
    const bool visible = skinWindow->isVisible();
    changingWindows = true;
    skinWindow->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible)
        skinWindow->showWindow();
    changingWindows = false;
}

void KcGuiEngine::slotBtnStayOnTopToggled(bool checked)
{
    KcBaseWindow *source = senderWindow(sender());
    if (!source)
        return;
    // The player's button speaks for the playlist and equalizer too; a button in another window
    // affects that window alone.
    if (source != playerWindow) {
        setStayOnTop(source, checked);
        return;
    }
    for (KcBaseWindow *skinWindow :
         {static_cast<KcBaseWindow *>(playerWindow), static_cast<KcBaseWindow *>(playlistWindow),
          static_cast<KcBaseWindow *>(equalizerWindow)})
        setStayOnTop(skinWindow, checked);
}

// Reached from several windows' close signals as well as the close button. Once quitting is set, a
// repeated call does not ask again; the question appears only while playlist jobs are running,
// with No as the default.
void KcGuiEngine::slotExit()
{
    if (applying)
        return;
    if (!quitting && !playlist::KcPlaylistManager::instance()->jobs().isEmpty()) {
        const auto answer = KiModalBoxes::current()->question(
            playerWindow, tr("Confirm exit"),
            tr("Playlist in processing state now and some data will be lost.\nYou are sure want to exit?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
    }
    // Set before quit() so that windows disappearing during shutdown do not overwrite the saved
    // visibility.
    quitting = true;
    QCoreApplication::quit();
}

void KcGuiEngine::slotWindowStateChanged(Gui::Window number, Gui::WindowState state)
{
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    // Does for arbitrary writes what writeVisibility does for switches: one group of changes,
    // skipped when a write is already under way.
    const auto write = [this, settings](const std::function<void()> &writes) {
        if (applying)
            return;
        applying = true;
        settings->beginChanges();
        writes();
        settings->commitChanges();
        applying = false;
    };
    switch (number) {
    case Gui::WindowPlayer:
        if (changingWindows)
            return;
        // Without the guard, hiding the two windows would run slotVisibleChanged and clear the
        // remembered values that the restore branch needs.
        changingWindows = true;
        if (state == Gui::StateMinimized) {
            setShown(playlistWindow, false);
            setShown(equalizerWindow, false);
        } else if (state == Gui::StateRestored) {
            setShown(playlistWindow, playlistWithPlayerVisible);
            setShown(equalizerWindow, equalizerWithPlayerVisible);
            // The window manager gives the keyboard to the windows mapped
            // anew; the player, asked after them, takes it back.
            activateFront();
        }
        changingWindows = false;
        write([&] {
            settings->setPlayerMinimized(state == Gui::StateMinimized);
            settings->setPlaylistVisible(shown(playlistWindow));
            settings->setEqualizerVisible(shown(equalizerWindow));
        });
        break;
    case Gui::WindowPlaylist:
        if (!playlistWindow)
            return;
        // True is passed because the window's state has changed, not its visibility; the
        // playlist's own state then decides whether the mark is set or removed.
        markPlaylistUnitedBelow(true);
        write([&] {
            storeRelation(playlistWindow);
            settings->setPlaylistUniteSides(playlistWindow->uniteSides());
        });
        break;
    case Gui::WindowEqualizer:
        if (!equalizerWindow)
            return;
        write([&] {
            storeRelation(equalizerWindow);
            settings->setEqualizerUniteSides(equalizerWindow->uniteSides());
        });
        break;
    default:
        break;
    }
}

void KcGuiEngine::slotWindowGeometryChanged(Gui::Window number, QRect geometry)
{
    // Stands before the applying test because the parent window must follow the player even when
    // the move comes from settings being applied.
    if (number == Gui::WindowPlayer)
        parentWindow->move(geometry.topLeft());
    if (applying)
        return;
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    applying = true;
    switch (number) {
    case Gui::WindowPlayer:
        settings->setPlayerGeometry(geometry);
        break;
    case Gui::WindowPlaylist:
        settings->setPlaylistGeometry(geometry);
        break;
    case Gui::WindowEqualizer:
        settings->setEqualizerGeometry(geometry);
        break;
    case Gui::WindowQuickInfo:
        // The quick info window's targetGeometry is stored instead of the rectangle that came with
        // the signal.
        if (quickInfoWindow)
            settings->setInformationWindowGeometry(quickInfoWindow->targetGeometry());
        break;
    case Gui::WindowTrayControl:
        settings->setTrayWindowGeometry(geometry);
        break;
    default:
        break;
    }
    applying = false;
}

// Shows the one widget whose skin name equals the button's current text and hides those named by
// its other keys. With keys A, B and C and the text B, widget B is shown, A and C hidden. Keys
// without a widget are passed over.
void KcGuiEngine::onSwitchButtonClick()
{
    auto *button = qobject_cast<KcSwitchButton *>(sender());
    if (!button)
        return;
    // Rebuilt at each click, so it cannot hold widgets of an earlier skin. If two widgets share a
    // name, the one inserted last is used.
    QMap<QString, QWidget *> byName;
    for (KaSkinable *skinable : std::as_const(widgetsById))
        if (auto *widget = dynamic_cast<QWidget *>(skinable))
            byName.insert(skinable->property(SkinPropertyName).toString(), widget);
    const QString current = button->currentText();
    for (const QString &key : button->possibleKeys())
        if (QWidget *widget = byName.value(key))
            widget->setVisible(key == current);
}

// Does nothing unless the sender is a visualization widget and the id belongs to a visualization
// plugin; the cast turns an id of another plugin kind into null.
void KcGuiEngine::onSelectVisualization(QUuid visualizationId)
{
    auto *target = qobject_cast<KcVisualizationWidget *>(sender());
    auto *visualization =
        dynamic_cast<KiVisualizationPlugin *>(KcPluginManager::instance()->plugin(visualizationId));
    if (!target || !visualization)
        return;
    KcVisualizationManager *manager = KcVisualizationManager::instance();
    manager->activateVisualization(target, visualization);
    // Choosing a visualization also switches visualizations on, after the choice is in place.
    if (!manager->isEnabled())
        manager->setEnabled(true);
}

// The triggering action's data gives the settings page; without an action or data it is page 0.
void KcGuiEngine::slotPlayerSettings()
{
    const auto *action = qobject_cast<QAction *>(sender());
    const int page = action ? action->data().toInt() : 0;
    KiModalBoxes::current()->exec(KiModalBoxes::SettingsDialog, parentWindow, page, nullptr);
    // The pixmap cache is shared by the whole application. Clearing it makes cached pixmaps be
    // built again when next needed.
    QPixmapCache::clear();
}

void KcGuiEngine::onShowPlaylistSettings() {}

void KcGuiEngine::onShowEqualizerSettings()
{
    KiModalBoxes::current()->exec(KiModalBoxes::EffectsWindow, parentWindow, QVariant(), nullptr);
}

void KcGuiEngine::slotOpenPresets()
{
    KiModalBoxes::current()->exec(KiModalBoxes::PresetsEditor, parentWindow, QVariant(), nullptr);
}

void KcGuiEngine::onShowAboutKestrella()
{
    KiModalBoxes::current()->exec(KiModalBoxes::AboutDialog, parentWindow, QVariant(), nullptr);
    QPixmapCache::clear();
}

void KcGuiEngine::onShowPlayerMenu()
{
    if (playerMenu)
        playerMenu->popup(QCursor::pos());
}
