/*
 * Drives the plug-ins page of the settings dialog with two fake plug-ins: an add-on that has
 * settings and a track provider that has none. It covers the group filter, disabling and enabling,
 * the way an edit in the settings widget reaches the plug-in, and the lifetime of that widget. The
 * plug-ins are loaded once and shared by the tests through the manager, so a test that unloads one
 * has to load it again.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "dialogs/kcplayersettingsdialog.h"
#include "host/kcaddonpluginloader.h"
#include "host/kcaudiotrackproviderpluginloader.h"
#include "host/kcpluginmanager.h"
#include "sdk/keplugintype.h"
#include "sdk/kicustomizableplugin.h"
#include "tests/fixtures/kcbuildtree.h"

namespace
{
// The add-on's kept settings widget, if there is one: parentless while it
// is not shown.
QPointer<QWidget> keptWidget()
{
    // Only windows without a parent are sure to be listed here, so the widget is looked for while
    // its settings are not open.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("fakeAddonSettings"))
            return widget;
    }
    return nullptr;
}
} // namespace

class TestKcSettingsPluginPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void groupFilters_data();
    void groupFilters();
    void doubleClickUnloadsAndLoads();
    void settingsWidgetReachesThePluginOnOk();
    void keptWidgetsDieWithTheDialog();

private:
    // The name is read from the model's first custom role. An unknown name gives an invalid index.
    static QModelIndex rowNamed(QListView *list, const QString &name)
    {
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (index.data(Qt::UserRole + 1).toString() == name)
                return index;
        }
        return {};
    }

    QTemporaryDir dir;
};

void TestKcSettingsPluginPages::initTestCase()
{
    // QFile::copy() does not create folders, so the target has to exist first.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("plugins")));
    for (const char *name : {"fake_addon.so", "fake_trackprovider.so"})
        QVERIFY(QFile::copy(kctree::testPlugins("/") + name, dir.filePath("plugins/") + name));
    // loadPlugins() is given types but no folder; the current directory is what leads it to the
    // copies.
    QVERIFY(QDir::setCurrent(dir.path()));
    KcPluginManager *plugins = KcPluginManager::instance();
    // Each loader is registered for its type before loadPlugins() runs, since loading depends on
    // it.
    plugins->registerLoader(PluginTypeAddon, new KcAddonPluginLoader);
    plugins->registerLoader(PluginTypeTrackProvider, new library::audio::KcAudioTrackProviderPluginLoader);
    plugins->loadPlugins(PluginTypeAddon | PluginTypeTrackProvider);
    QCOMPARE(plugins->allPlugins().size(), 2);
}

void TestKcSettingsPluginPages::groupFilters_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("treeItem");
    // The mask is every bit except the sound engine's, and must equal the data of a combo box
    // entry. The expected names are listed in sorted order, because the test sorts what it reads.
    QTest::newRow("all") << ~PluginTypeSoundEngine << QStringList({"Fake add-on", "Fake track provider"})
                         << "Plug-ins";
    QTest::newRow("add-ons") << int(PluginTypeAddon) << QStringList({"Fake add-on"}) << "Add-ons";
    QTest::newRow("providers") << int(PluginTypeTrackProvider) << QStringList({"Fake track provider"})
                               << "Track Providers";
    // No plug-in of this type is loaded, so the list must be empty while the tree still moves to
    // the group's item.
    QTest::newRow("visualizations") << int(PluginTypeVisualization) << QStringList() << "Visualizations";
}

void TestKcSettingsPluginPages::groupFilters()
{
    QFETCH(int, mask);
    QFETCH(QStringList, shown);
    QFETCH(QString, treeItem);
    KcPlayerSettingsDialog dialog;
    dialog.setCurrentPage(2);
    auto *group = dialog.findChild<QComboBox *>(QStringLiteral("comboBoxPluginGroup"));
    group->setCurrentIndex(group->findData(mask));
    auto *list = dialog.findChild<QListView *>(QStringLiteral("listViewPlugins"));
    QStringList names;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        names << list->model()->index(row, 0).data(Qt::UserRole + 1).toString();
    // Sorting keeps the order of the rows out of the check.
    names.sort();
    QCOMPARE(names, shown);
    QCOMPARE(dialog.findChild<QTreeWidget *>()->currentItem()->text(0), treeItem);
}

void TestKcSettingsPluginPages::doubleClickUnloadsAndLoads()
{
    KcPlayerSettingsDialog dialog;
    dialog.setCurrentPage(2);
    auto *list = dialog.findChild<QListView *>(QStringLiteral("listViewPlugins"));
    auto *state = dialog.findChild<QAbstractButton *>(QStringLiteral("pushButtonPluginSwitchState"));
    auto *settingsButton = dialog.findChild<QAbstractButton *>(QStringLiteral("pushButtonPluginSettings"));
    list->setCurrentIndex(rowNamed(list, QStringLiteral("Fake add-on")));
    QCOMPARE(state->text(), QStringLiteral("Disable"));
    QVERIFY(settingsButton->isEnabled());
    // A QPointer turns null when its widget is deleted, which is how the check after the unload
    // can tell.
    QPointer<QWidget> first = keptWidget();
    QVERIFY(first);

    // The signal is emitted directly, so the view needs neither to be shown nor to receive mouse
    // events.
    Q_EMIT list->doubleClicked(rowNamed(list, QStringLiteral("Fake add-on")));
    QCOMPARE(state->text(), QStringLiteral("Enable"));
    QVERIFY(!settingsButton->isEnabled());
    // The widget must not outlive the plug-in it was made for.
    QVERIFY(!first);
    QVERIFY(!KcPluginManager::instance()->isLoaded(QUuid("{9d2e4f60-7b13-4c85-a6e9-0b1f2c3d4e55}")));

    // The button takes the other way to switch the state, and leaves the add-on loaded for the
    // tests that follow.
    state->click();
    QCOMPARE(state->text(), QStringLiteral("Disable"));
    QVERIFY(settingsButton->isEnabled());
    QVERIFY(keptWidget());

    // A plug-in without settings: nothing to open.
    list->setCurrentIndex(rowNamed(list, QStringLiteral("Fake track provider")));
    QVERIFY(!settingsButton->isEnabled());
    QCOMPARE(state->text(), QStringLiteral("Disable"));
}

void TestKcSettingsPluginPages::settingsWidgetReachesThePluginOnOk()
{
    // The cast gives null both when the plug-in is not loaded and when it has no settings
    // interface.
    auto *addon = dynamic_cast<KiCustomizablePlugin *>(
        KcPluginManager::instance()->plugin(QUuid("{9d2e4f60-7b13-4c85-a6e9-0b1f2c3d4e55}")));
    QVERIFY(addon);
    {
        // Close comes before OK on purpose: once OK has handed over "edited", the check that the
        // plug-in does not hold it could no longer pass. The block also destroys this dialog, so
        // keptWidget() finds the next dialog's widget and not this one's.
        KcPlayerSettingsDialog dialog;
        keptWidget()->findChild<QLineEdit *>()->setText(QStringLiteral("edited"));
        QMetaObject::invokeMethod(&dialog, "on_pushButtonClose_clicked");
    }
    QVERIFY(addon->saveSettings() != "edited");
    KcPlayerSettingsDialog dialog;
    keptWidget()->findChild<QLineEdit *>()->setText(QStringLiteral("edited"));
    QMetaObject::invokeMethod(&dialog, "on_pushButtonOk_clicked");
    // Asked of the plug-in itself, so the edit must have arrived there and not just in the dialog.
    QCOMPARE(addon->saveSettings(), QByteArray("edited"));
}

void TestKcSettingsPluginPages::keptWidgetsDieWithTheDialog()
{
    // Declared outside the block so that it can still be asked after the dialog's destructor has
    // run.
    QPointer<QWidget> kept;
    {
        KcPlayerSettingsDialog dialog;
        kept = keptWidget();
        QVERIFY(kept);
    }
    QVERIFY(!kept);
}

QTEST_MAIN(TestKcSettingsPluginPages)
#include "tst_kcsettingspluginpages.moc"
