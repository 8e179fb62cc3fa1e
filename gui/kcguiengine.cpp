/*
 * Sets up the GUI engine object, ties it to the application, core, playlist, equalizer and update
 * objects, and carries stored settings to the skinned windows. createGui() creates the hot keys,
 * menus and tray icon and then calls applySettings() with -1; any other call passes a mask of the
 * parts to apply. A new skin is loaded and checked before the present one is given up, and then
 * the settings its fresh widgets depend on are applied again. Element widgets get many of their
 * values through signals, windows through direct calls. The static geometry functions at the end
 * work from their arguments alone.
 */
#include "gui/kcguiengine.h"

#include "common/kcupdatesmanager.h"
#include "common/kimodalboxes.h"
#include "core/kccoreengine.h"
#include "core/kcequalizermanager.h"
#include "core/kcfailurenotices.h"
#include "core/kckestrellaapplication.h"
#include "core/kcplayersettings.h"
#include "core/keinterfacesettings.h"
#include "core/kesettingspart.h"
#include "gui/kcguilog.h"
#include "gui/kchotkeymanager.h"
#include "gui/kcscreenwatch.h"
#include "gui/trayframes.h"
#include "host/kcpluginmanager.h"
#include "library/playlist/kcplaylistmanager.h"
#include "library/playlist/playlisttemplate.h"
#include "platform/singleapplication/kcsingleapplication.h"
#include "sdk/kasoundengineplugin.h"
#include "skins/kcaudioplayerskin.h"
#include "skins/kcskinmanager.h"
#include "skins/keskinelementid.h"
#include "widgets/kcdockinggroup.h"
#include "widgets/kcequalizerwindow.h"
#include "widgets/kcmenu.h"
#include "widgets/kcparentwindow.h"
#include "widgets/kcplayerwindow.h"
#include "widgets/kcplaylistwidget.h"
#include "widgets/kcplaylistwindow.h"
#include "widgets/kcquickinfowindow.h"
#include "widgets/kctraycontrolwindow.h"
#include "widgets/kcwindowsnap.h"
#include "widgets/wlabel.h"
#include "widgets/wlistbutton.h"

#include <QApplication>
#include <QTimer>

#include <memory>

namespace
{
// Set by instance() and cleared by the destructor, so a later instance() call would build a new
// engine.
KcGuiEngine *self = nullptr;

bool shown(const QWidget *widget)
{
    // A minimised window still counts as shown, because Qt keeps isVisible() true for it.
    return widget && widget->isVisible();
}

void showWindow(QWidget *window, bool visible)
{
    if (window)
        window->setVisible(visible);
}

// Asks for a name in the modal name box, prefilled with text. A cancelled box and an empty entry
// both give an empty string, so the caller cannot tell them apart.
QString askName(const QString &title, const QString &label, const QString &text)
{
    QVariant name;
    const int result = KiModalBoxes::current()->exec(KiModalBoxes::NameInput, nullptr,
                                                     QStringList({title, label, text}), &name);
    return result == QDialog::Accepted ? name.toString() : QString();
}
} // namespace

KcGuiEngine *KcGuiEngine::instance()
{
    // The pointer is set only after the constructor has returned. Nothing the constructor runs may
    // call instance(), as that would start a second construction; existing() still gives null
    // during that time.
    if (!self)
        self = new KcGuiEngine;
    return self;
}

KcGuiEngine *KcGuiEngine::existing()
{
    return self;
}

KcGuiEngine::KcGuiEngine(QObject *parent) : KcSettingsObject(parent), parentWindow(new KcParentWindow)
{
    // The cast gives null when the application object is of another class; the engine then runs
    // without this connection. The same holds for the cast further down.
    if (auto *application = qobject_cast<KcSingleApplication *>(qApp)) {
        connect(application, &KcSingleApplication::messageReceived, this, [this](const QString &message) {
            if (message == QLatin1String("activate"))
                onActivationRequested();
        });
    }
    // Brought back from the task list: the windows come back with it, and
    // the player takes the keyboard the hidden parent refuses.
    connect(parentWindow, &KcParentWindow::restored, this, &KcGuiEngine::activateFront);
    parentWindow->show();
    if (auto *application = qobject_cast<KcKestrellaApplication *>(qApp)) {
        connect(application, &KcKestrellaApplication::terminationRequested, this,
                &KcGuiEngine::onTerminationRequested);
        connect(application, &KcKestrellaApplication::quitRequested, this, [this] {
            quitting = true;
            // A recording under way is saved where the user says.
            onChangeRecordState(false);
        });
    }
    // The equalizer manager gets the name box as a plain function, so it needs no knowledge of the
    // widgets. askName uses nothing of the engine.
    KcEqualizerManager::instance()->setNameInput(askName);
    // Being a child of the engine, the watch is deleted with it.
    auto *screens = new KcScreenWatch(this);
    connect(screens, &KcScreenWatch::screensChanged, this,
            [this] { keepWindowsInside(KcBaseWindow::screenAreas()); });
}

// clearSkin() runs first, while the menus and the hidden parent window still exist; the parent
// goes last. Menus that were never created are null, which delete accepts.
KcGuiEngine::~KcGuiEngine()
{
    clearSkin();
    delete trayIcon;
    trayIcon = nullptr;
    delete trayClickTimer;
    trayClickTimer = nullptr;
    for (KcMenu *menu :
         {playerMenu, trayMenu, miscMenu, equalizerMenu, addMenu, removeMenu, sortMenu, quickFilterMenu})
        delete menu;
    delete parentWindow;
    // The pointer is cleared only when it names this very object, so another engine's destruction
    // leaves it alone.
    if (self == this)
        self = nullptr;
}

// A second call would make each of these slots run twice per signal, since Qt keeps duplicate
// connections unless told otherwise.
void KcGuiEngine::initConnections()
{
    connect(KcEqualizerManager::instance(), &KcEqualizerManager::signalCurrentChanged, this,
            &KcGuiEngine::slotEqUpdatePeaks);
    playlist::KcPlaylistManager *playlists = playlist::KcPlaylistManager::instance();
    connect(playlists, &playlist::KcPlaylistManager::selectedPlaylistChanged, this,
            &KcGuiEngine::onSelectedPlaylistChanged);
    // A change inside a playlist goes to the same slot as a change of selection, so both refresh
    // the display by one path.
    connect(playlists, &playlist::KcPlaylistManager::playlistDataChanged, this,
            &KcGuiEngine::onSelectedPlaylistChanged);
    connect(playlists, &playlist::KcPlaylistManager::currentItemDataChanged, this,
            &KcGuiEngine::onRefreshTrackInfo);
    connect(playlists, &playlist::KcPlaylistManager::playlistRemoved, this, &KcGuiEngine::onPlaylistRemoved);
    KcCoreEngine *core = KcCoreEngine::instance();
    connect(core, &KcCoreEngine::signalPlayNewTrack, this, &KcGuiEngine::slotPlayNewTrack);
    connect(core, &KcCoreEngine::signalPlaybackStateChanged, this, &KcGuiEngine::slotChannelStateChanged);
    connect(core, &KcCoreEngine::bufferingProgress, this, &KcGuiEngine::onBufferingProgress);
    connect(core, &KcCoreEngine::signalError, this, &KcGuiEngine::onError);
    connect(core, &KcCoreEngine::signalConnecting, this, &KcGuiEngine::onConnecting);
    connect(KcFailureNotices::instance(), &KcFailureNotices::signalNotice, this,
            &KcGuiEngine::onFailureNotice);
    // A save that works again has stored what its notice said was lost.
    connect(
        KcFailureNotices::instance(), &KcFailureNotices::signalWithdrawn, this,
        [](KcFailureNotices::Kind, const QString &text) { KiModalBoxes::current()->withdrawNotice(text); });
    connect(updater::KcUpdatesManager::instance(), &updater::KcUpdatesManager::newVersionAvailable, this,
            &KcGuiEngine::onNewVersionAvailable);
}

bool KcGuiEngine::createGui()
{
    registerHotkeys();
    createMenus();
    createTrayIcon();
    // While this is set, windows shown or hidden by the settings are not written back as new
    // visibility settings.
    applying = true;
    applySettings(-1);
    applying = false;
    // applySettings() returns nothing, so the skin pointer is what tells whether a usable skin was
    // found.
    if (skin)
        return true;
    KiModalBoxes::current()->critical(QObject::tr("Error!"), QObject::tr("Any skin not found!"));
    return false;
}

// Applies the parts whose bits are set in parts; -1 has every bit set and so runs every block. The
// skin comes first because it creates the widgets that the later blocks address, and because it
// adds further parts to the mask.
void KcGuiEngine::applySettings(int parts)
{
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    const bool firstApplication = parts == -1;
    if (parts & SkinPart) {
        // Without a skin on screen there is nothing to fall back on, so loadSkin() may try the
        // Default one.
        const bool startUp = skin == nullptr;
        QString refusal;
        KcAudioPlayerSkin *next = loadSkin(settings->currentSkinName(), startUp, &refusal);
        // Leaving here also drops the other parts of this call; the windows and the skin on screen
        // are left as they were.
        if (!next && !startUp) {
            refuseSkinSwitch(refusal);
            return;
        }
        // At start-up next can still be null here, since the branch above handles only the switch
        // from a skin already shown.
        if (!initSkin(next))
            return;
        // The new widgets hold none of the stored values, so every part that shows in them is
        // applied again even when only the skin changed. Hot keys and language are not added; they
        // run only when the caller asked for them.
        parts |= WindowsPart | SkinColorPart | AdvancedInterfacePart | PlaylistPart | AdvancedPlaylistPart |
                 SoundPart | EqualizerPart;
        slotEqUpdatePeaks();
        fillPresetList();
    }
    if (parts & SkinColorPart)
        applySkinColorPart();
    if (parts & WindowsPart)
        applyWindowsPart(firstApplication);
    if (parts & AdvancedInterfacePart)
        applyAdvancedInterfacePart();
    if (parts & PlaylistPart) {
        Q_EMIT signalSetRepeatButtonState(settings->repeat());
        Q_EMIT signalSetShuffleButtonState(settings->shuffle());
    }
    if (parts & AdvancedPlaylistPart)
        applyAdvancedPlaylistPart();
    if (parts & SoundPart) {
        Q_EMIT signalVolumeChanged(settings->volume());
        Q_EMIT signalBalanceChanged(settings->balance());
        Q_EMIT signalMute(settings->mute());
    }
    if (parts & EqualizerPart) {
        slotEqUpdatePeaks();
        Q_EMIT signalSetPreampSliderValue(settings->preamp());
        Q_EMIT signalSetEqualizerDisplayPreamp(settings->preamp());
        Q_EMIT signalEqualizerEnabled(settings->equalizerEnabled());
    }
    if (parts & HotkeysPart) {
        KcHotkeyManager *hotkeys = KcHotkeyManager::instance();
        // Without a stored document, and with one this version refuses, the
        // default keys are in force, on every start and not only the first.
        const QByteArray document = settings->hotkeysData();
        // An empty document never reaches load(), so a first start takes the defaults without
        // reporting an unreadable setting.
        const bool refused = !document.isEmpty() && !hotkeys->load(document);
        if (refused)
            settings->reportUnreadable(
                QStringLiteral("Hotkeys/HotkeysData"),
                tr("the hot-key document cannot be read; the default hot keys are used"));
        // The argument false leaves the keys unapplied; applyChanges() below puts them in force
        // once the mask is set as well.
        if (document.isEmpty() || refused)
            setDefaultHotkeys(false);
        // Local and alternate keys are always on; the setting switches only the global ones.
        hotkeys->setMask(KcHotkeyManager::LocalKeys | KcHotkeyManager::AlternateKeys |
                         (settings->hotkeysEnabled() ? KcHotkeyManager::GlobalKeys : 0));
        hotkeys->applyChanges();
    }
    if (parts & LanguagePart)
        retranslate();
}

// Returns a skin the caller then owns, or null. refusal must point to a string, as it is written
// without a check. When the Default skin steps in, it still holds the reason the wanted skin was
// turned down.
KcAudioPlayerSkin *KcGuiEngine::loadSkin(const QString &name, bool startUp, QString *refusal)
{
    KcSkinManager *skins = KcSkinManager::instance();
    const auto bindable = [skins](const QString &skinName, QString *why) -> KcAudioPlayerSkin * {
        // The pointer owns the skin until it has passed both checks, so a skin of another class or
        // with a fault is deleted on the way out.
        std::unique_ptr<KaBaseSkin> loaded(skins->skin(skinName, true, true));
        auto *audioSkin = qobject_cast<KcAudioPlayerSkin *>(loaded.get());
        if (!audioSkin) {
            *why = skins->refusal();
            return nullptr;
        }
        // The elements are checked before the skin is handed on, so a faulty one is turned down
        // while the present windows are still untouched.
        if (const QString fault = unbindable(audioSkin); !fault.isEmpty()) {
            QString path;
            // The path serves only the message. The first catalogue entry of that name with a path
            // wins, and the path stays empty when there is none.
            for (const KcSkinInfo *info : skins->catalogue())
                if (path.isEmpty() && info->name == skinName)
                    path = info->path;
            *why = QStringLiteral("skin \"%1\" (%2): %3").arg(skinName, path, fault);
            return nullptr;
        }
        loaded.release();
        return audioSkin;
    };
    KcAudioPlayerSkin *loaded = bindable(name, refusal);
    if (loaded)
        return loaded;
    // At start-up a damaged skin never makes the player unstartable: the
    // Default skin is tried before giving up.
    const bool fallback = startUp && name != QLatin1String("Default");
    qCWarning(lcGui).noquote() << QStringLiteral("KcGuiEngine::loadSkin: %1; refused%2")
                                      .arg(*refusal,
                                           fallback ? QStringLiteral(", using Default") : QString());
    if (!fallback)
        return nullptr;
    // A string of its own keeps refusal about the skin that was asked for.
    QString defaultRefusal;
    loaded = bindable(QStringLiteral("Default"), &defaultRefusal);
    if (!loaded)
        qCWarning(lcGui).noquote()
            << QStringLiteral("KcGuiEngine::loadSkin: %1; refused").arg(defaultRefusal);
    return loaded;
}

void KcGuiEngine::refuseSkinSwitch(const QString &refusal)
{
    const QString shown = skin ? skin->name : QString();
    // Read before the stored name is overwritten below; afterwards the message could no longer
    // name the skin that failed.
    const QString wanted = KcPlayerSettings::instance()->currentSkinName();
    // The skin on screen stays the stored one, so the next start shows it.
    KcPlayerSettings::instance()->setCurrentSkinName(shown);
    KcSkinManager::instance()->markCurrent(shown);
    KiModalBoxes::current()->warning(
        nullptr, tr("Skin"),
        tr("The skin \"%1\" cannot be used and \"%2\" stays.\n\n%3").arg(wanted, shown, refusal));
}

void KcGuiEngine::applySkinColorPart()
{
    const QColor colour = KcPlayerSettings::instance()->skinColor();
    if (skin)
        skin->setColor(colour);
    for (int number = Gui::WindowPlayer; number <= Gui::WindowTrayControl; ++number) {
        if (KcBaseWindow *skinWindow = window(number)) {
            // Without a valid colour the windows keep their helper colour, but their pictures are
            // refreshed all the same.
            if (colour.isValid())
                skinWindow->setHelperColor(colour);
            skinWindow->refreshPictures();
        }
    }
    // Widgets that keep what they read from the skin read it again.
    for (KaSkinable *skinable : std::as_const(widgetsById)) {
        // The first cast that fits decides: a label reads its font again, the playlist view its
        // skin, and any other widget is only repainted. A plain QWidget test placed first would
        // leave the first two with old values.
        if (auto *label = dynamic_cast<WLabel *>(skinable))
            label->refreshFont();
        else if (auto *view = dynamic_cast<KcPlaylistWidget *>(skinable))
            view->applySkin();
        else if (auto *widget = dynamic_cast<QWidget *>(skinable))
            widget->update();
    }
    setTrayIcon(trayframes::frameOfState(KcCoreEngine::instance()->playbackState()));
}

void KcGuiEngine::applyWindowsPart(bool firstApplication)
{
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    const QRect area = KcBaseWindow::availableGeometry();
    const QList<QRect> screens = KcBaseWindow::screenAreas();
    // The sizes are taken once, before the playlist is resized below, so that all default places
    // are worked out from the same group. A missing equalizer is passed as an invalid size, which
    // defaultPlacement() treats as no height.
    const GroupSizes group{playerWindow ? playerWindow->size() : QSize(0, 0),
                           equalizerWindow ? equalizerWindow->size() : QSize(),
                           playlistWindow ? playlistWindow->size() : QSize(0, 0)};
    // Nothing stored yet: the first start opens the windows as one group
    // on the primary screen. A window stays where it was while a screen
    // holds it, moved inside the screens where it reaches out of them.
    const auto place = [&](KcBaseWindow *skinWindow, const QRect &stored) {
        // The default place passes through the same shift as a stored one, so a group too tall for
        // the work area is also moved in as far as it goes.
        const QRect placed = onScreen(
            stored, defaultPlacement(skinWindow->windowId(), area, group, skinWindow->size()), screens);
        return placed.translated(KcWindowSnap::shiftInside(placed, screens));
    };
    // The player is only moved, because its size is not taken from the settings; the playlist
    // alone gets a stored size too.
    if (playerWindow)
        playerWindow->move(place(playerWindow, settings->playerGeometry()).topLeft());
    if (equalizerWindow) {
        equalizerWindow->move(place(equalizerWindow, settings->equalizerGeometry()).topLeft());
        // A stored state below 1, such as 0, is raised to 1.
        equalizerWindow->setState(Gui::WindowState(qMax(1, settings->equalizerState())));
        // A stored number that names no window gives null here, which means no master.
        equalizerWindow->setMasterWindow(window(settings->equalizerMasterWindow()));
        equalizerWindow->setUniteSides(settings->equalizerUniteSides());
        equalizerWithPlayerVisible = settings->equalizerWithPlayerVisible();
    }
    if (playlistWindow) {
        playlistWindow->setGeometry(place(playlistWindow, settings->playlistGeometry()));
        playlistWindow->setState(Gui::WindowState(qMax(1, settings->playlistState())));
        playlistWindow->setMasterWindow(window(settings->playlistMasterWindow()));
        playlistWindow->setUniteSides(settings->playlistUniteSides());
        playlistWithPlayerVisible = settings->playlistWithPlayerVisible();
    }
    // Comes after both docked windows have their place, state and master, since it works on the
    // relations between them.
    placeDockedGroup(screens);
    if (trayControlWindow) {
        trayControlWindow->move(place(trayControlWindow, settings->trayWindowGeometry()).topLeft());
        trayControlWindow->updateType();
    }
    if (quickInfoWindow)
        quickInfoWindow->move(place(quickInfoWindow, settings->informationWindowGeometry()).topLeft());
    if (playerWindow)
        parentWindow->move(playerWindow->pos());
    playerAfterTrayVisible = settings->playerAfterTrayVisible();

    // The start-up mode counts only once. A later change of the window settings follows the stored
    // visibility and never sends the player to the tray.
    const int mode = firstApplication ? settings->startupMode() : StartupRestoreWindows;
    // The choices run in order: the player if it was last visible, else the tray control if the
    // skin has one and double-click switching is on, else the player when there is no system tray.
    // With a tray nothing is opened, as the icon leads back.
    if (mode == StartupInTrayOrPlayer) {
        if (playerAfterTrayVisible)
            showWindow(playerWindow, true);
        else if (trayControlHasElement() && settings->switchOnDoubleClick())
            trayControlWindow->show();
        else if (!QSystemTrayIcon::isSystemTrayAvailable())
            showWindow(playerWindow, true);
    } else if (mode == StartupInTray && QSystemTrayIcon::isSystemTrayAvailable()) {
        slotMinimizeToTray(true);
        // Nothing was shown yet: the windows shown last come back from the
        // tray, not those the minimising found.
        playerAfterTrayVisible = settings->playerAfterTrayVisible();
        playlistWithPlayerVisible = settings->playlistWithPlayerVisible();
        equalizerWithPlayerVisible = settings->equalizerWithPlayerVisible();
    } else if (mode == StartupInTray || mode == StartupRestoreWindows) {
        changingWindows = true;
        showWindow(playerWindow, settings->playerVisible());
        // showMinimized() shows the window by itself, so a stored minimised state outweighs a
        // stored hidden one.
        if (playerWindow && settings->playerMinimized())
            playerWindow->showMinimized();
        showWindow(playlistWindow, settings->playlistVisible());
        showWindow(equalizerWindow, settings->equalizerVisible());
        showWindow(trayControlWindow, settings->trayWindowVisible() && trayControlHasElement());
        // Without a tray icon, a start with both windows hidden would leave the user no way to
        // reach the program, so the player is shown regardless.
        if (!shown(playerWindow) && !(trayControlHasElement() && shown(trayControlWindow)) &&
            !QSystemTrayIcon::isSystemTrayAvailable())
            showWindow(playerWindow, true);
        changingWindows = false;
        if (mode == StartupInTray)
            slotMinimizeToTray(true);
    }
    Q_EMIT signalMoveToCurrentTrack();
}

// The stored geometries are passed rather than the present ones, because the windows may just have
// been moved inside the screens and no longer touch as they did. The callback writes back
// relations that had to be mended.
void KcGuiEngine::placeDockedGroup(const QList<QRect> &screens)
{
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    if (!playerWindow)
        return;
    // Relations missing from an older settings file, or left by a fault,
    // are mended and stored.
    playerWindow->dockingGroup()->restore(playerWindow,
                                          {{playerWindow, settings->playerGeometry()},
                                           {equalizerWindow, settings->equalizerGeometry()},
                                           {playlistWindow, settings->playlistGeometry()}},
                                          screens, [this] { storeDockedRelations(); });
}

void KcGuiEngine::storeDockedRelations()
{
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    // Both windows' values are written as one group of changes.
    settings->beginChanges();
    storeRelation(equalizerWindow);
    storeRelation(playlistWindow);
    settings->commitChanges();
}

void KcGuiEngine::storeRelation(const KcBaseWindow *skinWindow)
{
    if (!skinWindow)
        return;
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    const KcBaseWindow *master = skinWindow->masterWindow();
    // The state is written in any case, but without a master the number stored earlier stays.
    if (skinWindow == playlistWindow) {
        settings->setPlaylistState(skinWindow->state());
        if (master)
            settings->setPlaylistMasterWindow(master->windowId());
    } else if (skinWindow == equalizerWindow) {
        settings->setEqualizerState(skinWindow->state());
        if (master)
            settings->setEqualizerMasterWindow(master->windowId());
    }
}

void KcGuiEngine::applyAdvancedInterfacePart()
{
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    if (quickInfoWindow) {
        quickInfoWindow->setInterval(settings->showTrackInfoTime());
        quickInfoWindow->setAnimationMode(settings->trackInfoAnimation());
    }
    // The casts give the list one common element type; either window may be missing from the skin.
    for (KcBaseWindow *skinWindow :
         {static_cast<KcBaseWindow *>(playerWindow), static_cast<KcBaseWindow *>(trayControlWindow)})
        if (skinWindow)
            skinWindow->setBehaviour(KcBaseWindow::HidesOnDoubleClick, settings->switchOnDoubleClick());
    Q_EMIT signalCreeplineSetDirection(Gui::MoveDirection(settings->creeplineDirection()));
    // The setting is a percentage and the sliders take a factor: 50 becomes 0.5.
    Q_EMIT signalSliderSetSensability(settings->slidersSensitivity() / 100.0);
    onRefreshCreeplineInfo();
}

void KcGuiEngine::applyAdvancedPlaylistPart()
{
    // A skin without a playlist element gives null here, and the cast passes it on, so one test
    // covers both cases.
    auto *view = dynamic_cast<KcPlaylistWidget *>(skinWidget(SkinIdPlaylistMain));
    if (!view)
        return;
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    Q_EMIT signalPlaylistSetSecondLineAlpha(secondLineAlpha(settings->playlistItemSecondLineTransparency()));
    view->setItemFlags(rowFlags(settings->playlistItemShowSecondLine(), settings->playlistItemShowTime(),
                                settings->playlistItemShowRating(), settings->playlistItemShowSwitcher()));
    view->setFirstLineTemplate(playlist::templateTags(settings->playlistItemFirstLineTemplate()));
    view->setSecondLineTemplate(playlist::templateTags(settings->playlistItemSecondLineTemplate()));
}

void KcGuiEngine::fillPresetList()
{
    KcEqualizerManager *equalizer = KcEqualizerManager::instance();
    // A skin may hold several widgets under one id, so each preset button gets the list. The names
    // go in before the current one is selected among them.
    for (KaSkinable *widget : widgetsById.values(SkinIdListButtonPreset)) {
        if (auto *button = dynamic_cast<WListButton *>(widget)) {
            button->setData(equalizer->presetNames());
            button->setCurrentItem(equalizer->currentPresetName());
        }
    }
}

int KcGuiEngine::secondLineAlpha(int transparency)
{
    // The result is cut, not rounded: a transparency of 50 gives 127.5 and so 127, and 100 gives
    // 0, fully transparent.
    return int((100 - transparency) * 2.55);
}

int KcGuiEngine::rowFlags(bool secondLine, bool time, bool rating, bool switcher)
{
    // The first line is always part of a row; the arguments only add to it.
    return KcPlaylistWidget::RowFirstLine | (secondLine ? KcPlaylistWidget::RowSecondLine : 0) |
           (time ? KcPlaylistWidget::RowPlayTime : 0) | (rating ? KcPlaylistWidget::RowRating : 0) |
           (switcher ? KcPlaylistWidget::RowSwitcher : 0);
}

QRect KcGuiEngine::defaultPlacement(int number, const QRect &workArea, const GroupSizes &group,
                                    const QSize &size)
{
    const QSize player = group.player;
    // An invalid QSize measures -1 by -1; used as it is, it would lift the playlist one pixel into
    // the player.
    const QSize equalizer = group.equalizer.isValid() ? group.equalizer : QSize(0, 0);
    // The playlist alone gives way when height is short. On a work area 600 high, with a player of
    // 150 and an equalizer of 100, a playlist of 400 shrinks to 350. It never goes below 0, even
    // when the other two already overfill the area.
    const int playlistHeight =
        qMax(0, qMin(group.playlist.height(), workArea.height() - player.height() - equalizer.height()));
    const int groupHeight = player.height() + equalizer.height() + playlistHeight;
    // On a 1920 by 1040 area at the origin, a player 300 by 150, an equalizer 100 high and a
    // playlist 400 high make a group 650 high. It starts at x 810 and y 195, with the equalizer at
    // y 345 and the playlist at y 445. A group too tall starts at the top edge.
    const QPoint top(workArea.left() + (workArea.width() - player.width()) / 2,
                     workArea.top() + qMax(0, (workArea.height() - groupHeight) / 2));
    switch (number) {
    case Gui::WindowPlayer:
        return QRect(top, player);
    case Gui::WindowEqualizer:
        return QRect(top + QPoint(0, player.height()), size);
    case Gui::WindowPlaylist:
        return QRect(top + QPoint(0, player.height() + equalizer.height()),
                     QSize(player.width(), playlistHeight));
    case Gui::WindowQuickInfo:
        // QRect counts its right and bottom edges as the last pixel inside, hence the minus one:
        // 200 wide on an area ending at 1919 starts at 1720.
        return QRect(workArea.bottomRight() - QPoint(size.width() - 1, size.height() - 1), size);
    case Gui::WindowTrayControl:
        return QRect(workArea.topLeft() + QPoint((workArea.width() - size.width()) / 2,
                                                 (workArea.height() - size.height()) / 2),
                     size);
    default:
        return QRect();
    }
}

QRect KcGuiEngine::clearOf(const QRect &window, const QRect &avoid, const QRect &area)
{
    if (!window.intersects(avoid))
        return window;
    QRect moved = window;
    // With an area of rows 0 to 1039 and an icon on rows 1005 to 1028, the icon's centre lies in
    // the lower half, so a window 100 high ends at row 1004 and starts at 905.
    if (avoid.center().y() > area.center().y())
        moved.moveBottom(avoid.top() - 1);
    else
        moved.moveTop(avoid.bottom() + 1);
    // Keeping inside the area has the last word, so where room is short the window may still cover
    // part of avoid. One taller than the area is aligned with its top.
    moved.moveTop(qMax(area.top(), qMin(moved.top(), area.bottom() - moved.height() + 1)));
    return moved;
}

QRect KcGuiEngine::inPlaceOf(const QSize &size, const QRect &player, const QRect &area)
{
    QRect placed(player.topLeft(), size);
    // With the area's right edge at 1919, a window 300 wide can start at 1620 at most, so a player
    // at 1800 moves it there. A window larger than the area keeps to the left and top edges.
    placed.moveLeft(qMax(area.left(), qMin(placed.left(), area.right() - size.width() + 1)));
    placed.moveTop(qMax(area.top(), qMin(placed.top(), area.bottom() - size.height() + 1)));
    return placed;
}

QRect KcGuiEngine::onScreen(const QRect &stored, const QRect &fallback, const QList<QRect> &screens)
{
    // Only a rectangle with width and height both zero is null.
    if (stored.isNull())
        return fallback;
    for (const QRect &screen : screens)
        if (screen.intersects(stored))
            return stored;
    return fallback;
}
