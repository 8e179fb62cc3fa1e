#include "platform/audio/addon/kcaudioaddon.h"

#include "tests/fixtures/kcbuildtree.h"

#include <QTemporaryDir>
#include <QtTest>

#include <dlfcn.h>

const QByteArray AddonTwoFormats = kctree::testAddon("addon_two_formats");
const QByteArray AddonOtherApi = kctree::testAddon("addon_other_api");
const QByteArray AddonNone = kctree::testAddon("addon_none");

class TestAudioAddon : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loadsAndFrees();
    void refusesWhatIsNoAddon_data();
    void refusesWhatIsNoAddon();
};

void TestAudioAddon::loadsAndFrees()
{
    const HPLUGIN plugin = BASS_PluginLoad(AddonTwoFormats.constData(), 0);
    QVERIFY(plugin != 0);
    QCOMPARE(BASS_ErrorGetCode(), BASS_OK);
    // The same library again answers the same handle and counts the load:
    // the first free leaves it loaded for the other holder.
    QCOMPARE(BASS_PluginLoad(AddonTwoFormats.constData(), 0), plugin);
    QVERIFY(BASS_PluginFree(plugin));

    const BASS_PLUGININFO *info = BASS_PluginGetInfo(plugin);
    QVERIFY(info);
    QCOMPARE(info->version, DWORD(0x02040a00));
    QCOMPARE(info->formatc, DWORD(2));
    QCOMPARE(QByteArray(info->formats[1].name), QByteArray("B"));
    QCOMPARE(QByteArray(info->formats[1].exts), QByteArray("*.y;*.z"));

    QVERIFY(BASS_PluginFree(plugin));
    QVERIFY(!BASS_PluginGetInfo(plugin));
    QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    QVERIFY(!BASS_PluginFree(plugin));
    QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);

    // Reloading after a free gives a new handle; handles are never reused.
    const HPLUGIN again = BASS_PluginLoad(AddonTwoFormats.constData(), 0);
    QVERIFY(again != 0 && again != plugin);
    QVERIFY(BASS_PluginFree(again));
}

void TestAudioAddon::refusesWhatIsNoAddon_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("error");
    QTest::newRow("missing") << QByteArray("/nonexistent/addon.so") << BASS_ERROR_FILEOPEN;
    QTest::newRow("directory") << QByteArray("/tmp") << BASS_ERROR_FILEOPEN;
    QTest::newRow("library without info") << AddonNone << BASS_ERROR_FILEFORM;
    QTest::newRow("text file") << QByteArray("text") << BASS_ERROR_FILEFORM;
    QTest::newRow("truncated add-on") << QByteArray("truncated") << BASS_ERROR_FILEFORM;
    QTest::newRow("other api") << AddonOtherApi << BASS_ERROR_VERSION;
}

void TestAudioAddon::refusesWhatIsNoAddon()
{
    QFETCH(QByteArray, path);
    QTemporaryDir dir;
    if (path == "text") {
        path = dir.filePath("fake.so").toUtf8();
        QFile file(QString::fromUtf8(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a library");
    }
    if (path == "truncated") {
        // A copy cut short, as an interrupted copy leaves it: mapping it
        // would end the process with SIGBUS.
        path = dir.filePath("truncated.so").toUtf8();
        QFile original(QString::fromUtf8(AddonTwoFormats));
        QFile copy(QString::fromUtf8(path));
        QVERIFY(original.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly));
        copy.write(original.read(original.size() / 2));
    }
    QCOMPARE(BASS_PluginLoad(path.constData(), 0), HPLUGIN(0));
    QTEST(BASS_ErrorGetCode(), "error");
    // What is no add-on of this machine was never loaded.
    QFETCH(int, error);
    if (error == BASS_ERROR_FILEFORM) {
        void *library = dlopen(path.constData(), RTLD_LAZY | RTLD_NOLOAD);
        QVERIFY(!library);
    }
}

QTEST_APPLESS_MAIN(TestAudioAddon)
#include "tst_audioaddon.moc"
