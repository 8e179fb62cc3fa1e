/*
 * Checks the plug-in loaders one at a time, without a manager, against real shared objects in a
 * temporary plugins folder. The folder is made once and becomes the current directory, so the
 * tests can name files relative to it. Data-driven tests pair files with loaders of several kinds
 * and expect a load only where the two match; broken and missing files must leave a loader empty.
 * The remaining tests follow one loader through reloading, switching files and destruction, using
 * state kept in the plug-in object or lines in the add-on's log as evidence.
 */
#include "host/kcaddonpluginloader.h"
#include "host/kcaudiotrackproviderpluginloader.h"
#include "host/kcencodingdetectorpluginloader.h"
#include "host/kcenginepluginloader.h"
#include "host/kcvisualizationenginepluginloader.h"
#include "sdk/kasoundengineplugin.h"
#include "sdk/kiaddonplugin.h"
#include "tests/host/pluginmanager/testpluginfolder.h"

#include <QFileInfo>
#include <QTest>

#include <memory>

namespace
{

// A kind without a case of its own gets the detector loader. The type() comparison in
// eachKindLoadsOnlyItsOwn exposes a wrong number that lands there.
std::unique_ptr<KiPluginLoader> loaderOfKind(int kind)
{
    switch (kind) {
    case PluginTypeAddon:
        return std::make_unique<KcAddonPluginLoader>();
    case PluginTypeVisualizationEngine:
        return std::make_unique<KcVisualizationEnginePluginLoader>();
    case PluginTypeSoundEngine:
        return std::make_unique<KcEnginePluginLoader>();
    case PluginTypeTrackProvider:
        return std::make_unique<library::audio::KcAudioTrackProviderPluginLoader>();
    default:
        return std::make_unique<encoding::KcEncodingDetectorPluginLoader>();
    }
}

} // namespace

class TestKcPluginLoaders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void eachKindLoadsOnlyItsOwn_data();
    void eachKindLoadsOnlyItsOwn();
    void brokenFilesNeverLoad_data();
    void brokenFilesNeverLoad();
    void sameCanonicalNameDoesNotReload();
    void addonGetsInitAndRelease();
    void emptyAndMissing();

private:
    // Lives as long as the test object, because the current directory and the add-on log are
    // inside it.
    QTemporaryDir dir;
};

void TestKcPluginLoaders::initTestCase()
{
    QVERIFY(testplugins::preparePluginFolder(dir));
    // Set before any test loads the add-on, whose log lines the later comparisons read from this
    // path.
    qputenv("KC_FAKE_ADDON_LOG", dir.filePath("addon.log").toLocal8Bit());
}

void TestKcPluginLoaders::eachKindLoadsOnlyItsOwn_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("kind");
    QTest::newRow("engine") << "fake_soundengine.so" << int(PluginTypeSoundEngine);
    QTest::newRow("detector") << "fake_detector.so" << int(PluginTypeEncodingDetector);
    QTest::newRow("provider") << "fake_trackprovider.so" << int(PluginTypeTrackProvider);
    QTest::newRow("add-on") << "fake_addon.so" << int(PluginTypeAddon);
}

void TestKcPluginLoaders::eachKindLoadsOnlyItsOwn()
{
    QFETCH(QString, file);
    QFETCH(int, kind);
    // Resolved to canonical form because fileName() is compared with this exact string after a
    // successful load.
    const QString path = QFileInfo("plugins/" + file).canonicalFilePath();
    // Five loaders try each file and one may succeed: for fake_addon.so only the add-on loader
    // does, the other four must return false and hold no instance.
    for (const int other : {1, 2, 8, 32, 64}) {
        auto loader = loaderOfKind(other);
        QCOMPARE(loader->type(), other);
        QCOMPARE(loader->nameFilters(), QStringList{"*.so"});
        const bool loaded = loader->loadFile(path);
        QCOMPARE(loaded, other == kind);
        QCOMPARE(loader->isLoaded(), loaded);
        if (loaded) {
            QCOMPARE(loader->instance()->type(), kind);
            QCOMPARE(loader->fileName(), path);
            QVERIFY(loader->unload());
            QVERIFY(!loader->isLoaded());
        } else {
            QVERIFY(!loader->instance());
        }
    }
}

void TestKcPluginLoaders::brokenFilesNeverLoad_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("plain library") << "fake_plain.so";
    QTest::newRow("empty file") << "empty.so";
    QTest::newRow("text file") << "x.so";
    QTest::newRow("truncated plug-in") << "truncated.so";
}

void TestKcPluginLoaders::brokenFilesNeverLoad()
{
    QFETCH(QString, file);
    for (const int kind : {1, 2, 8, 32, 64}) {
        auto loader = loaderOfKind(kind);
        QVERIFY(!loader->loadFile("plugins/" + file));
        QVERIFY(!loader->instance());
        // Unloading succeeds even when nothing was loaded.
        QVERIFY(loader->unload());
    }
}

void TestKcPluginLoaders::sameCanonicalNameDoesNotReload()
{
    KcEnginePluginLoader loader;
    const QString path = QFileInfo("plugins/fake_soundengine.so").canonicalFilePath();
    QVERIFY(loader.loadFile(path));
    auto *engine = dynamic_cast<KaSoundEnginePlugin *>(loader.instance());
    QVERIFY(engine);
    // The text lives in the plug-in object, so it shows later whether that object is still the
    // same one.
    engine->setTransferState({"kept", "", 2, 0, 0.5f});

    QVERIFY(loader.loadFile(loader.fileName()));
    // Reads through the old pointer, which is valid only because loading the same name again kept
    // the object.
    QCOMPARE(engine->transferState().text1, QStringLiteral("kept"));

    // Another spelling of the same file gives the plug-in up and loads anew.
    QVERIFY(loader.loadFile("plugins/./fake_soundengine.so"));
    // The earlier pointer must not be used after a reload, so it is fetched again.
    engine = dynamic_cast<KaSoundEnginePlugin *>(loader.instance());
    QVERIFY(engine);
    QCOMPARE(engine->transferState().text1, QString());
}

void TestKcPluginLoaders::addonGetsInitAndRelease()
{
    const QString log = dir.filePath("addon.log");
    // eachKindLoadsOnlyItsOwn has already loaded the add-on, and the comparisons below need the
    // exact content of the log.
    QFile::remove(log);
    {
        KcAddonPluginLoader loader;
        QVERIFY(loader.loadFile("plugins/fake_addon.so"));
        QCOMPARE(testplugins::readLog(log), QByteArray("init null\n"));
        // Switching files gives the held add-on up first.
        QVERIFY(!loader.loadFile("plugins/fake_detector.so"));
        // The release is logged although the new load fails, so a refused file still costs the
        // loader its previous plug-in.
        QCOMPARE(testplugins::readLog(log), QByteArray("init null\nrelease\n"));
    }
    QFile::remove(log);
    {
        // Declared before the loaders, since the callback writes to it by reference.
        QObject *facadeParent = nullptr;
        KcAddonPluginLoader loader([&](QObject *root) {
            facadeParent = root;
            return nullptr;
        });
        // Loading through the created loader shows that create() passes the callback on.
        auto copy = std::unique_ptr<KiPluginLoader>(loader.create());
        QVERIFY(copy->loadFile("plugins/fake_addon.so"));
        QVERIFY(facadeParent);
        QVERIFY(dynamic_cast<KiAddonPlugin *>(facadeParent));
    }
    // Nothing called unload() in the block above; the release comes from destroying the loader.
    QCOMPARE(testplugins::readLog(log), QByteArray("init null\nrelease\n"));
}

void TestKcPluginLoaders::emptyAndMissing()
{
    for (const int kind : {1, 2, 8, 32, 64}) {
        auto loader = loaderOfKind(kind);
        QVERIFY(loader->unload());
        // No file name has been set yet, so there is nothing to load.
        QVERIFY(!loader->load());
        QVERIFY(!loader->loadFile(dir.filePath("plugins/missing.so")));
    }
    KcVisualizationEnginePluginLoader visualization;
    QVERIFY(!visualization.loadFile(dir.filePath("plugins/missing.so")));
    QVERIFY(visualization.unload());
}

QTEST_MAIN(TestKcPluginLoaders)
#include "tst_kcpluginloaders.moc"
