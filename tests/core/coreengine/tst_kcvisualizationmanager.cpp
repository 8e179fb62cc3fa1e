// The visualization manager drives engines only while the sound engine
// plays and forgets them across a plug-in batch.
#include "core/kcvisualizationmanager.h"
#include "host/kcpluginmanager.h"
#include "tests/fixtures/fakesoundengine.h"

#include <QTest>

class TestKcVisualizationManager : public QObject
{
    Q_OBJECT

    FakeSoundEngine *engine = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        engine = new FakeSoundEngine;
        QVERIFY(KcPluginManager::instance()->setSoundEngine(engine));
        KcVisualizationManager::instance()->init();
    }

    void pauseStopsTheDriveAtTheNextTick()
    {
        KcVisualizationManager *manager = KcVisualizationManager::instance();
        QVERIFY(engine->open(QStringLiteral("/a.mp3")));
        QVERIFY(engine->play());
        manager->setEnabled(true);
        QTest::qWait(80);
        QVERIFY(manager->isEnabled());
        engine->pause();
        QTRY_VERIFY(!manager->isEnabled());
    }

    void pluginBatchStopsTheDrive()
    {
        KcVisualizationManager *manager = KcVisualizationManager::instance();
        engine->play();
        manager->setEnabled(true);
        Q_EMIT KcPluginManager::instance()->aboutToBeChanged();
        QVERIFY(!manager->isEnabled());
        Q_EMIT KcPluginManager::instance()->changed();
        QVERIFY(!manager->isEnabled());
    }
};

QTEST_MAIN(TestKcVisualizationManager)
#include "tst_kcvisualizationmanager.moc"
