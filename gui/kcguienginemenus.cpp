// Menus, actions and the tray icon of the GUI engine.
#include "gui/kcguiengine.h"

#include "core/kccoreengine.h"
#include "core/kcequalizermanager.h"
#include "core/kcplayersettings.h"
#include "core/keinterfacesettings.h"
#include "gui/buttontooltips.h"
#include "gui/kcguilog.h"
#include "gui/kcupdaterlauncher.h"
#include "gui/playerhotkeys.h"
#include "gui/trayframes.h"
#include "host/kcpluginmanager.h"
#include "library/playlist/kcplaylistmanager.h"
#include "library/playlist/ketrackrole.h"
#include "sdk/kasoundengineplugin.h"
#include "skins/kcaudioplayerskin.h"
#include "skins/kcskinelement.h"
#include "skins/keskinelementid.h"
#include "skins/keskinpixmaprole.h"
#include "widgets/kcmenu.h"
#include "widgets/kcplayerwindow.h"
#include "widgets/kcquickinfowindow.h"
#include "widgets/kctabwidget.h"
#include "widgets/kctraycontrolwindow.h"
#include "widgets/wlineedit.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QTimer>

#include <array>

namespace
{
// Every menu action: its key and its text (context "KcGuiEngine").
struct ActionText {
    // The name under which createMenus() stores the action and retranslate() finds it again.
    const char *key;
    // The English source text; it is translated at each use, so a language change takes effect
    // without rebuilding the table.
    const char *text;
};

// The size has to match the number of rows: one row too many does not compile, and one too few
// leaves an entry with null pointers. QT_TRANSLATE_NOOP only marks the text for the translation
// tools and leaves the string as it is.
constexpr std::array<ActionText, 38> actionTexts = {{
    {"menuPlayer_action1", QT_TRANSLATE_NOOP("KcGuiEngine", "About Kestrella...")},
    {"menuPlayer_action2", QT_TRANSLATE_NOOP("KcGuiEngine", "Open file...")},
    {"menuPlayer_action3", QT_TRANSLATE_NOOP("KcGuiEngine", "Open folder...")},
    {"menuPlayer_action4", QT_TRANSLATE_NOOP("KcGuiEngine", "File information")},
    {"menuPlayer_action5", QT_TRANSLATE_NOOP("KcGuiEngine", "Equalizer sound effects")},
    {"menuPlayer_action6", QT_TRANSLATE_NOOP("KcGuiEngine", "Settings")},
    {"menuPlayer_action7", QT_TRANSLATE_NOOP("KcGuiEngine", "Plug-ins")},
    {"menuPlayer_action8", QT_TRANSLATE_NOOP("KcGuiEngine", "Skins")},
    {"menuPlayer_action9", QT_TRANSLATE_NOOP("KcGuiEngine", "Hotkeys")},
    {"menuPlayer_action10", QT_TRANSLATE_NOOP("KcGuiEngine", "Localization")},
    {"menuPlayer_action11", QT_TRANSLATE_NOOP("KcGuiEngine", "Exit")},
    {"menuTray_action1", QT_TRANSLATE_NOOP("KcGuiEngine", "Show/Hide player")},
    {"menuTray_action2", QT_TRANSLATE_NOOP("KcGuiEngine", "Play/Pause")},
    {"menuTray_action3", QT_TRANSLATE_NOOP("KcGuiEngine", "Next track")},
    {"menuTray_action4", QT_TRANSLATE_NOOP("KcGuiEngine", "Previous track")},
    {"menuTray_action5", QT_TRANSLATE_NOOP("KcGuiEngine", "Exit")},
    {"menuEqualizer_action1", QT_TRANSLATE_NOOP("KcGuiEngine", "Load")},
    {"menuEqualizer_action2", QT_TRANSLATE_NOOP("KcGuiEngine", "Save")},
    {"menuEqualizer_action3", QT_TRANSLATE_NOOP("KcGuiEngine", "Reset")},
    {"menuAdd_action1", QT_TRANSLATE_NOOP("KcGuiEngine", "Add files")},
    {"menuAdd_action2", QT_TRANSLATE_NOOP("KcGuiEngine", "Add folder")},
    {"menuAdd_action3", QT_TRANSLATE_NOOP("KcGuiEngine", "Add playlist")},
    {"menuAdd_action4", QT_TRANSLATE_NOOP("KcGuiEngine", "Add radio")},
    {"menuRemove_action1", QT_TRANSLATE_NOOP("KcGuiEngine", "Remove selected")},
    {"menuRemove_action2", QT_TRANSLATE_NOOP("KcGuiEngine", "Remove all")},
    {"menuMisc_action1", QT_TRANSLATE_NOOP("KcGuiEngine", "Move to current track")},
    {"menuMisc_action2", QT_TRANSLATE_NOOP("KcGuiEngine", "Select all")},
    {"menuMisc_action3", QT_TRANSLATE_NOOP("KcGuiEngine", "Deselect all")},
    {"menuMisc_action4", QT_TRANSLATE_NOOP("KcGuiEngine", "Invert selection")},
    {"menuSort_action1", QT_TRANSLATE_NOOP("KcGuiEngine", "No sorting")},
    {"menuSort_action2", QT_TRANSLATE_NOOP("KcGuiEngine", "Sort by title")},
    {"menuSort_action3", QT_TRANSLATE_NOOP("KcGuiEngine", "Sort by artist")},
    {"menuSort_action4", QT_TRANSLATE_NOOP("KcGuiEngine", "Sort by album")},
    {"menuSort_action5", QT_TRANSLATE_NOOP("KcGuiEngine", "Sort by genre")},
    {"menuSort_action6", QT_TRANSLATE_NOOP("KcGuiEngine", "Sort by year")},
    {"menuSort_action7", QT_TRANSLATE_NOOP("KcGuiEngine", "Sort by length")},
    {"menuSort_action8", QT_TRANSLATE_NOOP("KcGuiEngine", "Sort by rating")},
    {"menuQuickFilter_action1", QT_TRANSLATE_NOOP("KcGuiEngine", "Add to quick filter")},
}};

// The track-model role each sort action sorts by; -1 keeps the playlist order.
constexpr std::array<int, 8> sortRoles = {-1,
                                          int(KeTrackRole::Title),
                                          int(KeTrackRole::Artist),
                                          int(KeTrackRole::Album),
                                          int(KeTrackRole::Genre),
                                          int(KeTrackRole::Year),
                                          int(KeTrackRole::Length),
                                          int(KeTrackRole::Rating)};

// Searches the table from the start for an exact match. An unknown key gives a null string, so a
// mistyped key shows up as an entry without text.
QString actionText(const QString &key)
{
    for (const ActionText &entry : actionTexts) {
        if (key == QLatin1String(entry.key))
            return QCoreApplication::translate("KcGuiEngine", entry.text);
    }
    return QString();
}
} // namespace

// Builds the menus once and connects their entries. It has to run before createTrayIcon() and
// before the skin's menu buttons are wired, since both take the menu pointers as they are at that
// moment.
void KcGuiEngine::createMenus()
{
    // Adds the action stored under key to menu, with its text.
    const auto add = [this](KcMenu *menu, const QString &key) {
        QAction *action = menu->addAction(actionText(key));
        // Keeping the action under its key lets retranslate() change the text in place, with its
        // connections and checked state untouched.
        actions.insert(key, action);
        return action;
    };
    KcCoreEngine *core = KcCoreEngine::instance();
    KcEqualizerManager *equalizer = KcEqualizerManager::instance();

    playerMenu = new KcMenu;
    connect(add(playerMenu, QStringLiteral("menuPlayer_action1")), &QAction::triggered, this,
            &KcGuiEngine::onShowAboutKestrella);
    playerMenu->addSeparator();
    // The lambda supplies the fixed arguments and drops the bool that triggered() carries, which
    // would otherwise be taken for the slot's first argument.
    connect(add(playerMenu, QStringLiteral("menuPlayer_action2")), &QAction::triggered, this,
            [this] { slotActionAddFiles(false, KcCoreEngine::ActionAdd); });
    connect(add(playerMenu, QStringLiteral("menuPlayer_action3")), &QAction::triggered, this,
            &KcGuiEngine::slotActionAddFolder);
    playerMenu->addSeparator();
    QAction *fileInformation = add(playerMenu, QStringLiteral("menuPlayer_action4"));
    // Starts disabled and follows the same signal as the skin's file information button, so the
    // two change together.
    fileInformation->setEnabled(false);
    connect(fileInformation, &QAction::triggered, this, &KcGuiEngine::onShowCurrentTrackInfo);
    connect(this, &KcGuiEngine::signalSetShowInfoEnabled, fileInformation, &QAction::setEnabled);
    connect(add(playerMenu, QStringLiteral("menuPlayer_action5")), &QAction::triggered, this,
            &KcGuiEngine::onShowEqualizerSettings);
    playerMenu->addSeparator();
    // Page and key are five apart: page 1 gets menuPlayer_action6 (Settings) and page 5 gets
    // menuPlayer_action10 (Localization). The five entries share one slot, and the page number
    // travels with the action as its data.
    for (int page = 1; page <= 5; ++page) {
        QAction *settingsPage = add(playerMenu, QStringLiteral("menuPlayer_action%1").arg(page + 5));
        settingsPage->setData(page);
        connect(settingsPage, &QAction::triggered, this, &KcGuiEngine::slotPlayerSettings);
    }
    playerMenu->addSeparator();
    connect(add(playerMenu, QStringLiteral("menuPlayer_action11")), &QAction::triggered, this,
            &KcGuiEngine::slotExit);

    trayMenu = new KcMenu;
    connect(add(trayMenu, QStringLiteral("menuTray_action1")), &QAction::triggered, this,
            &KcGuiEngine::slotPlayerChangeVisible);
    connect(add(trayMenu, QStringLiteral("menuTray_action2")), &QAction::triggered, core,
            &KcCoreEngine::slotPause);
    connect(add(trayMenu, QStringLiteral("menuTray_action3")), &QAction::triggered, core,
            &KcCoreEngine::slotPlayNext);
    connect(add(trayMenu, QStringLiteral("menuTray_action4")), &QAction::triggered, core,
            &KcCoreEngine::slotPlayPrev);
    connect(add(trayMenu, QStringLiteral("menuTray_action5")), &QAction::triggered, this,
            &KcGuiEngine::slotExit);

    // Created here but filled further down, after the remove menu.
    miscMenu = new KcMenu;
    equalizerMenu = new KcMenu;
    connect(add(equalizerMenu, QStringLiteral("menuEqualizer_action1")), &QAction::triggered, this,
            &KcGuiEngine::slotOpenPresets);
    connect(add(equalizerMenu, QStringLiteral("menuEqualizer_action2")), &QAction::triggered, equalizer,
            &KcEqualizerManager::slotSaveCurrentPreset);
    connect(add(equalizerMenu, QStringLiteral("menuEqualizer_action3")), &QAction::triggered, equalizer,
            &KcEqualizerManager::slotReset);

    addMenu = new KcMenu;
    connect(add(addMenu, QStringLiteral("menuAdd_action1")), &QAction::triggered, this,
            [this] { slotActionAddFiles(false, KcCoreEngine::ActionAdd); });
    connect(add(addMenu, QStringLiteral("menuAdd_action2")), &QAction::triggered, this,
            &KcGuiEngine::slotActionAddFolder);
    connect(add(addMenu, QStringLiteral("menuAdd_action3")), &QAction::triggered, this,
            &KcGuiEngine::slotActionAddPlaylist);
    connect(add(addMenu, QStringLiteral("menuAdd_action4")), &QAction::triggered, this,
            &KcGuiEngine::onAddRadio);

    removeMenu = new KcMenu;
    // Passed on as a signal, the same one that the Delete hot key emits.
    connect(add(removeMenu, QStringLiteral("menuRemove_action1")), &QAction::triggered, this,
            &KcGuiEngine::signalRemoveSelectedTracks);
    connect(add(removeMenu, QStringLiteral("menuRemove_action2")), &QAction::triggered, this,
            &KcGuiEngine::slotActionRemoveAll);

    connect(add(miscMenu, QStringLiteral("menuMisc_action1")), &QAction::triggered, this,
            &KcGuiEngine::signalMoveToCurrentTrack);
    connect(add(miscMenu, QStringLiteral("menuMisc_action2")), &QAction::triggered, this,
            &KcGuiEngine::slotSelectAllTracks);
    connect(add(miscMenu, QStringLiteral("menuMisc_action3")), &QAction::triggered, this,
            &KcGuiEngine::slotDeselectAllTracks);
    connect(add(miscMenu, QStringLiteral("menuMisc_action4")), &QAction::triggered, this,
            &KcGuiEngine::slotInvertPlaylistSelection);

    sortMenu = new KcMenu;
    // The group belongs to the menu and is deleted with it. Being exclusive, it keeps one sort
    // entry checked at a time.
    auto *sortGroup = new QActionGroup(sortMenu);
    sortGroup->setExclusive(true);
    // The index ties two tables together: i = 0 is menuSort_action1 with role -1, and i = 7 is
    // menuSort_action8 with the rating role. A new sort entry needs its place in both, in the same
    // order.
    for (int i = 0; i < int(sortRoles.size()); ++i) {
        QAction *sort = add(sortMenu, QStringLiteral("menuSort_action%1").arg(i + 1));
        sort->setCheckable(true);
        sort->setData(sortRoles[i]);
        sortGroup->addAction(sort);
    }
    // Shows the playlist order as the starting choice without sorting anything: setChecked() does
    // not emit triggered, which comes from the user choosing an entry.
    actions.value(QStringLiteral("menuSort_action1"))->setChecked(true);
    connect(sortGroup, &QActionGroup::triggered, this, &KcGuiEngine::onSortActionTriggered);

    quickFilterMenu = new KcMenu;
    QAction *addFilter = add(quickFilterMenu, QStringLiteral("menuQuickFilter_action1"));
    addFilter->setData(-1);
    connect(addFilter, &QAction::triggered, this, &KcGuiEngine::onAddToQuickFilter);
}

// Gives the same skin element to each menu and passes over those that are null.
void KcGuiEngine::setMenuSkin(KcSkinElement *element)
{
    for (KcMenu *menu :
         {playerMenu, trayMenu, miscMenu, equalizerMenu, addMenu, removeMenu, sortMenu, quickFilterMenu}) {
        if (menu)
            applyMenuSkin(menu, element);
    }
}

// Puts the interface into the current language while it is running: menu texts, hot keys, playlist
// tabs, search hints and tool tips. Widgets and actions are changed in place, not created anew.
void KcGuiEngine::retranslate()
{
    for (const ActionText &entry : actionTexts) {
        // value() gives null for a key that has no action, so calling this before the menus exist
        // changes no menu text.
        if (QAction *action = actions.value(QLatin1String(entry.key)))
            action->setProperty("text", QCoreApplication::translate("KcGuiEngine", entry.text));
    }
    playerhotkeys::retranslate();
    // The first playlist's name is shown translated: the tabs take the names anew.
    for (const int id : {Gui::WindowPlayer, Gui::WindowPlaylist})
        if (const KcBaseWindow *shown = window(id))
            for (KcTabWidget *tabs : shown->findChildren<KcTabWidget *>())
                tabs->setData(playlist::KcPlaylistManager::instance()->playlists());
    for (auto it = namedWidgets.cbegin(); it != namedWidgets.cend(); ++it) {
        // Search fields carry a hint and not a tool tip from the table; the continue below keeps
        // them out of the tool tip lookup.
        if (it.key().startsWith(QLatin1String("lineEditSearch_"))) {
            if (auto *search = qobject_cast<WLineEdit *>(it.value()))
                search->setHintText(tr("Filter"));
            continue;
        }
        const QString toolTip = buttontooltips::toolTipForKey(it.key());
        // A null text means that the key has no tool tip, and the widget then keeps the one it
        // has. An empty but non-null text would still be set and clear it.
        if (!toolTip.isNull())
            it.value()->setProperty("toolTip", toolTip);
    }
}

// Hands out the engine's own menu and not a copy, so entries added to it appear beside the
// built-in ones. It still belongs to the engine, and callers must not delete it.
QMenu *KcGuiEngine::addonMiscMenu() const
{
    return miscMenu;
}

QMenu *KcGuiEngine::addonTrayMenu() const
{
    return trayMenu;
}

// Prepares the tray icon without showing it; setTrayIcon() does that once it has a picture. The
// tray menu must exist by now, because its pointer is handed over here.
void KcGuiEngine::createTrayIcon()
{
    trayIcon = new QSystemTrayIcon(this);
    trayIcon->setContextMenu(trayMenu);
    trayClickTimer = new QTimer(this);
    trayClickTimer->setSingleShot(true);
    // One millisecond longer than the system's double-click time, so a single click is acted on
    // only when a second click can no longer make it a double click. With a setting of 400 ms the
    // timer runs for 401 ms.
    trayClickTimer->setInterval(QApplication::doubleClickInterval() + 1);
    connect(trayClickTimer, &QTimer::timeout, this, &KcGuiEngine::onTrayTimerTimeout);
    connect(trayIcon, &QSystemTrayIcon::activated, this, &KcGuiEngine::slotTrayActivated);
    connect(trayIcon, &QSystemTrayIcon::messageClicked, this, &KcGuiEngine::onTrayMessageClicked);
    // The sound engine is chosen after the interface is built: a shown icon
    // then leaves the frame that says there is none.
    connect(KcPluginManager::instance(), &KcPluginManager::soundEngineChanged, this, [this] {
        // setTrayIcon() also makes the icon visible, so without this test a change of sound engine
        // would bring up a hidden icon.
        if (trayIcon->isVisible())
            setTrayIcon(trayframes::frameOfState(KcCoreEngine::instance()->playbackState()));
    });
}

// Draws the given frame of the icon strip and shows the icon. The strip comes from the skin if it
// has one, and otherwise from the built-in picture.
void KcGuiEngine::setTrayIcon(int frame)
{
    if (!trayIcon)
        return;
    QPixmap strip;
    if (skin) {
        const KcSkinElement *global = skin->element(SkinIdGlobalSection);
        // The skin may lack the global section, or the section may lack a tray picture; either way
        // strip stays null and the built-in one is taken below.
        if (const QPixmap *skinStrip = global ? global->pixmap(SkinPixmapTray) : nullptr)
            strip = *skinStrip;
    }
    // QPixmap keeps the decoded built-in strip in its cache.
    if (strip.isNull())
        strip = QPixmap(QStringLiteral(":/tray.png"));
    // Integer division: a strip 64 pixels wide gives 16, while one of 3 pixels gives 0 and is
    // logged. The warning does not stop the method.
    if (strip.width() / 4 == 0)
        qCWarning(lcGui) << "KcGuiEngine::setTrayIcon: icon width=0";
    const QIcon icon = trayframes::trayIcon(trayframes::trayFrame(strip, frame));
    // Set before the icon becomes visible, because Qt complains when a tray icon is shown without
    // a picture.
    trayIcon->setIcon(icon);
    trayIcon->setVisible(true);
    trayIcon->setIcon(icon);
}

// Tells single clicks from double clicks with the timer. The first click starts it; a double click
// within the interval stops it and runs its own action, and otherwise the timeout runs the
// single-click action.
void KcGuiEngine::slotTrayActivated(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        trayClickTimer->start();
        break;
    case QSystemTrayIcon::DoubleClick:
        trayClickTimer->stop();
        runTrayAction(KcPlayerSettings::instance()->trayDoubleClickAction());
        break;
    case QSystemTrayIcon::MiddleClick:
        // With no current track there is nothing to show, so the middle click does nothing.
        if (playlist::KcPlaylistManager::instance()->currentItem())
            showQuickInfo();
        break;
    // A request for the context menu ends up here too; Qt opens the menu given to the icon by
    // itself.
    default:
        break;
    }
}

// Reached only when no double click has stopped the timer. The setting is read now, so a change
// made since the click already counts.
void KcGuiEngine::onTrayTimerTimeout()
{
    runTrayAction(KcPlayerSettings::instance()->traySingleClickAction());
}

// Carries out the action chosen in the settings for a tray click. A value that matches none of the
// cases does nothing.
void KcGuiEngine::runTrayAction(int action)
{
    switch (action) {
    case TrayClickShowHidePlayer:
        slotPlayerChangeVisible();
        break;
    case TrayClickPlayNext:
        KcCoreEngine::instance()->slotPlayNext();
        break;
    case TrayClickPlayPause:
        KcCoreEngine::instance()->slotPlayPause();
        break;
    default:
        break;
    }
}

// Shows a tray message for ten seconds (10000 ms), or nothing if there is no tray icon. The
// version number is not part of the text.
void KcGuiEngine::onNewVersionAvailable(QString lastVersion)
{
    Q_UNUSED(lastVersion)
    if (trayIcon)
        trayIcon->showMessage(tr("New version available"), tr("Click here to start updater"),
                              QSystemTrayIcon::Information, 10000);
}

// The signal does not say which message was clicked, so a click on any message of this icon starts
// the updater.
void KcGuiEngine::onTrayMessageClicked()
{
    KcUpdaterLauncher::start();
}
