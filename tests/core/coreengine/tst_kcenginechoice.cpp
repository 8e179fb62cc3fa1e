// Which loaded sound engine the sound settings make active.
#include "core/kccoreengine.h"
#include "core/kcplayersettings.h"
#include "host/kcenginepluginloader.h"
#include "host/kcpluginmanager.h"
#include "library/audio/kcaudiolibrary.h"
#include "sdk/kasoundengineplugin.h"
#include "sdk/keplugintype.h"
#include "tests/fixtures/fakesoundengine.h"
#include "tests/fixtures/kcbuildtree.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Runs the real plug-in manager, settings and audio library singletons with one fake engine
// loaded, and checks which engine ends up active and which tag reader the library holds.
// initTestCase loads the plug-in and then initialises the core, and the other functions rely on
// both. These share the singletons and run in declaration order, so each sets the stored engine it
// needs.
class TestKcEngineChoice : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("plugins")));
        QVERIFY(QFile::link(kctree::testPlugins("/fake_soundengine.so"),
                            dir.filePath(QStringLiteral("plugins/fake_soundengine.so"))));
        // The working directory changes before the plug-ins load, and its "plugins" folder holds
        // nothing but the link made above, so the id list below has exactly one entry.
        QDir::setCurrent(dir.path());
        KcPluginManager *plugins = KcPluginManager::instance();
        plugins->registerLoader(PluginTypeSoundEngine, new KcEnginePluginLoader);
        plugins->loadPlugins(PluginTypeSoundEngine);
        QCOMPARE(plugins->pluginIds(PluginTypeSoundEngine, true), QList<QUuid>({FakeSoundEngine::Id}));
        KcCoreEngine::instance()->init();
    }

    void storedEngine_data()
    {
        QTest::addColumn<QUuid>("stored");
        QTest::newRow("none stored") << QUuid();
        QTest::newRow("the loaded one") << FakeSoundEngine::Id;
        // The stored engine's plug-in was removed or replaced.
        QTest::newRow("not loaded") << QUuid::createUuid();
    }

    void storedEngine()
    {
        QFETCH(QUuid, stored);
        KcPluginManager *plugins = KcPluginManager::instance();
        // Clearing the active engine first proves that the settings call below activates one,
        // rather than finding the engine left by the previous row.
        plugins->setSoundEngine(nullptr);
        QVERIFY(!plugins->soundEngine());
        KcPlayerSettings::instance()->setSoundEngine(stored);
        QVERIFY(plugins->soundEngine());
        QCOMPARE(plugins->soundEngine()->uuid(), FakeSoundEngine::Id);
        // The stored id stays as given even when another engine runs: a random id is read back
        // unchanged while the fake engine is active.
        QCOMPARE(KcPlayerSettings::instance()->soundEngine(), stored);
        QCOMPARE(library::audio::KcAudioLibrary::instance()->tagReader(),
                 plugins->soundEngine()->tagReader());
    }

    // Last: an engine unloaded leaves the library no tag reader inside it.
    void unloadedEngineTakesItsTagReader()
    {
        KcPluginManager *plugins = KcPluginManager::instance();
        KcPlayerSettings::instance()->setSoundEngine(FakeSoundEngine::Id);
        // The reader has to be there before the unload, or the last check would pass without
        // anything having been cleared.
        QVERIFY(library::audio::KcAudioLibrary::instance()->tagReader());
        QVERIFY(plugins->unloadPlugin(FakeSoundEngine::Id));
        QVERIFY(!plugins->soundEngine());
        QVERIFY(!library::audio::KcAudioLibrary::instance()->tagReader());
    }
};

QTEST_MAIN(TestKcEngineChoice)
#include "tst_kcenginechoice.moc"
