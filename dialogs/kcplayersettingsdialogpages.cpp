// The list pages of the settings dialog: sound engines and their output
// device, plug-ins, file types, hot keys, skins and languages.
#include "dialogs/kcplayersettingsdialog.h"
#include "ui_kcplayersettingsdialog.h"

#include "common/kcbuttongroup.h"
#include "core/kcplayersettings.h"
#include "dialogs/kcassociationdelegate.h"
#include "dialogs/kcassociationmanager.h"
#include "dialogs/kcassociationmodel.h"
#include "dialogs/kcassociationproxymodel.h"
#include "gui/kcguiengine.h"
#include "gui/kchotkey.h"
#include "gui/kchotkeydelegate.h"
#include "gui/kchotkeymanager.h"
#include "gui/kchotkeymodel.h"
#include "host/kclanguagedelegate.h"
#include "host/kclanguagemanager.h"
#include "host/kclanguagemodel.h"
#include "host/kcplugindelegate.h"
#include "host/kcpluginmanager.h"
#include "host/kcpluginmodel.h"
#include "host/kcpluginproxymodel.h"
#include "sdk/kasoundengineplugin.h"
#include "sdk/keplugintype.h"
#include "sdk/kicustomizableplugin.h"
#include "skins/kcskindelegate.h"
#include "skins/kcskinmodel.h"
#include "skins/keskinmodelrole.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QTimer>
#include <QTreeWidgetItemIterator>

namespace
{
// The tree item of a sound engine's page keeps the engine's name as the
// engine gives it, and the context in which it is translated.
constexpr int EngineNameRole = Qt::UserRole + 1;
// Both roles start above Qt::UserRole because Qt::UserRole itself holds the page's index in the
// stacked widget, set in addEngineSettingsPages().
constexpr int EngineContextRole = Qt::UserRole + 2;
// The silent device's name as the sound engine gives it.
const char *const SilentDevice = QT_TRANSLATE_NOOP("KcPlayerSettingsDialog", "No sound");
} // namespace

// Rebuilds the whole label from both sources, the key just refused in the editor and the refused
// keys of the stored settings, so it can be called after either of them changes. With one typed
// key and two stored ones the label has three lines; with none it is emptied and hidden.
void KcPlayerSettingsDialog::showRefusedHotkeys()
{
    QStringList lines;
    if (!refusedKey.isEmpty())
        lines << tr("\"%1\" cannot be a global key: without Ctrl, Alt or Super it would be taken from every "
                    "program. Function and media keys may be used alone.")
                     .arg(refusedKey.toString(QKeySequence::NativeText));
    // An entry without a hot key has no name to show and gives no line.
    for (const KcHotkeyManager::RefusedKey &stored : std::as_const(refusedStoredKeys))
        if (stored.hotkey)
            lines << tr("The global key %1 of \"%2\", kept by an earlier version, is not used: without Ctrl, "
                        "Alt or Super it would be taken from every program.")
                         .arg(stored.key.toString(QKeySequence::NativeText), stored.hotkey->name());
    ui->labelHotkeysRefused->setText(lines.join(QLatin1Char('\n')));
    ui->labelHotkeysRefused->setVisible(!lines.isEmpty());
}

// Sets up two list views over one plug-in model, each through its own proxy: the plug-in list's
// kind mask follows the combo box, the engine list's mask is fixed to sound engines. The settings
// widgets are made here too, so this has to run before addEngineSettingsPages(), which looks them
// up.
void KcPlayerSettingsDialog::initPluginPages()
{
    KcPluginManager *manager = KcPluginManager::instance();
    pluginModel = new KcPluginModel(this);
    pluginProxyModel = new KcPluginProxyModel(this);
    pluginProxyModel->setSourceModel(pluginModel);
    ui->listViewPlugins->setModel(pluginProxyModel);
    ui->listViewPlugins->setItemDelegate(new KcPluginDelegate(this));
    // Two invalid indexes bring the pane to its empty state, with cleared labels and disabled
    // buttons, until a row becomes current.
    onPluginSelectionChanged(QModelIndex(), QModelIndex());
    // Called directly so that the proxy has the first group's mask without waiting for the user to
    // change the combo box.
    on_comboBoxPluginGroup_currentIndexChanged(0);
    connect(ui->listViewPlugins->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &KcPlayerSettingsDialog::onPluginSelectionChanged);
    connect(ui->listViewPlugins, &QListView::doubleClicked, this,
            &KcPlayerSettingsDialog::onPluginDoubleClicked);
    // These two keep keptWidgets in step with plug-ins that come and go while the dialog exists.
    connect(manager, &KcPluginManager::unloading, this, &KcPlayerSettingsDialog::onPluginUnloaded);
    connect(manager, &KcPluginManager::loaded, this, &KcPlayerSettingsDialog::onPluginLoaded);

    makeKeptWidgets();

    engineProxyModel = new KcPluginProxyModel(this);
    // The mask is set before the source model, so the engine list never holds other kinds of
    // plug-ins.
    engineProxyModel->setKindMask(PluginTypeSoundEngine);
    engineProxyModel->setSourceModel(pluginModel);
    ui->listViewEngines->setModel(engineProxyModel);
    ui->listViewEngines->setItemDelegate(new KcPluginDelegate(this));
    onEngineSelectionChanged(QModelIndex(), QModelIndex());
    connect(ui->listViewEngines->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &KcPlayerSettingsDialog::onEngineSelectionChanged);
    connect(ui->listViewEngines, &QListView::doubleClicked, this,
            &KcPlayerSettingsDialog::onEngineDoubleClicked);
}

// Fills keptWidgets, which maps a plug-in's uuid to its settings widget. A plug-in that is not
// customizable, or that returns no widget, gets no entry, so a lookup with value() gives null for
// it and callers must test for that.
void KcPlayerSettingsDialog::makeKeptWidgets()
{
    // The widgets of an earlier call are deleted first; the map holds dangling pointers until
    // clear() empties it.
    qDeleteAll(keptWidgets);
    keptWidgets.clear();
    for (KiPlugin *plugin : KcPluginManager::instance()->allPlugins()) {
        auto *customizable = dynamic_cast<KiCustomizablePlugin *>(plugin);
        if (!customizable)
            continue;
        if (QWidget *widget = customizable->createSettingsWidget())
            keptWidgets.insert(plugin->uuid(), widget);
    }
}

// Gives the language, hot key and skin lists their models and delegates. A view's selection model
// exists only once the view has its model, so setModel() has to come before the connection to
// currentChanged, here as in initPluginPages().
void KcPlayerSettingsDialog::initLists()
{
    languageModel = new KcLanguageModel(this);
    ui->listViewLanguage->setModel(languageModel);
    ui->listViewLanguage->setItemDelegate(new KcLanguageDelegate(this));
    connect(ui->listViewLanguage->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &KcPlayerSettingsDialog::onLanguageSelectionChanged);

    hotkeyModel = new KcHotkeyModel(this);
    ui->treeViewHotkeys->setModel(hotkeyModel);
    ui->treeViewHotkeys->setItemDelegate(new KcHotkeyDelegate(this));
    // The key columns keep their width whole in the view, the clear cross of
    // their editors included; the names take what is left.
    QHeaderView *header = ui->treeViewHotkeys->header();
    // With the last section stretching, the last key column would take the free width instead of
    // the names in column 0.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    // Columns 1 to 3 get 80 pixels each, 240 together; column 0 is skipped because it stretches.
    for (int column = 1; column < 4; ++column)
        header->resizeSection(column, 80);
    ui->treeViewHotkeys->expandAll();
    // The outcome of the dialog decides what becomes of the hot key edits: accepting it has the
    // manager apply them, rejecting it has the manager cancel them.
    connect(this, &QDialog::accepted, KcHotkeyManager::instance(), &KcHotkeyManager::applyChanges);
    connect(this, &QDialog::rejected, KcHotkeyManager::instance(), &KcHotkeyManager::cancelChanges);
    // The 80 pixels of a key cell hold a key, not why it was refused: that is
    // told under the list, from the refusal to the next key taken.
    auto *hotkeyDelegate = static_cast<KcHotkeyDelegate *>(ui->treeViewHotkeys->itemDelegate());
    // The context object `this` ends the connection together with the dialog, whose members the
    // lambda uses.
    connect(hotkeyDelegate, &KcHotkeyDelegate::globalKeyRefused, this, [this](const QKeySequence &key) {
        refusedKey = key;
        showRefusedHotkeys();
    });
    // A committed key replaces the refusal of the last typed one. The refused stored keys are kept
    // apart and stay on the label.
    connect(hotkeyDelegate, &KcHotkeyDelegate::commitData, this, [this] {
        refusedKey = QKeySequence();
        showRefusedHotkeys();
    });
    // The global keys the stored settings held and the hot keys left out are
    // told once, on the page, when the user first opens it.
    connect(ui->stackedWidget, &QStackedWidget::currentChanged, this, [this] {
        if (ui->stackedWidget->currentWidget() != ui->pageHotkeys)
            return;
        // The keys are appended, so those taken on an earlier visit to the page remain listed when
        // the user comes back to it.
        refusedStoredKeys += KcHotkeyManager::instance()->takeRefusedKeys();
        showRefusedHotkeys();
    });
    // Gives the label its first state; with nothing refused it is hidden.
    showRefusedHotkeys();

    skinModel = new KcSkinModel(this);
    ui->listViewSkins->setModel(skinModel);
    ui->listViewSkins->setItemDelegate(new KcSkinDelegate(ui->listViewSkins));
    // No skin is current yet, so the labels are cleared and the switch button is disabled.
    onSkinSelectionChanged(QModelIndex(), QModelIndex());
    connect(ui->listViewSkins->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &KcPlayerSettingsDialog::onSkinSelectionChanged);
    connect(ui->listViewSkins, &QListView::doubleClicked, this, &KcPlayerSettingsDialog::onSkinDoubleClicked);
}

// Adds a page to the stack and a leaf to the tree for each sound engine that has a kept settings
// widget. The leaf carries the page's index, which ties the two together.
void KcPlayerSettingsDialog::addEngineSettingsPages()
{
    // The parent item is found by its translated text, so the tree must already show the current
    // language when this runs.
    QTreeWidgetItem *engines =
        ui->treeWidgetAdvanced->findItems(tr("Sound Engines"), Qt::MatchFixedString | Qt::MatchRecursive, 0)
            .value(0);
    // An engine's page is its kept settings widget: what the user sets there
    // is what "Apply" hands to the engine.
    for (KiPlugin *plugin : KcPluginManager::instance()->plugins(PluginTypeSoundEngine)) {
        // An engine without a settings widget gets neither page nor leaf.
        QWidget *page = keptWidgets.value(plugin->uuid());
        if (!page)
            continue;
        // The stack becomes the widget's parent, while keptWidgets goes on pointing to the same
        // widget.
        const int index = ui->stackedWidget->addWidget(page);
        const QByteArray context = kcPluginContext(plugin);
        auto *item = new QTreeWidgetItem(engines, {kcPluginText(context, plugin->name())});
        // The untranslated name and its context are stored because the displayed text cannot be
        // translated a second time; retranslatePluginTexts() starts from these two.
        item->setData(0, EngineNameRole, plugin->name());
        item->setData(0, EngineContextRole, context);
        // The bullet of every other leaf keeps the entries in line.
        item->setIcon(0, QIcon(QStringLiteral(":/Images/BulletIcon_16.png")));
        // The page is remembered by position, which is why onPluginLoaded() puts a replacement
        // widget at the index of the old one.
        item->setData(0, Qt::UserRole, index);
    }
}

// Connects the association manager to the file type list and to one check box per group. A click
// on a box goes to the manager, and the manager's groupStateChanged brings the resulting state
// back to the box.
void KcPlayerSettingsDialog::initFileTypes()
{
    KcAssociationManager *manager = KcAssociationManager::instance();
    auto *model = new KcAssociationModel(this);
    auto *proxy = new KcAssociationProxyModel(this);
    proxy->setSourceModel(model);
    // The proxy caches which rows it shows; when the supported formats change, invalidate() makes
    // it filter and sort again.
    connect(manager, &KcAssociationManager::signalSupportedFormatsChanged, proxy,
            &QSortFilterProxyModel::invalidate);
    ui->listViewFileTypes->setModel(proxy);
    ui->listViewFileTypes->setItemDelegate(new KcAssociationDelegate(this));

    fileGroups = new KcButtonGroup(this);
    // A button group is exclusive by default, which would let only one file group be checked at a
    // time.
    fileGroups->setExclusive(false);
    for (const auto &[id, name] : manager->groups()) {
        auto *box = new QCheckBox(name, ui->groupBoxFileGroups);
        ui->verticalLayoutFileGroups->addWidget(box);
        // The group's id becomes the button's id, by which onFileGroupStateChanged() finds the
        // box.
        fileGroups->addButton(box, id);
    }
    const QList<KcAssociationEntry *> &entries = manager->entries();
    for (int index = 0; index < entries.size(); ++index) {
        // An entry with group 0 stands for a group itself, and its pattern holds that group's id
        // as digits: group 0 with pattern "2" sets the box whose id is 2. The boxes have to exist
        // by now, or the state would be dropped.
        if (entries[index]->group == 0)
            onFileGroupStateChanged(entries[index]->pattern.toInt(), manager->state(index));
    }
    // idClicked comes from clicks only, not from setCheckState(), so a state set by
    // onFileGroupStateChanged() is not sent back to the manager.
    connect(fileGroups, &QButtonGroup::idClicked, manager, &KcAssociationManager::switchTypeCheckState);
    connect(manager, &KcAssociationManager::groupStateChanged, this,
            &KcPlayerSettingsDialog::onFileGroupStateChanged);
}

// Shows a group's state on its box. For an id without a button, button() returns null, the cast
// gives null as well and the call does nothing.
void KcPlayerSettingsDialog::onFileGroupStateChanged(int groupId, Qt::CheckState state)
{
    if (auto *box = qobject_cast<QCheckBox *>(fileGroups->button(groupId))) {
        if (state == Qt::PartiallyChecked)
            box->setTristate(true);
        box->setCheckState(state);
    }
}

void KcPlayerSettingsDialog::on_pushButtonHotkeysDefaults_clicked()
{
    // The model follows the manager's changes itself; the layout is laid
    // out again once the keys have settled.
    KcGuiEngine::instance()->setDefaultHotkeys(false);
    // The model is the timer's context object, so the call is dropped if the model is destroyed
    // within the 100 ms.
    QTimer::singleShot(100, hotkeyModel, [model = hotkeyModel] {
        Q_EMIT model->layoutAboutToBeChanged();
        Q_EMIT model->layoutChanged();
    });
}

// Refills the device list from the engine in engineShown; without one the list stays as it is. The
// visible text is for the user alone, the engine's device number is kept as the item's data.
void KcPlayerSettingsDialog::fillOutputDevices()
{
    if (!engineShown)
        return;
    ui->comboBoxOutputDevice->clear();
    const int current = engineShown->device();
    for (const auto &[name, number] : engineShown->devices()) {
        // Only the silent device has a translation; other device names are shown as the engine
        // gives them.
        ui->comboBoxOutputDevice->addItem(name == QLatin1String(SilentDevice) ? tr(SilentDevice) : name,
                                          number);
        // The entry just added is the last one, at count() - 1. With devices numbered 4, 7 and 9
        // and 7 in use, the second entry is selected, at index 1.
        if (number == current)
            ui->comboBoxOutputDevice->setCurrentIndex(ui->comboBoxOutputDevice->count() - 1);
    }
}

// Renews the plug-in texts that were put in by code after the language has changed: the tree
// leaves, both detail panes, the painted rows and the device list.
void KcPlayerSettingsDialog::retranslatePluginTexts()
{
    // The iterator visits the whole tree; only the leaves made by addEngineSettingsPages() have a
    // value under EngineNameRole, so the other items are left alone.
    for (QTreeWidgetItemIterator it(ui->treeWidgetAdvanced); *it; ++it) {
        const QVariant name = (*it)->data(0, EngineNameRole);
        if (name.isValid())
            (*it)->setText(0, kcPluginText((*it)->data(0, EngineContextRole).toByteArray(), name.toString()));
    }
    const QModelIndex engine = ui->listViewEngines->currentIndex();
    // The same index as current and previous makes the handler fill its pane again without a
    // change of selection.
    onEngineSelectionChanged(engine, engine);
    const QModelIndex plugin = ui->listViewPlugins->currentIndex();
    onPluginSelectionChanged(plugin, plugin);
    // The selection has not changed, so a repaint is asked for explicitly to have the delegates
    // draw the rows anew.
    ui->listViewEngines->viewport()->update();
    ui->listViewPlugins->viewport()->update();
    // A device chosen and not yet applied stays chosen.
    const int device = ui->comboBoxOutputDevice->currentIndex();
    // Refilling clears the combo box and selects the engine's device in use, which is why the
    // user's choice is read before it and put back after it. The choice is kept as an index
    // because the silent device's text may differ in the new language.
    fillOutputDevices();
    ui->comboBoxOutputDevice->setCurrentIndex(device);
}

// Fills the detail pane of either plug-in list; the caller passes the labels. An invalid index
// clears them, so nothing of the last shown plug-in stays behind.
void KcPlayerSettingsDialog::showPlugin(const QModelIndex &index, QLabel *icon, QLabel *name, QLabel *version,
                                        QLabel *description, const QString &descriptionText)
{
    if (!index.isValid()) {
        icon->setPixmap(QPixmap());
        name->clear();
        version->clear();
        description->clear();
        return;
    }
    const QPixmap image = index.data(KcPluginModel::ImageRole).value<QPixmap>();
    // A null image is passed on unscaled, since QPixmap warns when asked to scale one. Others are
    // fitted into the label's present width and its maximum height: a 100 x 50 image in a label 64
    // wide with a maximum height of 64 becomes 64 x 32.
    icon->setPixmap(image.isNull() ? image
                                   : image.scaled(icon->width(), icon->maximumHeight(), Qt::KeepAspectRatio,
                                                  Qt::SmoothTransformation));
    // What a plug-in says of itself is shown as written.
    for (QLabel *label : {name, version, description})
        label->setTextFormat(Qt::PlainText);
    name->setText(index.data(KcPluginModel::NameRole).toString());
    version->setText(tr("Version: ") + index.data(KcPluginModel::VersionRole).toString());
    description->setText(descriptionText);
}

// Also called with invalid indexes to empty the pane and with the current row to refresh it; the
// previous index is not needed.
void KcPlayerSettingsDialog::onEngineSelectionChanged(const QModelIndex &current, const QModelIndex &)
{
    showPlugin(current, ui->labelEngineIcon, ui->labelEngineName, ui->labelEngineVersion,
               ui->labelEngineDescription, current.data(KcPluginModel::DescriptionRole).toString());
    // Only an engine that is not loaded can be switched to.
    ui->pushButtonSwitchEngine->setEnabled(current.isValid() &&
                                           !current.data(KcPluginModel::LoadedRole).toBool());
}

// Switches the player to the engine of the row, for the double click and for the button alike. An
// engine already loaded is ignored, as is a request that arrives while another change is being
// applied.
void KcPlayerSettingsDialog::onEngineDoubleClicked(const QModelIndex &index)
{
    if (!index.isValid() || index.data(KcPluginModel::LoadedRole).toBool() || applying)
        return;
    const QUuid id(index.data(KcPluginModel::IdRole).toString());
    // The setting is written with applying set, so the dialog does not re-read the change it makes
    // itself.
    applying = true;
    KcPlayerSettings::instance()->setSoundEngine(id);
    applying = false;
    // The switched engine is the one a later "Apply" keeps active.
    KcPluginManager *manager = KcPluginManager::instance();
    // The manager is asked which engine is really active. If it is not the requested one,
    // engineShown and the device list keep belonging to the former engine.
    if (manager->soundEngine() && manager->soundEngine()->uuid() == id) {
        engineShown = manager->soundEngine();
        fillOutputDevices();
    }
    // Reads the row's loaded state again, so the switch button matches the outcome.
    onEngineSelectionChanged(index, index);
}

void KcPlayerSettingsDialog::on_pushButtonSwitchEngine_clicked()
{
    const QModelIndexList rows = ui->listViewEngines->selectionModel()->selectedRows(0);
    if (!rows.isEmpty())
        onEngineDoubleClicked(rows.first());
}

// Moves the tree from the selected item to its first child. An item without children, as when no
// engine has a settings page, leaves the selection where it is.
void KcPlayerSettingsDialog::on_pushButtonSettingsEngine_clicked()
{
    const QList<QTreeWidgetItem *> selected = ui->treeWidgetAdvanced->selectedItems();
    if (!selected.isEmpty() && selected.first()->childCount() > 0)
        ui->treeWidgetAdvanced->setCurrentItem(selected.first()->child(0));
}

// Filters the plug-in list by the mask kept as the entry's data, then selects the tree item of the
// same kind.
void KcPlayerSettingsDialog::on_comboBoxPluginGroup_currentIndexChanged(int index)
{
    const int mask = ui->comboBoxPluginGroup->itemData(index).toInt();
    pluginProxyModel->setKindMask(mask);
    // The first entry stands for the whole list: its mask has every bit set except the sound
    // engine's, as engines have a list of their own. The texts are untranslated and are turned
    // into items by treeItem().
    const std::pair<int, const char *> items[] = {{~PluginTypeSoundEngine, "Plug-ins"},
                                                  {PluginTypeSoundEngineExtension, "Sound Engine Extensions"},
                                                  {PluginTypeAddon, "Add-ons"},
                                                  {PluginTypeVisualizationEngine, "Visualization Engines"},
                                                  {PluginTypeVisualization, "Visualizations"},
                                                  {PluginTypeTrackProvider, "Track Providers"},
                                                  {PluginTypeEncodingDetector, "Encoding Detectors"}};
    for (const auto &[kind, text] : items) {
        // The masks are compared as a whole, not bit by bit, so one group matches one entry. A
        // mask that is not in the table still filters the list but leaves the tree's selection
        // alone.
        if (kind == mask) {
            if (QTreeWidgetItem *item = treeItem(text))
                ui->treeWidgetAdvanced->setCurrentItem(item);
            return;
        }
    }
}

// Shows the plug-in that became current and sets the two buttons for it. Called with one index for
// both arguments, it refreshes the pane after a change of state or language.
void KcPlayerSettingsDialog::onPluginSelectionChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (previous.isValid() && previous.data(KcPluginModel::CustomizableRole).toBool()) {
        if (QWidget *widget = keptWidgets.value(QUuid(previous.data(KcPluginModel::IdRole).toString())))
            widget->hide();
    }
    showPlugin(current, ui->labelPluginIcon, ui->labelPluginName, ui->labelPluginVersion,
               ui->labelPluginDescription, current.data(KcPluginModel::DescriptionRole).toString());
    // showPlugin() has already cleared the labels for an invalid index; what remains is to disable
    // the buttons.
    if (!current.isValid()) {
        ui->pushButtonPluginSettings->setEnabled(false);
        ui->pushButtonPluginSwitchState->setEnabled(false);
        return;
    }
    ui->pushButtonPluginSettings->setEnabled(current.data(KcPluginModel::CustomizableRole).toBool());
    ui->pushButtonPluginSwitchState->setEnabled(true);
    // The button names what a click will do, not the present state: a loaded plug-in shows
    // "Disable".
    ui->pushButtonPluginSwitchState->setText(current.data(KcPluginModel::LoadedRole).toBool() ? tr("Disable")
                                                                                              : tr("Enable"));
}

// Turns the plug-in of the row on or off, for the double click and for the button alike.
void KcPlayerSettingsDialog::onPluginDoubleClicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // Loading and unloading lay the rows out again.
    const QPersistentModelIndex row(index);
    // The opposite of the present value is written to LoadedRole: a loaded plug-in gets false. The
    // next call reads the role again, so the button shows what came of it.
    pluginProxyModel->setData(row, !row.data(KcPluginModel::LoadedRole).toBool(), KcPluginModel::LoadedRole);
    onPluginSelectionChanged(row, row);
}

void KcPlayerSettingsDialog::on_pushButtonPluginSwitchState_clicked()
{
    const QModelIndexList rows = ui->listViewPlugins->selectionModel()->selectedRows(0);
    if (!rows.isEmpty())
        onPluginDoubleClicked(rows.first());
}

// Shows the plug-in's kept widget in a modal dialog that borrows it for as long as exec() runs.
// The widget survives the closing, so it still holds what the user entered.
void KcPlayerSettingsDialog::on_pushButtonPluginSettings_clicked()
{
    const QModelIndexList rows = ui->listViewPlugins->selectionModel()->selectedRows(0);
    if (rows.isEmpty())
        return;
    // Null for a plug-in that has no settings widget.
    QWidget *widget = keptWidgets.value(QUuid(rows.first().data(KcPluginModel::IdRole).toString()));
    if (!widget)
        return;
    QDialog box;
    auto *layout = new QHBoxLayout(&box);
    widget->setParent(&box);
    layout->addWidget(widget);
    box.exec();
    layout->removeWidget(widget);
    // The box deletes its children when it goes out of scope. Without this the kept widget would
    // be deleted with it and keptWidgets would point to freed memory.
    widget->setParent(nullptr);
}

// Makes the settings widget of a plug-in that has just been loaded. Plug-ins that are not
// customizable are passed over, and if no widget is returned the map stays unchanged.
void KcPlayerSettingsDialog::onPluginLoaded(QUuid id)
{
    auto *customizable = dynamic_cast<KiCustomizablePlugin *>(KcPluginManager::instance()->plugin(id));
    if (!customizable)
        return;
    if (QWidget *widget = customizable->createSettingsWidget()) {
        // An engine's page in the stack is replaced in its place.
        if (QWidget *previous = keptWidgets.value(id)) {
            // The index is -1 when the old widget is not a page of the stack; then only the map
            // entry is replaced.
            const int page = ui->stackedWidget->indexOf(previous);
            // The new page goes in before the old one is deleted, so the index stored in the tree
            // stays right: with the old page at 5, the new one takes 5 and pushes it to 6, and
            // deleting the old one leaves the new one at 5.
            if (page >= 0)
                ui->stackedWidget->insertWidget(page, widget);
            delete previous;
        }
        // Replaces the pointer to the widget just deleted, if there was one.
        keptWidgets.insert(id, widget);
    }
}

// Drops the widget of a plug-in that is going away. take() removes the entry as well, so no
// dangling pointer stays in the map; without an entry it returns null, and deleting null does
// nothing.
void KcPlayerSettingsDialog::onPluginUnloaded(QUuid id)
{
    delete keptWidgets.take(id);
}

// Does for skins what showPlugin() does for plug-ins, from the skin model's roles; the description
// label shows the author.
void KcPlayerSettingsDialog::onSkinSelectionChanged(const QModelIndex &current, const QModelIndex &)
{
    if (!current.isValid()) {
        ui->labelSkinIcon->setPixmap(QPixmap());
        ui->labelSkinName->clear();
        ui->labelSkinVersion->clear();
        ui->labelSkinDescription->clear();
        ui->pushButtonSwitchSkin->setEnabled(false);
        return;
    }
    const QPixmap shot = current.data(SkinModelRoleScreenshot).value<QPixmap>();
    // As with the plug-in image, a null screenshot is not scaled.
    ui->labelSkinIcon->setPixmap(shot.isNull() ? shot
                                               : shot.scaled(ui->labelSkinIcon->width(),
                                                             ui->labelSkinIcon->maximumHeight(),
                                                             Qt::KeepAspectRatio, Qt::SmoothTransformation));
    ui->labelSkinName->setText(current.data(SkinModelRoleName).toString());
    ui->labelSkinVersion->setText(tr("Version: ") + current.data(SkinModelRoleVersion).toString());
    ui->labelSkinDescription->setText(tr("Author: ") + current.data(SkinModelRoleAuthor).toString());
    // The skin in use cannot be switched to again.
    ui->pushButtonSwitchSkin->setEnabled(!current.data(SkinModelRoleCurrent).toBool());
}

// Makes the skin of the row the current one, unless it already is or another change is being
// applied. The skin is handed to the settings by name, not by row.
void KcPlayerSettingsDialog::onSkinDoubleClicked(const QModelIndex &index)
{
    if (!index.isValid() || index.data(SkinModelRoleCurrent).toBool() || applying)
        return;
    // Keeps the dialog from re-reading its own write, as in onEngineDoubleClicked().
    applying = true;
    KcPlayerSettings::instance()->setCurrentSkinName(index.data(SkinModelRoleName).toString());
    applying = false;
    onSkinSelectionChanged(index, index);
    // Brings the dialog back to the front once the skin has been changed.
    raise();
}

void KcPlayerSettingsDialog::on_pushButtonSwitchSkin_clicked()
{
    const QModelIndexList rows = ui->listViewSkins->selectionModel()->selectedRows(0);
    if (!rows.isEmpty())
        onSkinDoubleClicked(rows.first());
}

// Paints the preview label in the chosen colour. The label's own palette is the starting point, so
// its other colour roles stay as they are.
void KcPlayerSettingsDialog::on_widgetSkinColorSelection_colorChanged(const QColor &color)
{
    QPalette palette = ui->labelSkinColorPreview->palette();
    // Setting the three groups keeps the preview the same when the window loses focus or the label
    // is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::Window, QBrush(color));
    ui->labelSkinColorPreview->setPalette(palette);
}

void KcPlayerSettingsDialog::on_checkBoxSkinCustomColor_toggled(bool checked)
{
    ui->widgetSkinColorSelection->setVisible(checked);
    ui->labelSkinColorPreview->setVisible(checked);
}

void KcPlayerSettingsDialog::onLanguageSelectionChanged(const QModelIndex &current, const QModelIndex &)
{
    ui->pushButtonSwitchLanguage->setEnabled(current.isValid() &&
                                             !current.data(KcLanguageModel::SelectedRole).toBool());
}

// Selects the language in the manager and then writes its code to the settings. The row is used as
// the manager's index directly, so the list must show the languages in the manager's order, with
// no sorting or filtering in between.
void KcPlayerSettingsDialog::on_listViewLanguage_doubleClicked(const QModelIndex &index)
{
    KcLanguageManager *languages = KcLanguageManager::instance();
    // Must come before the write below, which asks the manager for the code of the language now
    // selected.
    languages->select(index.row());
    // Unlike with engines and skins, applying does not stop the selection here; it only keeps the
    // settings from being written during another change.
    if (!applying) {
        applying = true;
        KcPlayerSettings::instance()->setLanguageCode(languages->selectedLanguageCode());
        applying = false;
    }
    // Disables the switch button once the row counts as the selected language.
    onLanguageSelectionChanged(index, index);
}

void KcPlayerSettingsDialog::on_pushButtonSwitchLanguage_clicked()
{
    const QModelIndexList rows = ui->listViewLanguage->selectionModel()->selectedRows(0);
    if (!rows.isEmpty())
        on_listViewLanguage_doubleClicked(rows.first());
}
