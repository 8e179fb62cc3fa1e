/*
 * Sets the playback buffer, the update period and the pause option on the Bass engine page, then
 * checks that they come back on the same page after OK or Apply, in a second dialog, and after the
 * engine plug-in has been unloaded and loaded again. enginePage() finds the page and shown() reads
 * its widgets into one record for QCOMPARE. The settings and the plug-in manager are singletons,
 * so the second data row starts from what the first one left behind.
 */
#include <QCheckBox>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "core/kccoreengine.h"
#include "core/kcplayersettings.h"
#include "dialogs/kcplayersettingsdialog.h"
#include "host/kcpluginmanager.h"
#include "sdk/kasoundengineplugin.h"
#include "sdk/keplugintype.h"
#include "tests/fixtures/realsoundengine.h"

namespace
{
struct EngineValues {
    int buffer;
    int period;
    bool pauseNoPlay;
};

// The page shown for the tree item "Bass engine" under "Sound Engines".
QWidget *enginePage(KcPlayerSettingsDialog &dialog)
{
    auto *tree = dialog.findChild<QTreeWidget *>(QStringLiteral("treeWidgetAdvanced"));
    const QList<QTreeWidgetItem *> items =
        tree->findItems(QStringLiteral("Bass engine"), Qt::MatchFixedString | Qt::MatchRecursive, 0);
    // The match ignores case and searches all levels of the tree. No match or several give null,
    // which the callers turn into a failure with QVERIFY.
    if (items.size() != 1)
        return nullptr;
    // Making the item current is what brings its page up, so the stacked widget is asked only
    // afterwards.
    tree->setCurrentItem(items.first());
    return dialog.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"))->currentWidget();
}

EngineValues shown(QWidget *page)
{
    return {page->findChild<QSpinBox *>(QStringLiteral("spinBoxPlaybackBuffer"))->value(),
            page->findChild<QSpinBox *>(QStringLiteral("spinBoxUpdateTimeout"))->value(),
            page->findChild<QCheckBox *>(QStringLiteral("checkBoxPauseNoPlay"))->isChecked()};
}

bool operator==(const EngineValues &a, const EngineValues &b)
{
    return a.buffer == b.buffer && a.period == b.period && a.pauseNoPlay == b.pauseNoPlay;
}

// QCOMPARE calls this for its failure message and frees the result with delete[], which suits the
// buffer from QTest::toString(). The values 700, 250 and false read "700 ms, 250 ms, clear".
char *toString(const EngineValues &values)
{
    return QTest::toString(QStringLiteral("%1 ms, %2 ms, %3")
                               .arg(values.buffer)
                               .arg(values.period)
                               .arg(values.pauseNoPlay ? "ticked" : "clear"));
}
} // namespace

class TestKcEngineSettingsPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void valuesSurviveApplyAndRestart_data();
    void valuesSurviveApplyAndRestart();

private:
    QTemporaryDir dir;
};

void TestKcEngineSettingsPage::initTestCase()
{
    QVERIFY(loadRealSoundEngine(dir));
}

void TestKcEngineSettingsPage::cleanupTestCase()
{
    // The manager outlives this object, so the engine is let go here, while the application still
    // exists.
    KcPluginManager::instance()->setSoundEngine(nullptr);
}

void TestKcEngineSettingsPage::valuesSurviveApplyAndRestart_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("buffer");
    QTest::addColumn<int>("period");
    QTest::addColumn<bool>("pauseNoPlay");
    // The rows differ in all three values, so the second cannot pass on values left by the first.
    // The button column holds the name of the slot to invoke.
    QTest::newRow("OK") << "on_pushButtonOk_clicked" << 700 << 250 << false;
    QTest::newRow("Apply") << "on_pushButtonApply_clicked" << 900 << 300 << true;
}

void TestKcEngineSettingsPage::valuesSurviveApplyAndRestart()
{
    QFETCH(QString, button);
    QFETCH(int, buffer);
    QFETCH(int, period);
    QFETCH(bool, pauseNoPlay);
    const EngineValues set{buffer, period, pauseNoPlay};
    {
        KcPlayerSettingsDialog dialog;
        QWidget *page = enginePage(dialog);
        QVERIFY(page);
        page->findChild<QSpinBox *>(QStringLiteral("spinBoxPlaybackBuffer"))->setValue(buffer);
        page->findChild<QSpinBox *>(QStringLiteral("spinBoxUpdateTimeout"))->setValue(period);
        page->findChild<QCheckBox *>(QStringLiteral("checkBoxPauseNoPlay"))->setChecked(pauseNoPlay);
        // The slot is looked up by name at run time; a name that does not exist makes
        // invokeMethod() return false.
        QVERIFY(QMetaObject::invokeMethod(&dialog, button.toLatin1().constData()));
        QCoreApplication::processEvents();
        QCOMPARE(shown(page), set);
    }
    {
        // The first dialog is destroyed by now, so these values cannot come from its widgets.
        KcPlayerSettingsDialog reopened;
        QWidget *page = enginePage(reopened);
        QVERIFY(page);
        QCOMPARE(shown(page), set);
    }

    // A restart: the stored settings file is read again, and a new engine
    // instance takes its part of it.
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    QVERIFY(settings->saveAll());
    // A separate settings object supplies the bytes, not the singleton, which would still hold the
    // values in memory. It has to come after saveAll().
    const QByteArray stored = KcPlayerSettings().pluginsData();
    KcPluginManager *plugins = KcPluginManager::instance();
    // Read while the engine is still set: both the unload and the reactivation below need the id.
    const QUuid id = plugins->soundEngine()->uuid();
    plugins->setSoundEngine(nullptr);
    QVERIFY(plugins->unloadPlugin(id));
    // Restored before loading, so that the stored data is in place when the new instance appears.
    QVERIFY(plugins->restoreSettings(stored));
    plugins->loadPlugins(PluginTypeSoundEngine);
    QVERIFY(plugins->setActiveSoundEngine(id));
    KcPlayerSettingsDialog restarted;
    QWidget *page = enginePage(restarted);
    QVERIFY(page);
    QCOMPARE(shown(page), set);
}

QTEST_MAIN(TestKcEngineSettingsPage)
#include "tst_kcenginesettingspage.moc"
