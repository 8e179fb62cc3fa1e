/*
 * Binds the preferences pages to KcPlayerSettings in both directions. The constructor builds the
 * groups, combos and lists first, then applySettings() copies the store into the controls, as a
 * set of part flags selects; Apply goes the other way through writeSettings(), which sets the
 * values inside one batch. The applying flag, inherited from the base class, keeps an Apply from
 * writing while a load or another write is running. Page changes go through the tree: selecting an
 * item makes its slot match the translated texts and switch the stacked widget, so code that wants
 * a page selects an item. A language change rebuilds the texts and then repeats that matching.
 */
#include "dialogs/kcplayersettingsdialog.h"
#include "ui_kcplayersettingsdialog.h"

#include "common/kcbuttongroup.h"
#include "common/kcsystemfunctions.h"
#include "common/kimodalboxes.h"
#include "core/kcplayersettings.h"
#include "core/kcsettingskey.h"
#include "core/keinterfacesettings.h"
#include "dialogs/kcassociationmanager.h"
#include "gui/kchotkeymanager.h"
#include "gui/kcupdaterlauncher.h"
#include "host/kcpluginmanager.h"
#include "sdk/kasoundengineplugin.h"
#include "sdk/keplugintype.h"

#include <QMouseEvent>
#include <QStyle>

#include <algorithm>

namespace
{

// Opens a batch on the settings store and announces it when it ends.
class SettingsBatch
{
public:
    // The store must outlive the batch, since the destructor calls back into it.
    explicit SettingsBatch(KcPlayerSettings *givenSettings) : settings(givenSettings)
    {
        givenSettings->beginChanges();
    }
    // Runs on every way out of the scope, so each beginChanges() gets its commitChanges() even
    // after an early return.
    ~SettingsBatch() { settings->commitChanges(); }
    // A copy would commit a second time for a single beginChanges().
    SettingsBatch(const SettingsBatch &) = delete;
    SettingsBatch &operator=(const SettingsBatch &) = delete;

private:
    KcPlayerSettings *settings;
};

// A combo box entry: the text and its Qt::UserRole data.
struct ComboEntry {
    QString text;
    int data;
};

// Builds the list on each call instead of keeping it, so the texts follow the language in use at
// that moment. The translation context is KcQuickInfoWindow, not this dialog, so the translations
// must be found there.
QList<ComboEntry> trackInfoAnimationList()
{
    return {{QCoreApplication::translate("KcQuickInfoWindow", "No animation"), 0},
            {QCoreApplication::translate("KcQuickInfoWindow", "Popup animation"), 1},
            {QCoreApplication::translate("KcQuickInfoWindow", "Fade animation"), 2}};
}

// Refills a combo box with its signals blocked, keeping the entry whose
// data was current.
void refill(QComboBox *box, const QList<ComboEntry> &entries)
{
    // clear() and the first addItem() both change the current index. Without the blocker, slots
    // tied to currentIndexChanged would run on a half-filled box.
    const QSignalBlocker blocker(box);
    // Must be read before clear(). On a first fill it is an invalid value that matches no entry,
    // so the box stays on the first entry added.
    const QVariant current = box->currentData();
    box->clear();
    for (const ComboEntry &entry : entries)
        box->addItem(entry.text, entry.data);
    // Searching by data rather than text is what lets the choice survive a language change: an
    // entry with data 2 is found again although its text is now different.
    const int index = box->findData(current);
    if (index != -1)
        box->setCurrentIndex(index);
}

// A text field takes no more characters than its key keeps.
void limitToKey(QLineEdit *edit, const char *group, const char *key)
{
    // Group and key must name an existing settings key, because the entry found is used without a
    // test.
    edit->setMaxLength(KcSettingsKey::find(group, key)->longest);
}

// Selects the combo entry whose data is value; unknown values change nothing.
void selectData(QComboBox *box, int value)
{
    // When nothing matches, the entry already shown stays, and that is the one a later Apply
    // stores.
    const int index = box->findData(value);
    if (index != -1)
        box->setCurrentIndex(index);
}

} // namespace

KcPlayerSettingsDialog::KcPlayerSettingsDialog(QWidget *parent)
    : KcSettingsDialog(parent), ui(new Ui::KcPlayerSettingsDialog)
{
    // setupUi() also connects the on_<object>_<signal> slots by name, so these slots already react
    // to changes made during init().
    ui->setupUi(this);
    // With no title bar asked for, the mouse handlers below are what moves the window.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint);
    // Must come before applySettings(), which uses the button groups created in here.
    init();
    initFileTypes();
    // With the flag up, an Apply reached during the load returns before writeSettings(), so
    // controls that are only partly loaded can't overwrite the store.
    if (!applying) {
        applying = true;
        applySettings(AllParts);
        applying = false;
    }
}

KcPlayerSettingsDialog::~KcPlayerSettingsDialog()
{
    // A key cell still being edited commits when its editor goes with the
    // dialog's children, after this dialog's own part is gone.
    ui->treeViewHotkeys->itemDelegate()->disconnect(this);
    // Deleting a widget also takes it out of its parent, so an engine page standing in the stack
    // is not deleted again with the dialog's children.
    qDeleteAll(keptWidgets);
    // Frees only the structure of pointers; the widgets themselves are children of the dialog and
    // go with it. The line above that uses ui must therefore stay ahead of this one.
    delete ui;
}

void KcPlayerSettingsDialog::init()
{
    // The tree stands on a panel of the list ground, whatever the palette.
    ui->frameTree->setBackgroundRole(QPalette::Base);
    boldGroupTitles();

    // Stays null when there is no active engine; writeSettings() tests for that before it touches
    // the engine or the output device.
    engineShown = KcPluginManager::instance()->soundEngine();
    fillOutputDevices();

    initButtonGroups();
    limitToKey(ui->lineEditInternetProxyServer, "Internet", "InternetProxyServer");
    limitToKey(ui->lineEditInternetProxyUser, "Internet", "InternetProxyUsername");
    limitToKey(ui->lineEditInternetProxyPassword, "Internet", "InternetProxyPassword");
    limitToKey(ui->lineEditUserAgent, "Internet", "InternetUserAgent");
    limitToKey(ui->lineEditCreeplineStandardTemplate, "AdvancedInterface", "CreeplineStandardTrackTemplate");
    limitToKey(ui->lineEditCreeplineStreamTemplate, "AdvancedInterface", "CreeplineStreamTrackTemplate");
    limitToKey(ui->lineEditPlaylistFirstLineTemplate, "AdvancedPlaylist", "PlaylistItemFirstLineTemplate");
    limitToKey(ui->lineEditPlaylistSecondLineTemplate, "AdvancedPlaylist", "PlaylistItemSecondLineTemplate");
    // Children of collapsed items would not count in the column width that fitPageTree() asks for.
    ui->treeWidgetAdvanced->expandAll();
    fillCombos();
    ui->comboBoxCreeplineDirection->setCurrentIndex(0);
    // sliderMoved reports a drag even if the slider holds back valueChanged until release, while
    // valueChanged covers the keyboard and setValue(). When both fire, the label just gets the
    // same text twice.
    for (auto signal : {&QSlider::sliderMoved, &QSlider::valueChanged}) {
        connect(ui->horizontalSliderSlidersSensability, signal, this,
                &KcPlayerSettingsDialog::onChangeValueSliderSensability);
        connect(ui->horizontalSliderPlaylistSecondLineTransparency, signal, this,
                &KcPlayerSettingsDialog::onChangeValueSliderSecondLineTransparency);
    }

    initPluginPages();
    // The about box belongs to the hidden parent window, not to this dialog.
    connect(ui->pushButtonAbout, &QPushButton::clicked, this, [this] {
        KiModalBoxes::current()->exec(KiModalBoxes::AboutDialog, parentWidget(), {}, nullptr);
    });
    initLists();
    addEngineSettingsPages();
    // Comes after the engine pages, so that tree items added for them count in the width.
    fitPageTree();
    // Selecting the item runs on_treeWidgetAdvanced_itemSelectionChanged(), which shows the page
    // and sets the header, so this is the last step.
    ui->treeWidgetAdvanced->setCurrentItem(treeItem("General Settings"));
}

void KcPlayerSettingsDialog::fitPageTree()
{
    QTreeWidget *tree = ui->treeWidgetAdvanced;
    // QTreeView redeclares sizeHintForColumn() as protected; it is public in QAbstractItemView,
    // hence the call through the base type.
    const QAbstractItemView *view = tree;
    const int scrollBar = tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree);
    // Room for the scroll bar is always reserved, so its appearance never covers the texts. A hint
    // of 240 with a frame of 1 and a scroll bar of 16 gives 258; a hint of 150 gives 168 and is
    // raised to 200.
    tree->setFixedWidth(std::max(200, view->sizeHintForColumn(0) + 2 * tree->frameWidth() + scrollBar));
}

void KcPlayerSettingsDialog::boldGroupTitles()
{
    // The form makes some group titles bold; what they hold keeps the
    // dialog's normal font.
    for (QGroupBox *box : findChildren<QGroupBox *>()) {
        if (!box->font().bold())
            continue;
        // The search goes through all levels. A group box nested in a bold one is also made normal
        // here, and is then skipped when the outer loop reaches it.
        for (QWidget *child : box->findChildren<QWidget *>()) {
            QFont font = child->font();
            // Setting the weight explicitly on the child stops it from inheriting bold from the
            // box.
            font.setBold(false);
            child->setFont(font);
        }
    }
}

void KcPlayerSettingsDialog::initButtonGroups()
{
    const auto makeGroup = [this](std::initializer_list<std::pair<QAbstractButton *, int>> buttons,
                                  int initial) {
        auto *group = new KcButtonGroup(this);
        // The ids are the stored values themselves: applySettings() hands the stored number to
        // setCheckedId() and writeSettings() stores checkedId(). Changing an id changes the
        // meaning of settings already saved.
        for (const auto &[button, id] : buttons)
            group->addButton(button, id);
        group->setCheckedId(initial);
        return group;
    };
    startupModeGroup = makeGroup({{ui->radioButtonStartupModePreviousState, StartupRestoreWindows},
                                  {ui->radioButtonStartupModeMinimizeToTray, StartupInTray},
                                  {ui->radioButtonStartupModeShowMainWindow, StartupInTrayOrPlayer}},
                                 StartupRestoreWindows);
    internetConnectionGroup = makeGroup({{ui->radioButtonInternetDirectConnection, 0},
                                         {ui->radioButtonInternetSystemSettings, 1},
                                         {ui->radioButtonInternetUseProxy, 2}},
                                        0);
    // idClicked comes only from clicks, not from setCheckedId(), so applySettings() has to call
    // this slot itself.
    connect(internetConnectionGroup, &QButtonGroup::idClicked, this,
            &KcPlayerSettingsDialog::onInternetConnectionButtonGroupClicked);
    startupBehaviorGroup =
        makeGroup({{ui->radioButtonStartupPlaylistFromBeginning, int(KeStartupBehavior::PlayFromBeginning)},
                   {ui->radioButtonStartupResumeFromCurrent, int(KeStartupBehavior::Resume)},
                   {ui->radioButtonStartupDoNothing, int(KeStartupBehavior::DoNothing)}},
                  int(KeStartupBehavior::DoNothing));
    startupVolumeGroup =
        makeGroup({{ui->radioButtonStartupSetVolume, int(KeStartupVolumeBehavior::SetVolume)},
                   {ui->radioButtonStartupRestoreVolume, int(KeStartupVolumeBehavior::RestoreVolume)}},
                  int(KeStartupVolumeBehavior::RestoreVolume));
    connect(startupVolumeGroup, &QButtonGroup::idClicked, this,
            &KcPlayerSettingsDialog::onStartupVolumeButtonGroupButtonClicked);
    // Matches the initial choice, RestoreVolume, under which the slider has no use.
    // applySettings() and the group's click slot set both widgets again by the same rule.
    ui->horizontalSliderSetVolume->setEnabled(false);
    ui->labelStartupSetVolume->setEnabled(false);
    minimizeActionGroup =
        makeGroup({{ui->radioButtonMinimizeActionMinimizeToTaskbar, MinimizeToTaskbar},
                   {ui->radioButtonMinimizeActionMinimizeToTray, MinimizeToTray},
                   {ui->radioButtonMinimizeActionSwitchToMini, MinimizeToTrayControlWindow}},
                  MinimizeToTray);
    closeActionGroup = makeGroup({{ui->radioButtonCloseActionClosePlayer, CloseExits},
                                  {ui->radioButtonCloseActionMinimizeToTaskbar, CloseMinimizes},
                                  {ui->radioButtonCloseActionMinimizeToTray, CloseToTray}},
                                 CloseExits);
    traySingleClickGroup = makeGroup({{ui->radioButtonTraySingleClickShowHide, TrayClickShowHidePlayer},
                                      {ui->radioButtonTraySingleClickNextTrack, TrayClickPlayNext},
                                      {ui->radioButtonTraySingleClickStartPause, TrayClickPlayPause}},
                                     TrayClickShowHidePlayer);
    trayDoubleClickGroup = makeGroup({{ui->radioButtonTrayDoubleClickShowHide, TrayClickShowHidePlayer},
                                      {ui->radioButtonTrayDoubleClickNextTrack, TrayClickPlayNext},
                                      {ui->radioButtonTrayDoubleClickStopPause, TrayClickPlayPause}},
                                     TrayClickPlayPause);
    trackAdditionGroup = makeGroup({{ui->radioButtonAddTrackToCurrentPlaylist, TargetSelectedPlaylist},
                                    {ui->radioButtonAddTrackToNewPlaylist, TargetNewTemporaryPlaylist}},
                                   TargetSelectedPlaylist);
    // No choice until the stored one is loaded.
    trackOpenGroup = makeGroup({{ui->radioButtonOpenFileInCurrentPlaylist, TargetSelectedPlaylist},
                                {ui->radioButtonOpenFileInNewPlaylist, TargetNewTemporaryPlaylist}},
                               0);
}

// Called once from init() and again on each language change. These texts are not in the form, so
// retranslateUi() can't renew them; refill() keeps the user's choice.
void KcPlayerSettingsDialog::fillCombos()
{
    refill(ui->comboBoxTrackInfoShowAnimation, trackInfoAnimationList());
    refill(ui->comboBoxCreeplineDirection, {{tr("Left to right"), 1}, {tr("Right to left"), 2}});
    // The entry for all kinds carries a mask with every bit set except those of
    // PluginTypeSoundEngine, as engines have a page of their own.
    QList<ComboEntry> kinds{{pluginTypeName(-1), ~PluginTypeSoundEngine}};
    // The kinds must match those in on_treeWidgetAdvanced_itemSelectionChanged(), which looks up
    // the entry by its pluginTypeName() text. A kind missing here would give index -1 and leave
    // the combo without a selection.
    for (int kind : {PluginTypeSoundEngineExtension, PluginTypeAddon, PluginTypeVisualizationEngine,
                     PluginTypeVisualization, PluginTypeTrackProvider, PluginTypeEncodingDetector})
        kinds.append({pluginTypeName(kind), kind});
    refill(ui->comboBoxPluginGroup, kinds);
}

// Takes the untranslated text and compares its translation, since the tree shows translated texts.
// The match ignores case and covers all levels; the first hit wins, and the result is null when
// there is none.
QTreeWidgetItem *KcPlayerSettingsDialog::treeItem(const char *text) const
{
    const QList<QTreeWidgetItem *> found =
        ui->treeWidgetAdvanced->findItems(tr(text), Qt::MatchFixedString | Qt::MatchRecursive, 0);
    return found.value(0);
}

void KcPlayerSettingsDialog::setCurrentPage(int page)
{
    static const char *const items[] = {"General Settings", "Plug-ins", "Skins", "Hotkeys", "Localization"};
    // Pages count from 1 and the array from 0: page 4 selects items[3], "Hotkeys". The range test
    // keeps other numbers from reading outside the array.
    if (page >= 1 && page <= 5)
        ui->treeWidgetAdvanced->setCurrentItem(treeItem(items[page - 1]));
}

// Finds the page from the item's text and its parent's text. It runs on selection changes and is
// also called directly by changeEvent() to renew the title.
void KcPlayerSettingsDialog::on_treeWidgetAdvanced_itemSelectionChanged()
{
    const QList<QTreeWidgetItem *> selected = ui->treeWidgetAdvanced->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem *item = selected.first();
    const QString text = item->text(0);
    const QString parentText = item->parent() ? item->parent()->text(0) : QString();
    const auto show = [this](QWidget *page, const QString &title) {
        ui->stackedWidget->setCurrentWidget(page);
        ui->widgetHeader->setTitle(title);
    };
    const auto showPlugins = [this, &show](int kind, const QString &title) {
        show(ui->pagePlugins, title);
        // The lookup works in any language because fillCombos() took its texts from the same
        // pluginTypeName(). A changed index also runs the combo's own slot.
        ui->comboBoxPluginGroup->setCurrentIndex(ui->comboBoxPluginGroup->findText(pluginTypeName(kind)));
    };

    struct Row {
        const char *text;
        const char *parent; // null: any parent
        QWidget *page;
        const char *title; // the texts of the tree come from the form
    };
    // The first matching row wins. The title can differ from the tree text: "Control" under
    // "General Settings" gets the header "Player Control". QT_TR_NOOP marks the titles for
    // translation, as tr(row.title) is not a literal the translation tools could collect.
    const Row rows[] = {
        {"General Settings", nullptr, ui->pageGeneralSettings, QT_TR_NOOP("General Settings")},
        {"Skins", nullptr, ui->pageSkins, QT_TR_NOOP("Skins")},
        {"File Types", "General Settings", ui->pageFileTypes, QT_TR_NOOP("File Types")},
        {"Control", "General Settings", ui->pageControl, QT_TR_NOOP("Player Control")},
        {"Playlist", "General Settings", ui->pagePlaylistTracks, QT_TR_NOOP("Playlist")},
        {"Track Information", "General Settings", ui->pageTrackInformation, QT_TR_NOOP("Track Information")},
        {"Startup & Shutdown", "General Settings", ui->pageStartupAndShutdown,
         QT_TR_NOOP("Startup & Shutdown")},
        {"Localization", "General Settings", ui->pageLocalization, QT_TR_NOOP("Localization")},
        {"Misc", "General Settings", ui->pageMisc, QT_TR_NOOP("Misc")},
        {"Tray Icon", "Control", ui->pageTrayIcon, QT_TR_NOOP("Tray Icon")},
        {"Hotkeys", "Control", ui->pageHotkeys, QT_TR_NOOP("Hotkeys")},
        {"Actions", "Playlist", ui->pagePlaylistActions, QT_TR_NOOP("Playlist Actions")},
        {"Preferences", "Skins", ui->pageSkinPreferences, QT_TR_NOOP("Skin Preferences")},
    };
    // Kept out of the table because this page also needs its combo box set, here to the entry for
    // all kinds.
    if (text == tr("Plug-ins")) {
        showPlugins(-1, tr("Plug-ins"));
        return;
    }
    for (const Row &row : rows) {
        if (text == tr(row.text) && (!row.parent || parentText == tr(row.parent))) {
            show(row.page, tr(row.title));
            return;
        }
    }
    // Below "Plug-ins" a text that matches none of the kinds leaves the current page as it is.
    if (parentText == tr("Plug-ins")) {
        if (text == tr("Sound Engines")) {
            show(ui->pageSoundEngine, text);
            return;
        }
        const std::pair<const char *, int> kinds[] = {
            {"Sound Engine Extensions", PluginTypeSoundEngineExtension},
            {"Add-ons", PluginTypeAddon},
            {"Visualization Engines", PluginTypeVisualizationEngine},
            {"Visualizations", PluginTypeVisualization},
            {"Track Providers", PluginTypeTrackProvider},
            {"Encoding Detectors", PluginTypeEncodingDetector}};
        for (const auto &[kindText, kind] : kinds) {
            if (text == tr(kindText)) {
                showPlugins(kind, text);
                return;
            }
        }
        return;
    }
    if (parentText == tr("Sound Engines")) {
        // Items below "Sound Engines" are told apart not by text but by a page index in the stack,
        // kept as their data. Each of them must carry it: missing data converts to 0, the stack's
        // first page. An index out of range gives null and changes nothing.
        QWidget *page = ui->stackedWidget->widget(item->data(0, Qt::UserRole).toInt());
        if (page)
            show(page, tr("Sound Engines"));
    }
}

// parts is a set of flags. Controls of parts not named are left alone, so edits there that are not
// yet applied survive a partial reload.
void KcPlayerSettingsDialog::applySettings(int parts)
{
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    if (parts & GeneralPart) {
        ui->checkBoxLaunchOnStartup->setChecked(settings->launchOnStartup());
        ui->checkBoxCheckUpdates->setChecked(settings->checkUpdatesDaily());
    }
    if (parts & WindowsPart)
        startupModeGroup->setCheckedId(settings->startupMode());
    if (parts & InternetPart) {
        const int type = settings->internetConnectionType();
        internetConnectionGroup->setCheckedId(type);
        // setCheckedId() emits no idClicked, so the proxy frame would otherwise keep its earlier
        // state.
        onInternetConnectionButtonGroupClicked(type);
        ui->lineEditInternetProxyServer->setText(settings->internetProxyServer());
        ui->spinBoxInternetProxyPort->setValue(settings->internetProxyPort());
        ui->checkBoxInternetProxyAuthRequied->setChecked(settings->internetProxyAuthRequired());
        ui->lineEditInternetProxyUser->setText(settings->internetProxyUsername());
        ui->lineEditInternetProxyPassword->setText(settings->internetProxyPassword());
        ui->lineEditUserAgent->setText(settings->internetUserAgent());
    }
    if (parts & AdvancedStartupAndShutdownPart) {
        startupBehaviorGroup->setCheckedId(settings->startupBehavior());
        const int volumeBehavior = settings->startupVolumeBehavior();
        startupVolumeGroup->setCheckedId(volumeBehavior);
        ui->horizontalSliderSetVolume->setValue(settings->startupVolume());
        const bool setsVolume = volumeBehavior == int(KeStartupVolumeBehavior::SetVolume);
        ui->horizontalSliderSetVolume->setEnabled(setsVolume);
        ui->labelStartupSetVolume->setEnabled(setsVolume);
    }
    if (parts & AdvancedInterfacePart) {
        ui->checkBoxShowTrackInfo->setChecked(settings->showTrackInfo());
        selectData(ui->comboBoxTrackInfoShowAnimation, settings->trackInfoAnimation());
        ui->spinBoxTrackInfoTime->setValue(settings->showTrackInfoTime());
        minimizeActionGroup->setCheckedId(settings->minimizeButtonAction());
        closeActionGroup->setCheckedId(settings->closeButtonAction());
        ui->checkBoxSwitchOnDoubleClick->setChecked(settings->switchOnDoubleClick());
        traySingleClickGroup->setCheckedId(settings->traySingleClickAction());
        trayDoubleClickGroup->setCheckedId(settings->trayDoubleClickAction());
        ui->lineEditCreeplineStandardTemplate->setText(settings->creeplineStandardTrackTemplate());
        ui->lineEditCreeplineStreamTemplate->setText(settings->creeplineStreamTrackTemplate());
    }
    if (parts & AdvancedPlaylistPart) {
        ui->checkBoxPlaylistShowItemTime->setChecked(settings->playlistItemShowTime());
        ui->checkBoxPlaylistShowItemSwitcher->setChecked(settings->playlistItemShowSwitcher());
        ui->checkBoxPlaylistShowItemRating->setChecked(settings->playlistItemShowRating());
        ui->checkBoxPlaylistShowSecondLine->setChecked(settings->playlistItemShowSecondLine());
        ui->horizontalSliderPlaylistSecondLineTransparency->setValue(
            settings->playlistItemSecondLineTransparency());
        ui->lineEditPlaylistFirstLineTemplate->setText(settings->playlistItemFirstLineTemplate());
        ui->lineEditPlaylistSecondLineTemplate->setText(settings->playlistItemSecondLineTemplate());
        // The creepline direction and the slider sensitivity are reloaded with this part, while
        // the creepline templates belong to AdvancedInterfacePart.
        selectData(ui->comboBoxCreeplineDirection, settings->creeplineDirection());
        ui->horizontalSliderSlidersSensability->setValue(settings->slidersSensitivity());
        // setValue() emits nothing when the slider already has that value, and the label would
        // then keep its old text; hence the two direct calls.
        onChangeValueSliderSensability(settings->slidersSensitivity());
        onChangeValueSliderSecondLineTransparency(settings->playlistItemSecondLineTransparency());
        trackAdditionGroup->setCheckedId(settings->trackAdditionAction());
        trackOpenGroup->setCheckedId(settings->trackOpenAction());
        ui->checkBoxStartPlayingAfterAddition->setChecked(settings->startPlayOnTrackAdd());
        ui->checkBoxStartPlayingAfterOpen->setChecked(settings->startPlayOnTrackOpen());
    }
    if (parts & SkinColorPart) {
        const QColor color = settings->skinColor();
        // An invalid colour in the store stands for no custom colour. The selection widget then
        // keeps the colour it had.
        ui->checkBoxSkinCustomColor->setChecked(color.isValid());
        // Called directly because toggled is not emitted when the box already has this state.
        on_checkBoxSkinCustomColor_toggled(color.isValid());
        if (color.isValid())
            ui->widgetSkinColorSelection->setColor(color);
        // Runs with whatever colour the widget now holds, so the slot is also reached when the
        // stored colour is invalid and setColor() was skipped.
        on_widgetSkinColorSelection_colorChanged(ui->widgetSkinColorSelection->color());
        ui->checkBoxFontFromSkin->setChecked(settings->fontsEnabled());
        ui->checkBoxStyleFromSkin->setChecked(settings->styleEnabled());
        // Drops the current index together with the selection, so no skin stays picked in the
        // list.
        ui->listViewSkins->selectionModel()->clear();
    }
    if (parts & HotkeysPart)
        ui->checkBoxHotkeysDisable->setChecked(!settings->hotkeysEnabled());
}

void KcPlayerSettingsDialog::on_pushButtonApply_clicked()
{
    // File associations are not part of the settings batch and are applied before the flag is
    // tested.
    KcAssociationManager::instance()->apply();
    if (applying)
        return;
    // The batch commits as writeSettings() returns, so the store's announcement still falls within
    // the time the flag is set.
    applying = true;
    writeSettings();
    applying = false;
}

void KcPlayerSettingsDialog::writeSettings()
{
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    // Destroyed at the closing brace, after the hot keys at the end of the method, so whatever is
    // set below belongs to one announcement. A setter called ahead of this line would fall outside
    // it.
    const SettingsBatch batch(settings);
    settings->setLaunchOnStartup(ui->checkBoxLaunchOnStartup->isChecked());
    settings->setCheckUpdatesDaily(ui->checkBoxCheckUpdates->isChecked());
    // A stored type no button has leaves "Direct connection" checked.
    settings->setInternetConnectionType(qMax(internetConnectionGroup->checkedId(), 0));
    settings->setInternetProxyServer(ui->lineEditInternetProxyServer->text());
    settings->setInternetProxyPort(ui->spinBoxInternetProxyPort->value());
    settings->setInternetProxyAuthRequired(ui->checkBoxInternetProxyAuthRequied->isChecked());
    settings->setInternetProxyUsername(ui->lineEditInternetProxyUser->text());
    settings->setInternetProxyPassword(ui->lineEditInternetProxyPassword->text());
    settings->setInternetUserAgent(ui->lineEditUserAgent->text());

    // Without an engine there is nothing to activate and no device list:
    // the stored engine and device stay as they are.
    if (engineShown) {
        KcPluginManager::instance()->setActiveSoundEngine(engineShown->uuid());
        settings->setSoundEngine(engineShown->uuid());
        // An empty list has no current data, and toInt() would turn that into device 0.
        if (ui->comboBoxOutputDevice->currentIndex() != -1)
            settings->setOutputDriver(ui->comboBoxOutputDevice->currentData().toInt());
    }

    settings->setStartupMode(startupModeGroup->checkedId());
    settings->setStartupBehavior(startupBehaviorGroup->checkedId());
    settings->setStartupVolumeBehavior(startupVolumeGroup->checkedId());
    settings->setStartupVolume(ui->horizontalSliderSetVolume->value());
    settings->setShowTrackInfo(ui->checkBoxShowTrackInfo->isChecked());
    settings->setTrackInfoAnimation(ui->comboBoxTrackInfoShowAnimation->currentData().toInt());
    settings->setShowTrackInfoTime(ui->spinBoxTrackInfoTime->value());
    settings->setMinimizeButtonAction(minimizeActionGroup->checkedId());
    settings->setCloseButtonAction(closeActionGroup->checkedId());
    settings->setSwitchOnDoubleClick(ui->checkBoxSwitchOnDoubleClick->isChecked());
    settings->setTraySingleClickAction(traySingleClickGroup->checkedId());
    settings->setTrayDoubleClickAction(trayDoubleClickGroup->checkedId());
    // Stores the entry's data, not its index: "Left to right" is index 0 but is stored as 1,
    // "Right to left" as 2.
    settings->setCreeplineDirection(ui->comboBoxCreeplineDirection->currentData().toInt());
    settings->setSlidersSensitivity(ui->horizontalSliderSlidersSensability->value());
    settings->setCreeplineStandardTrackTemplate(ui->lineEditCreeplineStandardTemplate->text());
    settings->setCreeplineStreamTrackTemplate(ui->lineEditCreeplineStreamTemplate->text());
    settings->setPlaylistItemShowTime(ui->checkBoxPlaylistShowItemTime->isChecked());
    settings->setPlaylistItemShowSwitcher(ui->checkBoxPlaylistShowItemSwitcher->isChecked());
    settings->setPlaylistItemShowRating(ui->checkBoxPlaylistShowItemRating->isChecked());
    settings->setPlaylistItemShowSecondLine(ui->checkBoxPlaylistShowSecondLine->isChecked());
    settings->setPlaylistItemSecondLineTransparency(
        ui->horizontalSliderPlaylistSecondLineTransparency->value());
    settings->setPlaylistItemFirstLineTemplate(ui->lineEditPlaylistFirstLineTemplate->text());
    settings->setPlaylistItemSecondLineTemplate(ui->lineEditPlaylistSecondLineTemplate->text());
    settings->setTrackAdditionAction(trackAdditionGroup->checkedId());
    settings->setStartPlayOnTrackAdd(ui->checkBoxStartPlayingAfterAddition->isChecked());
    settings->setTrackOpenAction(trackOpenGroup->checkedId());
    settings->setStartPlayOnTrackOpen(ui->checkBoxStartPlayingAfterOpen->isChecked());
    // With the box unchecked an invalid colour is stored, which applySettings() reads back as no
    // custom colour; the colour picked in the widget is not kept.
    settings->setSkinColor(ui->checkBoxSkinCustomColor->isChecked() ? ui->widgetSkinColorSelection->color()
                                                                    : QColor());

    KcPluginManager *plugins = KcPluginManager::instance();
    // Comes before saveSettings(), so that what was entered in the plug-ins' settings widgets can
    // be part of the data stored next.
    plugins->applySettingsWidgets(keptWidgets);
    settings->setPluginsData(plugins->saveSettings(true));

    QByteArray hotkeys;
    KcHotkeyManager::instance()->save(hotkeys);
    settings->setHotkeysData(hotkeys);
    settings->setHotkeysEnabled(!ui->checkBoxHotkeysDisable->isChecked());
}

void KcPlayerSettingsDialog::on_pushButtonOk_clicked()
{
    on_pushButtonApply_clicked();
    // Closes the dialog in any case, even if Apply returned early because of the flag.
    accept();
}

void KcPlayerSettingsDialog::on_pushButtonClose_clicked()
{
    // Nothing is written here; control values that were not applied are lost with the dialog.
    reject();
}

void KcPlayerSettingsDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Must come first: it renews the tree's texts, which the width and the page matching
        // further down depend on.
        ui->retranslateUi(this);
        fillCombos();
        // The group pointer starts as null, and an event can arrive before the file types are set
        // up.
        if (fileGroups) {
            // Only the captions change here, so the group should report nothing meanwhile.
            const QSignalBlocker blocker(fileGroups);
            for (const auto &[id, name] : KcAssociationManager::instance()->groups()) {
                if (QAbstractButton *box = fileGroups->button(id))
                    box->setText(name);
            }
        }
        retranslatePluginTexts();
        showRefusedHotkeys();
        fitPageTree();
        // The selection itself has not changed, so no signal would renew the header title. By now
        // the tree and tr() use the same language again, which the text matching needs.
        on_treeWidgetAdvanced_itemSelectionChanged();
    }
    KcSettingsDialog::changeEvent(event);
}

void KcPlayerSettingsDialog::mousePressEvent(QMouseEvent *event)
{
    const QPoint local = event->position().toPoint();
    // Holds the cursor's distance from the corner of the window frame, since move() places the
    // frame and not the inner area. With a frame 804 wide around a width of 800, and the inner
    // area starting 30 below the frame, a press at (50, 10) gives (52, 40).
    dragOffset = QPoint(local.x() + (frameGeometry().width() - width()) / 2,
                        local.y() + geometry().y() - frameGeometry().y());
}

void KcPlayerSettingsDialog::mouseMoveEvent(QMouseEvent *event)
{
    // A null offset means that no drag is under way; mouseReleaseEvent() sets it back to that.
    if (dragOffset.isNull())
        return;
    move(event->globalPosition().toPoint() - dragOffset);
}

void KcPlayerSettingsDialog::mouseReleaseEvent(QMouseEvent *)
{
    dragOffset = QPoint();
}

void KcPlayerSettingsDialog::onInternetConnectionButtonGroupClicked(int id)
{
    // Id 2 is the "use proxy" button in initButtonGroups(); the proxy fields are of use only with
    // it.
    ui->frameProxySettings->setEnabled(id == 2);
}

void KcPlayerSettingsDialog::on_checkBoxInternetProxyAuthRequied_toggled(bool checked)
{
    // The casts give labels and line edits one common type, which the braced list needs.
    for (QWidget *widget : {static_cast<QWidget *>(ui->labelInternetProxyUser),
                            static_cast<QWidget *>(ui->lineEditInternetProxyUser),
                            static_cast<QWidget *>(ui->labelInternetProxyPassword),
                            static_cast<QWidget *>(ui->lineEditInternetProxyPassword)})
        widget->setEnabled(checked);
}

void KcPlayerSettingsDialog::onStartupVolumeButtonGroupButtonClicked(int id)
{
    const bool setsVolume = id == int(KeStartupVolumeBehavior::SetVolume);
    ui->horizontalSliderSetVolume->setEnabled(setsVolume);
    ui->labelStartupSetVolume->setEnabled(setsVolume);
}

// Connected by name, so it also runs when applySettings() moves the slider to a different volume.
void KcPlayerSettingsDialog::on_horizontalSliderSetVolume_valueChanged(int value)
{
    ui->labelStartupSetVolume->setText(QStringLiteral("%1 %").arg(value));
}

void KcPlayerSettingsDialog::on_pushButtonCheckUpdatesNow_clicked()
{
    KcUpdaterLauncher::start();
}

void KcPlayerSettingsDialog::onChangeValueSliderSensability(int value)
{
    // The second percent sign has no digit after it, so arg() leaves it as text: 45 becomes "45%".
    ui->labelSensability->setText(QStringLiteral("%1%").arg(value));
}

void KcPlayerSettingsDialog::onChangeValueSliderSecondLineTransparency(int value)
{
    ui->labelSecondLineTransparency->setText(QStringLiteral("%1%").arg(value));
}

void KcPlayerSettingsDialog::editTemplate(QLineEdit *line)
{
    QVariant edited;
    // The editor starts with the line's present text and returns its result through edited. Unless
    // it is accepted, the line stays untouched.
    if (KiModalBoxes::current()->exec(KiModalBoxes::TemplateEditor, this, line->text(), &edited) ==
        QDialog::Accepted)
        line->setText(edited.toString());
}

void KcPlayerSettingsDialog::on_toolButtonPlaylistFirstLineTemplate_clicked()
{
    editTemplate(ui->lineEditPlaylistFirstLineTemplate);
}

void KcPlayerSettingsDialog::on_toolButtonPlaylistSecondLineTemplate_clicked()
{
    editTemplate(ui->lineEditPlaylistSecondLineTemplate);
}

void KcPlayerSettingsDialog::on_toolButtonCreeplineStandardTemplate_clicked()
{
    editTemplate(ui->lineEditCreeplineStandardTemplate);
}

void KcPlayerSettingsDialog::on_toolButtonCreeplineStreamTemplate_clicked()
{
    editTemplate(ui->lineEditCreeplineStreamTemplate);
}
