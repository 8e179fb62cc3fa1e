#ifndef KCPLAYERSETTINGSDIALOG_H
#define KCPLAYERSETTINGSDIALOG_H

#include "dialogs/kcsettingsdialog.h"
#include "gui/kchotkeymanager.h"

#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QUuid>

class KaSoundEnginePlugin;
class KcButtonGroup;
class KcHotkeyModel;
class KcLanguageModel;
class KcPluginModel;
class KcPluginProxyModel;
class KcSkinModel;
class QTreeWidgetItem;

namespace Ui
{
class KcPlayerSettingsDialog;
}

// The player's preferences window: a tree of pages on the left, the chosen
// page on the right under a header with its title, and "About", "OK",
// "Apply" and "Close" below. Every control is loaded from the settings store
// when the dialog is built and whenever the store announces a change made
// elsewhere; "Apply" writes all of them in one batch, announced once. The
// engine, skin and language lists and the plug-in list act at once.
//
// Built for one exec() and destroyed after it. Undecorated: it is moved by
// dragging its body. GUI thread only.
class KcPlayerSettingsDialog : public KcSettingsDialog
{
    Q_OBJECT
public:
    explicit KcPlayerSettingsDialog(QWidget *parent = nullptr);
    // Deletes the kept plug-in settings widgets before their plug-ins can
    // be unloaded.
    ~KcPlayerSettingsDialog() override;

    // Makes a page current: 1 "General Settings", 2 "Plug-ins", 3 "Skins",
    // 4 "Hotkeys", 5 "Localization"; other values do nothing.
    void setCurrentPage(int page);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void applySettings(int parts) override;

private Q_SLOTS:
    void onFileGroupStateChanged(int groupId, Qt::CheckState state);
    void on_pushButtonCheckUpdatesNow_clicked();
    void onInternetConnectionButtonGroupClicked(int id);
    void on_checkBoxInternetProxyAuthRequied_toggled(bool checked);
    void on_treeWidgetAdvanced_itemSelectionChanged();
    void onStartupVolumeButtonGroupButtonClicked(int id);
    void on_horizontalSliderSetVolume_valueChanged(int value);
    void on_widgetSkinColorSelection_colorChanged(const QColor &color);
    void on_comboBoxPluginGroup_currentIndexChanged(int index);
    void onPluginSelectionChanged(const QModelIndex &current, const QModelIndex &previous);
    void onPluginDoubleClicked(const QModelIndex &index);
    void onEngineSelectionChanged(const QModelIndex &current, const QModelIndex &previous);
    void onEngineDoubleClicked(const QModelIndex &index);
    void onSkinSelectionChanged(const QModelIndex &current, const QModelIndex &previous);
    void onSkinDoubleClicked(const QModelIndex &index);
    void onLanguageSelectionChanged(const QModelIndex &current, const QModelIndex &previous);
    void on_listViewLanguage_doubleClicked(const QModelIndex &index);
    void on_pushButtonHotkeysDefaults_clicked();
    void on_pushButtonOk_clicked();
    void on_pushButtonApply_clicked();
    void on_pushButtonClose_clicked();
    void on_checkBoxSkinCustomColor_toggled(bool checked);
    void onPluginLoaded(QUuid id);
    void onPluginUnloaded(QUuid id);
    void onChangeValueSliderSensability(int value);
    void onChangeValueSliderSecondLineTransparency(int value);
    void on_toolButtonPlaylistFirstLineTemplate_clicked();
    void on_toolButtonPlaylistSecondLineTemplate_clicked();
    void on_pushButtonSwitchLanguage_clicked();
    void on_pushButtonSwitchSkin_clicked();
    void on_pushButtonSwitchEngine_clicked();
    void on_pushButtonPluginSwitchState_clicked();
    void on_pushButtonSettingsEngine_clicked();
    void on_pushButtonPluginSettings_clicked();
    void on_toolButtonCreeplineStandardTemplate_clicked();
    void on_toolButtonCreeplineStreamTemplate_clicked();

private:
    void init();
    void initFileTypes();
    void initButtonGroups();
    void initPluginPages();
    void initLists();
    // The line under the hot-key list: why the last key typed in a global
    // cell was refused, and the global keys of the stored settings that are
    // not used; hidden when there is nothing to tell.
    void showRefusedHotkeys();
    void fillOutputDevices();
    // The plug-ins' own texts and the device names in the current language.
    void retranslatePluginTexts();
    // The page tree as wide as its widest item, 200 pixels at least.
    void fitPageTree();
    void fillCombos();
    void makeKeptWidgets();
    void addEngineSettingsPages();
    void boldGroupTitles();
    void editTemplate(class QLineEdit *line);
    void writeSettings();
    void showPlugin(const QModelIndex &index, class QLabel *icon, class QLabel *name, class QLabel *version,
                    class QLabel *description, const QString &descriptionText);
    QTreeWidgetItem *treeItem(const char *text) const;

    Ui::KcPlayerSettingsDialog *ui;
    KcButtonGroup *fileGroups = nullptr;
    KcButtonGroup *startupModeGroup;
    KcButtonGroup *startupBehaviorGroup;
    KcButtonGroup *startupVolumeGroup;
    KcButtonGroup *minimizeActionGroup;
    KcButtonGroup *closeActionGroup;
    KcButtonGroup *traySingleClickGroup;
    KcButtonGroup *trayDoubleClickGroup;
    KcButtonGroup *trackAdditionGroup;
    KcButtonGroup *trackOpenGroup;
    KcButtonGroup *internetConnectionGroup;
    // Not owned; the plug-in manager's active engine when the dialog was
    // built, or the one switched to since.
    KaSoundEnginePlugin *engineShown = nullptr;
    KcLanguageModel *languageModel;
    KcPluginModel *pluginModel;
    KcPluginProxyModel *pluginProxyModel;
    KcPluginProxyModel *engineProxyModel;
    KcHotkeyModel *hotkeyModel;
    QKeySequence refusedKey;
    QList<KcHotkeyManager::RefusedKey> refusedStoredKeys;
    KcSkinModel *skinModel;
    // Owned; parentless except while shown, but a sound engine's, which is
    // its page in the stack.
    QMap<QUuid, QWidget *> keptWidgets;
    QPoint dragOffset;
};

#endif // KCPLAYERSETTINGSDIALOG_H
