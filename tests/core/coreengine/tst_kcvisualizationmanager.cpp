// The visualization manager drives engines only while the sound engine
// plays, forgets them across a plug-in batch, and runs no timer when no
// engine is loaded.
#include "core/kcvisualizationmanager.h"
#include "host/kcpluginmanager.h"
#include "host/kcvisualizationenginepluginloader.h"
#include "sdk/keplugintype.h"
#include "tests/fixtures/fakesoundengine.h"
#include "tests/fixtures/kcbuildtree.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Qt Test calls initTestCase first, and what it builds is shared by both tests: one fake
// visualization, a fake sound engine and the two manager singletons. Each test starts playback and
// switches the drive on itself. Results are watched from outside, through the plug-in's "renders"
// property and the manager's child timer.
class TestKcVisualizationManager : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    FakeSoundEngine *engine = nullptr;
    QObject *visualization = nullptr;

    // An absent property would read as 0, because toInt() on an invalid QVariant gives 0.
    int renders() const { return visualization->property("renders").toInt(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("plugins")));
        QVERIFY(QFile::link(kctree::testPlugins("/fake_visualizationengine.so"),
                            dir.filePath(QStringLiteral("plugins/fake_visualizationengine.so"))));
        // loadPlugins() below is given no path; this makes the linked folder reachable as the
        // relative path "plugins".
        QDir::setCurrent(dir.path());
        KcPluginManager *plugins = KcPluginManager::instance();
        plugins->registerLoader(PluginTypeVisualizationEngine, new KcVisualizationEnginePluginLoader);
        plugins->loadPlugins(PluginTypeVisualizationEngine);
        const QList<QUuid> ids = plugins->pluginIds(PluginTypeVisualizationEngine, true);
        QCOMPARE(ids.size(), 1);
        // The cast gives null if the plug-in is not also a QObject, and renders() needs one to
        // read the property.
        visualization = dynamic_cast<QObject *>(plugins->plugin(ids.first()));
        QVERIFY(visualization);
        engine = new FakeSoundEngine;
        QVERIFY(plugins->setSoundEngine(engine));
        KcVisualizationManager::instance()->init();
    }

    void pauseStopsTheDriveAtTheNextTick()
    {
        KcVisualizationManager *manager = KcVisualizationManager::instance();
        QVERIFY(engine->open(QStringLiteral("/a.mp3")));
        QVERIFY(engine->play());
        manager->setEnabled(true);
        QTRY_VERIFY(renders() > 0);
        QVERIFY(manager->isEnabled());
        engine->pause();
        // The switch-off comes after pause() returns, so the event loop has to run until it
        // happens.
        QTRY_VERIFY(!manager->isEnabled());
        // Counted only once the drive is off; qWait keeps delivering timer events, so a tick still
        // rendering would raise the number.
        const int rendered = renders();
        QTest::qWait(100);
        QCOMPARE(renders(), rendered);
    }

    // A batch empties the list and switches the drive off. Switched on
    // without an engine, the drive runs no timer; it starts once the list
    // holds one again.
    void pluginBatchStopsTheDrive()
    {
        KcVisualizationManager *manager = KcVisualizationManager::instance();
        KcPluginManager *plugins = KcPluginManager::instance();
        auto *timer = manager->findChild<QTimer *>(QStringLiteral("renderTimer"));
        QVERIFY(timer);
        engine->play();
        manager->setEnabled(true);
        QVERIFY(timer->isActive());
        // Only the signal is emitted, and the state is checked without returning to the event
        // loop, so the manager must react within the emit.
        Q_EMIT plugins->aboutToBeChanged();
        QVERIFY(!manager->isEnabled());
        QVERIFY(!timer->isActive());
        manager->setEnabled(true);
        QVERIFY(manager->isEnabled());
        QVERIFY(!timer->isActive());
        Q_EMIT plugins->changed();
        QVERIFY(timer->isActive());
        manager->setEnabled(false);
        QVERIFY(!timer->isActive());
    }
};

QTEST_MAIN(TestKcVisualizationManager)
#include "tst_kcvisualizationmanager.moc"
