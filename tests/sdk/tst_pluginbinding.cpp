// Plug-in libraries bind to the shared interfaces across dlopen: the root
// object of a real .so casts to its kind's interface with dynamic_cast, and
// to no other kind; a shared object that is no plug-in is refused.
#include "sdk/encoding/kiencodingdetectorplugin.h"
#include "sdk/kasoundengineplugin.h"
#include "sdk/kiaddonplugin.h"
#include "sdk/library/audio/kiaudiotrackproviderplugin.h"
#include "tests/fixtures/kcbuildtree.h"

#include <QFile>
#include <QLibrary>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
QString pluginPath(const char *name)
{
    return kctree::testPlugins("/%1.so").arg(QLatin1String(name));
}

// The kinds a root object casts to, as KePluginType bits.
int castKinds(QObject *root)
{
    int kinds = 0;
    if (dynamic_cast<KiAddonPlugin *>(root))
        kinds |= PluginTypeAddon;
    if (dynamic_cast<KaSoundEnginePlugin *>(root))
        kinds |= PluginTypeSoundEngine;
    if (dynamic_cast<sdk::library::audio::KiAudioTrackProviderPlugin *>(root))
        kinds |= PluginTypeTrackProvider;
    if (dynamic_cast<sdk::encoding::KiEncodingDetectorPlugin *>(root))
        kinds |= PluginTypeEncodingDetector;
    return kinds;
}
} // namespace

class TestPluginBinding : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void castsToItsKindOnly_data();
    void castsToItsKindOnly();
    void engineConnectorIsTheSharedOne();
    void detectorAnswersThroughTheInterface();
    void addonLogsInitAndRelease();
    void plainLibraryIsNoPlugin();
};

void TestPluginBinding::castsToItsKindOnly_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("iid");
    QTest::newRow("sound engine") << pluginPath("fake_soundengine") << int(PluginTypeSoundEngine)
                                  << QStringLiteral("Kestrella.Plugins.KaSoundEnginePlugin/1.0");
    QTest::newRow("detector") << pluginPath("fake_detector") << int(PluginTypeEncodingDetector)
                              << QStringLiteral(KiEncodingDetectorPlugin_iid);
    QTest::newRow("track provider") << pluginPath("fake_trackprovider") << int(PluginTypeTrackProvider)
                                    << QStringLiteral(KiAudioTrackProviderPlugin_iid);
    QTest::newRow("add-on") << pluginPath("fake_addon") << int(PluginTypeAddon)
                            << QStringLiteral("org.kestrella.tests.FakeAddonPlugin/1.0");
}

void TestPluginBinding::castsToItsKindOnly()
{
    QFETCH(QString, file);
    QFETCH(int, kind);
    QFETCH(QString, iid);

    QPluginLoader loader(file);
    QCOMPARE(loader.metaData().value(QStringLiteral("IID")).toString(), iid);
    QObject *root = loader.instance();
    QVERIFY2(root, qPrintable(loader.errorString()));
    QCOMPARE(castKinds(root), kind);

    auto *plugin = dynamic_cast<KiPlugin *>(root);
    QVERIFY(plugin);
    QCOMPARE(plugin->type(), kind);
    QVERIFY(!plugin->uuid().isNull());
    QVERIFY(!plugin->name().isEmpty());
    // The interface sub-object does not start at the root object's address.
    QVERIFY(static_cast<void *>(plugin) != static_cast<void *>(root));
    QVERIFY(loader.unload());
}

void TestPluginBinding::engineConnectorIsTheSharedOne()
{
    QPluginLoader loader(pluginPath("fake_soundengine"));
    auto *engine = dynamic_cast<KaSoundEnginePlugin *>(loader.instance());
    QVERIFY(engine);
    QVERIFY(qobject_cast<KaSoundEnginePlugin *>(loader.instance()) == engine);
    QVERIFY(dynamic_cast<KiCustomizablePlugin *>(engine));
    // One meta-object for player and plug-in: the sdk library's.
    QCOMPARE(engine->connector.metaObject(), &KcSoundEngineConnector::staticMetaObject);

    QSignalSpy states(&engine->connector, SIGNAL(stateChanged(int)));
    QVERIFY(!engine->stop());
    QCOMPARE(states.size(), 1);
    QCOMPARE(states.at(0).at(0).toInt(), int(StateStopped));
    QCOMPARE(engine->state(), int(StateStopped));
    QVERIFY(loader.unload());
}

void TestPluginBinding::detectorAnswersThroughTheInterface()
{
    QPluginLoader loader(pluginPath("fake_detector"));
    auto *detector = dynamic_cast<sdk::encoding::KiEncodingDetectorPlugin *>(loader.instance());
    QVERIFY(detector);
    const QByteArray text("\xf0\xd2\xc9\xd7\xc5\xd4");
    const QMap<QByteArray, int> expected{{QByteArrayLiteral("KOI8-R"), 100}};
    QCOMPARE(detector->detect(text.constData(), int(text.size())), expected);
    QCOMPARE(detector->detect(text.constData(), int(text.size())), expected); // stateless
    QVERIFY(loader.unload());
}

void TestPluginBinding::addonLogsInitAndRelease()
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("addon.log"));
    qputenv("KC_FAKE_ADDON_LOG", QFile::encodeName(log));

    QPluginLoader loader(pluginPath("fake_addon"));
    auto *addon = dynamic_cast<KiAddonPlugin *>(loader.instance());
    QVERIFY(addon);
    addon->init(nullptr);
    addon->release();
    QVERIFY(loader.unload());
    qunsetenv("KC_FAKE_ADDON_LOG");

    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("init null\nrelease\n"));
}

void TestPluginBinding::plainLibraryIsNoPlugin()
{
    const QString file = pluginPath("fake_plain");
    QLibrary library(file);
    QVERIFY2(library.load(), qPrintable(library.errorString()));
    library.unload();

    QPluginLoader loader(file);
    QVERIFY(!loader.load());
    QVERIFY(!loader.instance());
}

QTEST_MAIN(TestPluginBinding)
#include "tst_pluginbinding.moc"
