// The shipped Default skin and the generated probe skin and fault variants,
// read through the product's catalogue, reader and writer.
#include "skinfixture.h"
#include "tests/fixtures/kcbuildtree.h"

#include "skins/kcaudioplayerskinfactory.h"
#include "skins/kcskinelement.h"
#include "skins/kcskinmanager.h"
#include "skins/kcskinmodel.h"
#include "skins/keskinmodelrole.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace skinfixture;

namespace
{

// Loads the shipped Default skin, a generated Probe skin and a set of fault variants, and checks
// them against JSON manifests and against each other. initTestCase stages three skins in a
// temporary folder and points KcSkinManager at it; the catalogue test and the loads of Default by
// name use that folder, while the other tests load straight from the build tree. A message handler
// raises the shared counter unsupported, so a test that judges the counter must set it to zero
// before loading. Both paths below are computed before main runs, so before an application object
// exists.
const QString shipped = kctree::bin("/Skins/Default.skin");
const QString generated = kctree::bin("/../skins");

int unsupported = 0;
QtMessageHandler previousHandler = nullptr;

// Installed from initTestCase to cleanupTestCase. It passes each message on to the handler it
// replaced, so warnings still reach the test log.
void countUnsupported(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Matches the start of the text, as the element's name or type follows it and differs from
    // message to message.
    if (message.startsWith(QLatin1String("Unsupported skin element")))
        ++unsupported;
    previousHandler(type, context, message);
}

// A file that cannot be opened or parsed gives an empty object instead of an error. Two callers
// therefore test isEmpty() first: a loop over nothing would pass without checking anything.
QJsonObject readJson(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Copies a tree depth first and stops at the first failure, leaving what was copied so far.
// QFile::copy does not overwrite, so a file already at the target counts as a failure.
bool copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    // Without NoDotAndDotDot the recursion would enter the folder itself and its parent.
    for (const QFileInfo &entry : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() ? !copyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

} // namespace

// QTest runs the slots on one object, so dir and the skins staged in it last for the whole run and
// are removed with the object, after cleanupTestCase.
class TestDefaultSkin : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private Q_SLOTS:
    void initTestCase()
    {
        // Installed before anything is loaded; the returned handler is the one countUnsupported
        // forwards to.
        previousHandler = qInstallMessageHandler(countUnsupported);
        const QString skins = dir.filePath(QStringLiteral("Skins"));
        QVERIFY(QDir().mkpath(skins));
        QVERIFY(QFile::copy(shipped, skins + QStringLiteral("/Default.skin")));
        QVERIFY(copyFolder(generated + QStringLiteral("/Probe"), skins + QStringLiteral("/Probe")));
        // The package gets another base name and extension, so the catalogue test can tell a name
        // read from the skin (Probe) from one taken from the file (Blue).
        QVERIFY(
            QFile::copy(generated + QStringLiteral("/Probe.skin"), skins + QStringLiteral("/Blue.ktskin")));
        KcSkinManager *manager = KcSkinManager::instance();
        manager->setSkinFactory(new KcAudioPlayerSkinFactory);
        manager->encryptedPackages = false;
        // The tests put what skin() returns into a unique_ptr and delete it, so the manager must
        // not hold on to it as well.
        manager->keepLoadedSkins = false;
        manager->setDefaultSkinsPath(skins);
    }

    void cleanupTestCase()
    {
        // The manager goes first, while messages from its destruction still pass through the
        // counter.
        delete KcSkinManager::instance();
        qInstallMessageHandler(previousHandler);
    }

    void shippedSkinLoadsWhole()
    {
        unsupported = 0;
        std::unique_ptr<KaBaseSkin> loaded(
            KcSkinManager::instance()->skin(QStringLiteral("Default"), true, true));
        // Borrowed from loaded, which stays the owner. A skin of another class gives null here.
        auto *skin = qobject_cast<KcAudioPlayerSkin *>(loaded.get());
        QVERIFY(skin);
        QCOMPARE(unsupported, 0);
        for (int id : {100000, 21001, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009})
            QVERIFY2(skin->element(id), qPrintable(QString::number(id)));
        const QJsonObject counts =
            readJson(generated + QStringLiteral("/default.json"))[QLatin1String("childCounts")].toObject();
        // The manifest maps a parent's id, written as a string key, to its number of children.
        QVERIFY(!counts.isEmpty());
        for (auto count = counts.begin(); count != counts.end(); ++count) {
            KcSkinElement *parent = skin->element(count.key().toInt());
            QVERIFY2(parent, qPrintable(count.key()));
            QVERIFY2(skin->childElements(parent).size() == count.value().toInt(), qPrintable(count.key()));
        }
        QVERIFY(skin->fonts.contains(QStringLiteral("DejaVuSans.ttf")));
    }

    void catalogueListsFolderAndBothPackages()
    {
        // Folders first, then files by name; the package copy of the probe
        // skin carries its name too.
        KcSkinModel model;
        QCOMPARE(model.rowCount(), 3);
        QStringList rows;
        // A row reads as file name, space, skin name. The folder skin's path ends in its document,
        // hence "skin.xml Probe" and not the folder's name.
        for (int row = 0; row < 3; ++row)
            rows << QFileInfo(model.index(row, 0).data(SkinModelRolePath).toString()).fileName() +
                        QLatin1Char(' ') + model.index(row, 0).data(SkinModelRoleName).toString();
        QCOMPARE(rows, QStringList({"skin.xml Probe", "Blue.ktskin Probe", "Default.skin Default"}));
        const QPixmap screenshot = model.index(2, 0).data(SkinModelRoleScreenshot).value<QPixmap>();
        QVERIFY(!screenshot.isNull());
        std::unique_ptr<KaBaseSkin> loaded(
            KcSkinManager::instance()->skin(QStringLiteral("Default"), true, true));
        QVERIFY(loaded);
        // Lookup by name is case-sensitive: the lower-case spelling finds nothing.
        QVERIFY(!KcSkinManager::instance()->skin(QStringLiteral("default"), true, true));
    }

    void probeFolderAndPackageAreEqual()
    {
        KcAudioPlayerSkin folder;
        QVERIFY(folder.load(generated + QStringLiteral("/Probe/skin.xml"), false));
        KcAudioPlayerSkin package;
        QVERIFY(package.load(generated + QStringLiteral("/Probe.skin"), false));
        // Compared without placeholders: neither side has been through the writer, so absent
        // properties must be absent in both.
        QCOMPARE(model(package), model(folder));
    }

    void productSaveReloadsEqual()
    {
        KcAudioPlayerSkin skin;
        QVERIFY(skin.load(generated + QStringLiteral("/Probe.skin"), false));
        const QString saved = dir.filePath(QStringLiteral("Saved.skin"));
        QVERIFY(skin.save(saved, false));
        const QStringList names = entries(saved);
        QCOMPARE(names.last(), QStringLiteral("skin.xml"));
        QVERIFY(names.contains(QStringLiteral("images/Player/playBasePixmap.png")));
        KcAudioPlayerSkin reread;
        QVERIFY(reread.load(saved, false));
        // Saving writes an absent property as a plain value, for example 0 for value type 1, so
        // both sides are reduced to "placeholder" there. model() sorts its lines, so the order of
        // children is not compared.
        QCOMPARE(model(reread, true), model(skin, true));
    }

    // The player, equalizer and quick-info windows composed from the
    // product's model (window pictures, then frame 0 of every element's Base
    // at its place) into the build tree, to be looked at; each window is as
    // large as its Base plus half its Footer, as the manifest says.
    void windowsComposeFromTheModel()
    {
        KcAudioPlayerSkin skin;
        QVERIFY(skin.load(shipped, false));
        const QJsonArray windows =
            readJson(generated + QStringLiteral("/default.json"))[QLatin1String("windows")].toArray();
        QImage sheet(620, 300, QImage::Format_ARGB32);
        sheet.fill(QColor(40, 40, 40));
        QPainter painter(&sheet);
        QPoint origin(10, 10);
        for (const QJsonValue &value : windows) {
            const QJsonObject window = value.toObject();
            const int id = window[QLatin1String("id")].toInt();
            // The sheet shows three windows; the others in the manifest are passed over, sizes
            // included.
            if (id != 1001 && id != 1003 && id != 1004)
                continue;
            KcSkinElement *element = skin.element(id);
            QVERIFY(element && element->pixmap(1));
            const QPixmap *base = element->pixmap(1);
            const QPixmap *footer = element->pixmap(5);
            // The upper half of the Footer picture is what shows below the Base: a Base 100 high
            // with a Footer 40 high gives 120. A window without a Footer is as high as its Base.
            const QSize size(base->width(), base->height() + (footer ? footer->height() / 2 : 0));
            const QJsonArray expected = window[QLatin1String("size")].toArray();
            QCOMPARE(size, QSize(expected[0].toInt(), expected[1].toInt()));
            // Starts a new row when the window would cross the right edge. After a window 300
            // wide, x is 320; one 310 wide would end at 630, past 620, so it goes to (10, 152).
            if (origin.x() + size.width() > sheet.width())
                origin = QPoint(10, origin.y() + 142);
            painter.drawPixmap(origin, *base);
            if (footer)
                painter.drawPixmap(origin + QPoint(0, base->height()), *footer,
                                   QRect(0, 0, footer->width(), footer->height() / 2));
            // Maps an element's name to the first cell of its BasePixmap, as x, y, width, height.
            // Of elements sharing a name, the last one read wins.
            QHash<QString, QJsonArray> firstCells;
            for (const QJsonValue &child : window[QLatin1String("elements")].toArray()) {
                for (const QJsonValue &picture : child.toObject()[QLatin1String("pixmaps")].toArray()) {
                    if (picture.toObject()[QLatin1String("role")].toString() == QLatin1String("BasePixmap"))
                        firstCells.insert(child.toObject()[QLatin1String("name")].toString(),
                                          picture.toObject()[QLatin1String("cells")].toArray()[0].toArray());
                }
            }
            for (KcSkinElement *child : skin.childElements(element)) {
                // Property 9 is the name. An element the manifest does not list gets an empty
                // array and is left out by the size test below.
                const QJsonArray cell = firstCells.value(child->property(9).toString());
                if (child->pixmap(1) && cell.size() == 4)
                    painter.drawPixmap(
                        origin + child->position(), *child->pixmap(1),
                        QRect(cell[0].toInt(), cell[1].toInt(), cell[2].toInt(), cell[3].toInt()));
            }
            origin.rx() += size.width() + 10;
        }
        painter.end();
        QVERIFY(sheet.save(kctree::bin("/../tests/default-skin-windows.png")));
    }

    void faultVariants_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("outcome");
        const QJsonObject faults = readJson(generated + QStringLiteral("/faults/faults.json"));
        // Without this check an unreadable manifest would yield no rows, and no variant would be
        // tried.
        QVERIFY(!faults.isEmpty());
        for (auto fault = faults.begin(); fault != faults.end(); ++fault)
            QTest::newRow(qPrintable(fault.key())) << fault.key() << fault.value().toString();
    }

    void faultVariants()
    {
        QFETCH(QString, file);
        QFETCH(QString, outcome);
        unsupported = 0;
        KcAudioPlayerSkin skin;
        // The outcome "fails" expects load() to return false; any other word expects true.
        QCOMPARE(skin.load(generated + QStringLiteral("/faults/") + file, false),
                 outcome != QLatin1String("fails"));
        // A loaded variant must have logged at least one unsupported element for "skips" and none
        // for other outcomes. After a refused load the counter says nothing useful, so it is not
        // judged.
        if (outcome != QLatin1String("fails"))
            QCOMPARE(unsupported > 0, outcome == QLatin1String("skips"));
    }
};

QTEST_MAIN(TestDefaultSkin)
#include "tst_defaultskin.moc"
