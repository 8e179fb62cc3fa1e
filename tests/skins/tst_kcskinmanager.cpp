// The skin catalogue: skin folders and packages in the skins folder, one
// level deep, loaded by exact name.
#include "skinfixture.h"

#include "skins/kabaseskin.h"
#include "skins/kcaudioplayerskinfactory.h"
#include "skins/kcskinmanager.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace skinfixture;

namespace
{

// Makes scans measurable: it counts the skins the manager asks for and otherwise behaves like the
// normal factory.
class CountingFactory : public KcAudioPlayerSkinFactory
{
public:
    explicit CountingFactory(int *counter) : count(counter) {}
    KcAudioPlayerSkin *createSkin() override
    {
        ++*count;
        return KcAudioPlayerSkinFactory::createSkin();
    }
    // Points to a counter in the test, which must live at least as long as the factory.
    int *count;
};

// The smallest skin used here: one tray picture and a document naming it. Passing other bytes for
// the picture gives a skin whose document reads well but which cannot load.
Files skinFiles(const QString &name, const QByteArray &tray = picture({8, 2}, Qt::red))
{
    return {{QStringLiteral("images/global/tray.png"), tray},
            {QStringLiteral("skin.xml"),
             document(name, QStringLiteral(
                                "<global imagePath=\"images/global\"><pixmaps><pixmap name=\"TrayPixmap\">"
                                "<value>tray.png</value></pixmap></pixmaps></global>"))}};
}

} // namespace

// Lays out one skins folder for the whole class and lets a new manager scan it in most tests. They
// then look at the catalogue, which skin is current, who owns a loaded skin, when a scan is
// repeated or blocked, and how unloadable files are reported.
class TestKcSkinManager : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Reads one field of every entry in catalogue order; the pointer to member lets names and
    // paths share the loop.
    static QStringList column(const KcSkinManager &manager, QString KcSkinInfo::*field)
    {
        QStringList list;
        for (const KcSkinInfo *info : manager.catalogue())
            list << info->*field;
        return list;
    }

    QString skins() const { return dir.filePath(QStringLiteral("Skins")); }

private Q_SLOTS:
    // Runs once before the tests, several of which rely on the resulting positions: 0 is the Probe
    // folder, 1 Broken, 2 Default, 3 the Probe package and 4 Blue. Anything added to this folder
    // can shift them.
    void initTestCase()
    {
        QVERIFY(writeFolder(skins() + QStringLiteral("/Probe"), skinFiles(QStringLiteral("Probe"))));
        // This skin lies two levels down, so it must not show up in the catalogue.
        QVERIFY(writeFolder(skins() + QStringLiteral("/Nested/Inner"), skinFiles(QStringLiteral("Inner"))));
        QVERIFY(QDir().mkpath(skins() + QStringLiteral("/Empty")));
        QVERIFY(
            writePackage(skins() + QStringLiteral("/Default.skin"), skinFiles(QStringLiteral("Default"))));
        QVERIFY(writePackage(skins() + QStringLiteral("/blue.KTSKIN"), skinFiles(QStringLiteral("Blue"))));
        // The document is readable, so the package is listed, but its picture is not one, so
        // loading it fails.
        QVERIFY(writePackage(skins() + QStringLiteral("/Broken.SKIN"),
                             skinFiles(QStringLiteral("Broken"), QByteArrayLiteral("no picture"))));
        // Shares its name with the folder above to show which of the two is taken when Probe is
        // asked for.
        QVERIFY(writePackage(skins() + QStringLiteral("/Probe.skin"), skinFiles(QStringLiteral("Probe"))));
        QVERIFY(writeFolder(skins(), {{QStringLiteral("notes.txt"), QByteArrayLiteral("skin")}}));
    }

    void catalogueListsFoldersThenPackagesByName()
    {
        KcSkinManager manager;
        manager.setSkinFactory(new KcAudioPlayerSkinFactory);
        manager.encryptedPackages = false;
        manager.setDefaultSkinsPath(skins());
        // The skin names alone do not set the order: Blue comes last, after Probe, and its file is
        // called blue.KTSKIN.
        QCOMPARE(column(manager, &KcSkinInfo::name),
                 QStringList({"Probe", "Broken", "Default", "Probe", "Blue"}));
        // The catalogue holds canonical paths, and a temporary folder may be reached through a
        // symbolic link, so the expected paths need the same form.
        const QString root = QFileInfo(skins()).canonicalFilePath();
        QCOMPARE(column(manager, &KcSkinInfo::path),
                 QStringList({root + "/Probe/skin.xml", root + "/Broken.SKIN", root + "/Default.skin",
                              root + "/Probe.skin", root + "/blue.KTSKIN"}));
        QCOMPARE(manager.catalogue().value(4)->index, 4);

        // Being listed does not mean a skin loads: Broken gives no skin and must not become
        // current.
        QVERIFY(!manager.skin(QStringLiteral("Broken"), true, true));
        QVERIFY(!manager.catalogue().value(1)->current);
        // Listed names match by letter case, so "default" does not find Default.
        QVERIFY(!manager.skin(QStringLiteral("default"), true, true));
        // Of two skins with the same name the first in the catalogue is taken, so the folder at 0
        // becomes current and the package at 3 does not. The caller deletes a skin asked for with
        // true as last argument.
        std::unique_ptr<KaBaseSkin> probe(manager.skin(QStringLiteral("Probe"), true, true));
        QVERIFY(probe);
        QVERIFY(manager.catalogue().value(0)->current);
        QVERIFY(!manager.catalogue().value(3)->current);
    }

    void onlyTheSkinLoadedLastIsCurrent()
    {
        KcSkinManager manager;
        manager.setSkinFactory(new KcAudioPlayerSkinFactory);
        manager.encryptedPackages = false;
        manager.setDefaultSkinsPath(skins());
        std::unique_ptr<KaBaseSkin> first(manager.skin(QStringLiteral("Default"), true, true));
        std::unique_ptr<KaBaseSkin> second(manager.skin(QStringLiteral("Blue"), true, true));
        // The first skin stays alive beside the second, since the test owns both; only the current
        // mark moves from entry 2 to entry 4.
        QVERIFY(first && second && first != second);
        QVERIFY(!manager.catalogue().value(2)->current);
        QVERIFY(manager.catalogue().value(4)->current);
    }

    void cacheKeepsOneSkinUnlessAskedToKeepAll()
    {
        KcSkinManager manager;
        manager.setSkinFactory(new KcAudioPlayerSkinFactory);
        manager.encryptedPackages = false;
        manager.keepLoadedSkins = false;
        manager.setDefaultSkinsPath(skins());
        // With false as last argument the skin stays with the manager, so the test must not delete
        // it.
        KaBaseSkin *cached = manager.skin(QStringLiteral("Default"), true, false);
        QVERIFY(cached);
        QCOMPARE(manager.skin(QStringLiteral("Default"), true, false), cached);
        QPointer<KaBaseSkin> watched = cached;
        QVERIFY(manager.skin(QStringLiteral("Blue"), true, false));
        // Loading Blue has deleted the cached Default, so a pointer obtained this way is valid
        // only until another skin is loaded.
        QVERIFY(!watched);
    }

    void sameFolderSpelledDifferentlyIsNotScannedAgain()
    {
        int created = 0;
        KcSkinManager manager;
        manager.setSkinFactory(new CountingFactory(&created));
        manager.encryptedPackages = false;
        manager.setDefaultSkinsPath(skins());
        // The scan of five entries asks the factory for a single skin, so a second scan would show
        // as a higher count.
        QCOMPARE(created, 1);
        manager.setDefaultSkinsPath(skins() + QStringLiteral("/"));
        manager.setDefaultSkinsPath(skins() + QStringLiteral("/../Skins"));
        // Neither a folder that does not exist nor an empty one as the other path raises the count
        // or empties the catalogue.
        manager.setDefaultSkinsPath(dir.filePath(QStringLiteral("Missing")));
        manager.setSkinsPath(dir.filePath(QStringLiteral("Skins/Empty")));
        QCOMPARE(created, 1);
        QCOMPARE(manager.catalogue().size(), 5);
    }

    void callsDuringAScanDoNothing()
    {
        KcSkinManager manager;
        manager.setSkinFactory(new KcAudioPlayerSkinFactory);
        manager.encryptedPackages = false;
        bool answered = false;
        KaBaseSkin *during = nullptr;
        // The queued call runs only once events are processed. The test never returns to the event
        // loop itself, so it can run only inside the scan started below; that also keeps the
        // captured locals valid.
        QMetaObject::invokeMethod(
            this,
            [&] {
                answered = true;
                during = manager.skin(QStringLiteral("Probe"), true, true);
                manager.setDefaultSkinsPath(dir.path());
            },
            Qt::QueuedConnection);
        QTest::ignoreMessage(QtWarningMsg, "KcSkinManager::skin: called during a scan; no skin");
        QTest::ignoreMessage(QtWarningMsg,
                             "KcSkinManager::setDefaultSkinsPath: called during a scan; ignored");
        manager.setDefaultSkinsPath(skins());
        // Shows that the call really ran during the scan; without this the next check would pass
        // for a call that never happened.
        QVERIFY(answered);
        QVERIFY(!during);
        // Five entries mean the scan went on with the skins folder and the nested request for its
        // parent had no effect.
        QCOMPARE(manager.catalogue().size(), 5);
    }

    // A file that looks like a skin but does not load is named once in the
    // log, and asking for it by its file's name says what is wrong with it.
    void unloadableFilesAreNamed()
    {
        // A folder of its own keeps these files out of the catalogue the other tests count on.
        const QString folder = dir.filePath(QStringLiteral("Refused"));
        QVERIFY(writeFolder(folder + QStringLiteral("/Good"), skinFiles(QStringLiteral("Good"))));
        QVERIFY(writeFolder(folder, {{QStringLiteral("Garbage.skin"), QByteArrayLiteral("not a zip")}}));
        // This is a proper package that lacks the document, unlike Garbage.skin, which is no
        // package at all.
        QVERIFY(writePackage(folder + QStringLiteral("/Torn.skin"),
                             {{QStringLiteral("images/global/tray.png"), picture({8, 2}, Qt::red)}}));
        QVERIFY(writeFolder(folder + QStringLiteral("/Scrawl"),
                            {{QStringLiteral("skin.xml"), QByteArrayLiteral("<unclosed")}}));
        const QString root = QFileInfo(folder).canonicalFilePath();
        const QString garbage = root + QStringLiteral("/Garbage.skin");
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QStringLiteral("KcSkinManager::rebuild: %1 is not listed: "
                                                       "neither a zip package nor a skin document")
                                            .arg(garbage)));
        // The path goes into a regular expression, so it is escaped in case the temporary folder's
        // name holds special characters.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("^KcSkinManager::rebuild: %1/Scrawl/skin.xml is "
                                                            "not listed: skin.xml cannot be read$")
                                                 .arg(QRegularExpression::escape(root))));
        // The dot in "package.s" matches whichever apostrophe the message uses, and ".+" accepts
        // any reason after the colon.
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(QStringLiteral("^KcSkinManager::rebuild: %1/Torn.skin is not "
                                              "listed: the package.s skin.xml cannot be read: .+")
                                   .arg(QRegularExpression::escape(root))));
        KcSkinManager manager;
        manager.setSkinFactory(new KcAudioPlayerSkinFactory);
        manager.encryptedPackages = false;
        manager.setDefaultSkinsPath(folder);
        QCOMPARE(column(manager, &KcSkinInfo::name), QStringList({"Good"}));
        QCOMPARE(manager.refusedFiles().size(), 3);

        // Refused files are found by file name without regard to case: "garbage" finds
        // Garbage.skin. This differs from listed skins, whose names must match exactly.
        QVERIFY(!manager.skin(QStringLiteral("garbage"), true, true));
        QCOMPARE(
            manager.refusal(),
            QStringLiteral("skin \"garbage\" (%1): neither a zip package nor a skin document").arg(garbage));
        QVERIFY(!manager.skin(QStringLiteral("Scrawl"), true, true));
        QVERIFY(
            manager.refusal().startsWith(QStringLiteral("skin \"Scrawl\" (%1/Scrawl/skin.xml): ").arg(root)));
        // With neither a listed skin nor a refused file of that name, the refusal names the folder
        // that was searched.
        QVERIFY(!manager.skin(QStringLiteral("Elsewhere"), true, true));
        QCOMPARE(manager.refusal(),
                 QStringLiteral("skin \"Elsewhere\": no skin of that name in %1").arg(root));
    }

    void oversizedDocumentIsRefused()
    {
        const QString path = dir.filePath(QStringLiteral("Huge.skin"));
        // Blanks after the root element are still well-formed XML, so only the size, 17 MB against
        // a limit of 16, can cause the refusal.
        QVERIFY(writePackage(path, {{QStringLiteral("skin.xml"),
                                     document(QStringLiteral("Huge"), QStringLiteral("<global/>")) +
                                         QByteArray(17 * 1024 * 1024, ' ')}}));
        KcAudioPlayerSkin skin;
        QVERIFY(!skin.load(path, false));
        QCOMPARE(skin.refusal, QStringLiteral("skin.xml is over 16 MB"));
    }

    // Deleting the shared manager must also clear the record of it, or a later exists() would
    // answer true for a destroyed object.
    void instanceIsGoneAfterItsDeletion()
    {
        KcSkinManager::instance();
        QVERIFY(KcSkinManager::exists());
        delete KcSkinManager::instance();
        QVERIFY(!KcSkinManager::exists());
    }
};

QTEST_MAIN(TestKcSkinManager)
#include "tst_kcskinmanager.moc"
