/*
 * Checks how one BASS add-on is loaded, described and given up again, first through
 * KcBassExtension directly and then through the loader that holds one. The add-ons are small test
 * libraries, each with a different answer: two formats, none, another API version, or no add-on at
 * all. An extension has placeholder texts until load() succeeds, then shows what the library
 * reports, and its id follows from the path. No engine is started; each test makes its own
 * extensions and loaders.
 */
#include "plugins/bassengine/kcbassextension.h"
#include "plugins/bassengine/kcbassextensionloader.h"
#include "sdk/keplugintype.h"
#include "tests/fixtures/kcbuildtree.h"

#include <dlfcn.h>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// Kept as bytes because dlopen() takes a C string; the Qt calls convert them from UTF-8.
const QByteArray AddonTwoFormats = kctree::testAddon("addon_two_formats");
const QByteArray AddonNoFormats = kctree::testAddon("addon_no_formats");
const QByteArray AddonOtherApi = kctree::testAddon("addon_other_api");
const QByteArray AddonNone = kctree::testAddon("addon_none");
bool isMapped(const char *path)
{
    // RTLD_NOLOAD gives a handle only if the library is already in the process and never loads it.
    // A handle still adds a reference, which dlclose() must give back, or the check itself would
    // keep the library mapped.
    void *library = dlopen(path, RTLD_LAZY | RTLD_NOLOAD);
    if (library)
        dlclose(library);
    return library != nullptr;
}

} // namespace

class TestKcBassExtension : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void identityBeforeLoad();
    void uuidFromPath();
    void twoFormats();
    void noFormatsKeepsBaseName();
    void refusals_data();
    void refusals();
    void loaderLifecycle();
};

void TestKcBassExtension::identityBeforeLoad()
{
    KcBassExtension extension;
    QCOMPARE(extension.type(), int(PluginTypeSoundEngineExtension));
    QCOMPARE(extension.name(), QStringLiteral("BASS plugin"));
    QCOMPARE(extension.version(), QStringLiteral("1.0"));
    QCOMPARE(extension.vendor(), QStringLiteral("un4seen"));
    QVERIFY(extension.description().isEmpty());
    QVERIFY(!extension.uuid().isNull());
    QCOMPARE(extension.metaObject()->className(), "KcBassExtension");
    // qt_metacast() returns a void pointer to the interface part, which may lie at another address
    // than the object; the static_cast yields that same address for comparison.
    QVERIFY(extension.qt_metacast("KiSoundEngineExtension") ==
            static_cast<KiSoundEngineExtension *>(&extension));
    QVERIFY(extension.qt_metacast("KcBassExtension") == &extension);
    // Unloading with nothing loaded succeeds.
    QVERIFY(extension.unload());
}

void TestKcBassExtension::uuidFromPath()
{
    // A fixed result for a fixed path: a change in how the id is derived would give every add-on a
    // new one.
    QCOMPARE(KcBassExtension::uuidFromPath("abc"), QUuid("{98500190-d23c-b04f-d696-3f7d28e17f72}"));
    QCOMPARE(KcBassExtension::versionText(0x02040900), QStringLiteral("2.4.9.0"));
    QCOMPARE(KcBassExtension::versionText(0x0a0b0c0d), QStringLiteral("a.b.c.d"));
}

void TestKcBassExtension::twoFormats()
{
    KcBassExtension extension;
    QVERIFY(extension.load(QString::fromUtf8(AddonTwoFormats)));
    QCOMPARE(extension.name(), QStringLiteral("A"));
    // The filters of both formats are joined without a separator: "*.x" and "*.y;*.z". The name is
    // that of the first format.
    QCOMPARE(extension.description(), QStringLiteral("*.x*.y;*.z"));
    QCOMPARE(extension.version(), QStringLiteral("2.4.a.0"));
    const QList<QPair<QString, QString>> expected = {{"*.x", "A"}, {"*.y;*.z", "B"}};
    QCOMPARE(extension.supportedFormats(), expected);
    QCOMPARE(extension.uuid(), KcBassExtension::uuidFromPath(QString::fromUtf8(AddonTwoFormats)));

    // Another path to the same file gives another id.
    QTemporaryDir dir;
    const QString link = dir.filePath("link.so");
    QVERIFY(QFile::link(QString::fromUtf8(AddonTwoFormats), link));
    KcBassExtension viaLink;
    QVERIFY(viaLink.load(link));
    QVERIFY(viaLink.uuid() != extension.uuid());
    QVERIFY(viaLink.unload());
    QVERIFY(extension.unload());
}

void TestKcBassExtension::noFormatsKeepsBaseName()
{
    KcBassExtension extension;
    QVERIFY(extension.load(QString::fromUtf8(AddonNoFormats)));
    // With no format to take a name from, the file name without its suffix serves.
    QCOMPARE(extension.name(), QStringLiteral("addon_no_formats"));
    QVERIFY(extension.description().isEmpty());
    QVERIFY(extension.supportedFormats().isEmpty());
    QVERIFY(extension.unload());
}

void TestKcBassExtension::refusals_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("uuidChanges"); // false: refused before the library saw it
    QTest::newRow("missing") << QStringLiteral("/nonexistent/x.so") << false;
    QTest::newRow("directory") << QStringLiteral("/tmp") << false;
    QTest::newRow("not an add-on") << QString::fromUtf8(AddonNone) << false;
    QTest::newRow("the player's own plug-in") << kctree::bin("/plugins/tagprovider.so") << false;
    // Here the id changes although the add-on is refused, as it was set before the refusal.
    QTest::newRow("other version") << QString::fromUtf8(AddonOtherApi) << true;
}

void TestKcBassExtension::refusals()
{
    QFETCH(QString, path);
    QFETCH(bool, uuidChanges);
    KcBassExtension extension;
    const QUuid before = extension.uuid();
    QVERIFY(!extension.load(path));
    // Compares two truths, so a row with false also fails if the id did change.
    QCOMPARE(extension.uuid() != before, uuidChanges);
    QCOMPARE(extension.name(), QStringLiteral("BASS plugin"));
    QVERIFY(extension.supportedFormats().isEmpty());

    KcBassExtensionLoader loader;
    QVERIFY(!loader.loadFile(path));
    QVERIFY(!loader.isLoaded());
    QVERIFY(!loader.instance());
}

void TestKcBassExtension::loaderLifecycle()
{
    KcBassExtensionLoader loader;
    QCOMPARE(loader.type(), int(PluginTypeSoundEngineExtension));
    QCOMPARE(loader.nameFilters(), QStringList{"*.so"});
    QVERIFY(loader.unload());

    QVERIFY(loader.loadFile(QString::fromUtf8(AddonTwoFormats)));
    QCOMPARE(loader.fileName(), QString::fromUtf8(AddonTwoFormats));
    QVERIFY(loader.isLoaded());
    auto *first = dynamic_cast<KiSoundEngineExtension *>(loader.instance());
    QVERIFY(first);
    QCOMPARE(first->name(), QStringLiteral("A"));

    // Loading again gives up the held extension first.
    QVERIFY(loader.load());
    QVERIFY(loader.isLoaded());
    QCOMPARE(dynamic_cast<KiSoundEngineExtension *>(loader.instance())->supportedFormats().size(), 2);

    // create() gives a new loader without file or extension, which the caller owns.
    std::unique_ptr<KiPluginLoader> fresh(loader.create());
    QVERIFY(!fresh->isLoaded());
    QVERIFY(fresh->fileName().isEmpty());

    QVERIFY(loader.unload());
    QVERIFY(!loader.isLoaded());

    // A loader that still holds an extension unloads the add-on when destroyed.
    {
        KcBassExtensionLoader holding;
        QVERIFY(holding.loadFile(QString::fromUtf8(AddonNoFormats)));
        // Shows that the add-on really was mapped; without it the check after the block could pass
        // for nothing.
        QVERIFY(isMapped(AddonNoFormats.constData()));
    }
    QVERIFY(!isMapped(AddonNoFormats.constData()));
}

QTEST_MAIN(TestKcBassExtension)
#include "tst_kcbassextension.moc"
