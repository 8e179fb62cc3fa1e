// Skins the GUI engine refuses, as packages and as folders, made from the
// shipped Default skin with one fault each (pictures that together go over
// what one skin may decode among them, fonts too large or too many large): every refusal writes one warning
// that names the skin, its file and what failed; at start-up the Default
// skin takes over ("using Default"); a live switch keeps the skin on screen,
// its stored name and its mark, and tells the user in a message box.
#include "skinfixture.h"
#include "tests/fixtures/kcbuildtree.h"

#include "common/kcmodalboxrecorder.h"
#include "core/kcplayersettings.h"
#include "gui/kcguiengine.h"
#include "skins/kcaudioplayerskinfactory.h"
#include "skins/kcskinbudget.h"
#include "skins/kcskinfiles.h"
#include "skins/kcskinmanager.h"
#include "skins/kcskinmodel.h"
#include "skins/keskinmodelrole.h"
#include "widgets/kcbasewindow.h"

#include <QBuffer>
#include <QImage>
#include <QMutex>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace skinfixture;

namespace
{
// Used both to damage or remove this one picture and to build the expected messages, so the two
// cannot drift apart.
const QString Picture = QStringLiteral("images/Player/logoBasePixmap.png");

// The player's own warnings about skins (the offscreen platform's own
// complaints about raising windows are left out).
QStringList warnings;
// The handler that was in place before. Messages are passed on to it, and cleanupTestCase() puts
// it back.
QtMessageHandler previousHandler = nullptr;

// Keeps warnings that start with "Kc" or mention a skin in any letter case. The tests expect
// exactly one warning per refusal, so a looser filter would make unrelated messages count.
void collectWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && (message.startsWith(QLatin1String("Kc")) ||
                                 message.contains(QLatin1String("skin"), Qt::CaseInsensitive)))
        warnings.append(message);
    // Passed on whether collected or not, so that the messages still show up in the test's output.
    previousHandler(type, context, message);
}

// The files of the shipped Default skin.
Files defaultFiles()
{
    const QString shipped = kctree::bin("/Skins/Default.skin");
    Files files;
    for (const QString &name : entries(shipped)) {
        QByteArray bytes;
        QString error;
        // An entry that cannot be read is left out without a word; error is filled in but not
        // reported.
        if (KcSkinFiles::readPackageEntry(shipped, name, KcSkinFiles::maxPackageBytes, &bytes, &error))
            files.append({name, bytes});
    }
    return files;
}

// A square PNG picture of side pixels, one bit each: a few kilobytes that
// decode quickly to as many pixels as any picture.
QByteArray blackAndWhite(int side)
{
    QImage image(side, side, QImage::Format_Mono);
    // A new QImage has undefined pixels. Filling it gives one plain colour, which also compresses
    // to very little.
    image.fill(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The Default skin renamed, with one fault.
Files faulty(const QString &name, const QString &fault)
{
    Files files = defaultFiles();
    // Bound by reference, so that assigning to bytes changes the list that is returned.
    for (auto &[file, bytes] : files) {
        if (file == QLatin1String("skin.xml")) {
            QString document = QString::fromUtf8(bytes);
            // Each copy needs a name of its own, because the tests pick a skin by name and look
            // for that name in the warning.
            document.replace(QStringLiteral("<Name type=\"QString\">Default</Name>"),
                             QStringLiteral("<Name type=\"QString\">%1</Name>").arg(name));
            // A replacement that finds no match leaves the document as it is, without an error.
            // The skin would then load, and the test would fail for want of a warning, so these
            // strings have to follow the wording of the Default skin.
            if (fault == QLatin1String("unknown window"))
                document.replace(QStringLiteral("<window name=\"windowPlayer\""),
                                 QStringLiteral("<window name=\"windowPlayr\""));
            else if (fault == QLatin1String("unknown property"))
                document.replace(QStringLiteral("<property name=\"Name\" type=\"QString\">logo</property>"),
                                 QStringLiteral("<property name=\"Nam\" type=\"QString\">logo</property>"));
            else if (fault == QLatin1String("path leaving the skin"))
                document.replace(QStringLiteral("<value>logoBasePixmap.png</value>"),
                                 QStringLiteral("<value>../../../logoBasePixmap.png</value>"));
            else if (fault == QLatin1String("no global section"))
                document.replace(QStringLiteral("<global "), QStringLiteral("<globe "))
                    .replace(QStringLiteral("</global>"), QStringLiteral("</globe>"));
            else if (fault == QLatin1String("fonts of 12000 pixels"))
                document.replace(QRegularExpression(QStringLiteral("<pixelSize>\\d+</pixelSize>")),
                                 QStringLiteral("<pixelSize>12000</pixelSize>"));
            else if (fault == QLatin1String("fonts over the budget"))
                document.replace(
                    QRegularExpression(QStringLiteral("<pixelSize>\\d+</pixelSize>")),
                    QStringLiteral("<pixelSize>%1</pixelSize>").arg(KcSkinBudget::maxFontPixels));
            else if (fault == QLatin1String("container in the player window"))
                document.replace(QRegularExpression(QStringLiteral(
                                     "(<window name=\"windowPlayer\"[^>]*>\\s*)<containers/>")),
                                 QStringLiteral("\\1<containers><container name=\"containerCustom\" "
                                                "type=\"container\"/></containers>"));
            bytes = document.toUtf8();
        } else if (file == Picture && fault == QLatin1String("JPEG picture")) {
            // The file keeps its .png name, so the refusal has to come from the contents and not
            // from the extension.
            bytes = picture({20, 20}, Qt::red, "JPEG");
        } else if (file.endsWith(QLatin1String(".png")) &&
                   fault == QLatin1String("pictures over the budget")) {
            // Each within the size of one picture, a few together too much.
            static const QByteArray largest = blackAndWhite(KcSkinFiles::maxImageSide);
            bytes = largest;
        }
    }
    // Done after the loop, since removing an entry while iterating would invalidate the iterators.
    // The document still refers to the picture.
    if (fault == QLatin1String("missing picture"))
        files.removeIf([](const QPair<QString, QByteArray> &entry) { return entry.first == Picture; });
    return files;
}

// The first string selects the branch in faulty() and becomes part of the skin's name; the second
// is a piece of text the warning has to contain. The font entries begin with a closing quotation
// mark because a quoted name comes before it in the message. The entry for the missing picture
// stops after the colon, leaving the reason open.
const QList<QPair<QString, QString>> Faults = {
    {QStringLiteral("unknown window"),
     QStringLiteral("window \"windowPlayr\" of type \"window\" is unknown")},
    {QStringLiteral("unknown property"),
     QStringLiteral("property \"Nam\" of type \"QString\" cannot be read")},
    {QStringLiteral("missing picture"), QStringLiteral("picture ") + Picture + QStringLiteral(": ")},
    {QStringLiteral("JPEG picture"),
     QStringLiteral("picture ") + Picture + QStringLiteral(": not a PNG picture")},
    {QStringLiteral("path leaving the skin"),
     QStringLiteral("picture images/Player/../../../logoBasePixmap.png: the path leaves the skin")},
    {QStringLiteral("no global section"), QStringLiteral("the document has no global section")},
    {QStringLiteral("container in the player window"),
     QStringLiteral("\"containerCustom\" cannot be placed in \"windowPlayer\"")},
    {QStringLiteral("pictures over the budget"),
     QStringLiteral("the skin's pictures come to over 64 million pixels in all")},
    {QStringLiteral("fonts of 12000 pixels"),
     QStringLiteral("\": a font of 12000 pixels, over the 256 a skin's font may have")},
    {QStringLiteral("fonts over the budget"),
     QStringLiteral("\": the skin's pictures and fonts come to over 64 million pixels in all")},
};
// The skins the settings' skins page shows with the "current" mark.
QStringList markedOnTheSkinsPage()
{
    // A new model for each call, so the marks are read as they stand now and not from an earlier
    // state.
    KcSkinModel model;
    QStringList marked;
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.index(row, 0).data(SkinModelRoleCurrent).toBool())
            marked << model.index(row, 0).data(SkinModelRoleName).toString();
    return marked;
}
} // namespace

// The slots run in the order declared and share one engine. The start-up test has to come first
// because it creates the engine from a refused skin; the live switches then work on the windows it
// leaves. The faulty skins are written once in initTestCase() and are not changed afterwards.
class TestKcGuiEngineSkinRefusal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void aRefusedSkinAtStartUpGivesWayToDefault();
    void aRefusedLiveSwitchKeepsTheSkin_data();
    void aRefusedLiveSwitchKeepsTheSkin();
    void oneSkinIsMarkedAfterAFallbackAndRefusedSwitches();

private:
    // Holds the generated skins and removes them when the test object is destroyed, which is after
    // cleanupTestCase() has deleted the engine and the manager.
    QTemporaryDir dir;
    KcModalBoxRecorder boxes;
    // Stays null until the start-up test, so that the stored skin name can be set before the
    // engine exists.
    KcGuiEngine *gui = nullptr;
};

void TestKcGuiEngineSkinRefusal::initTestCase()
{
    const QString skins = dir.filePath(QStringLiteral("Skins"));
    QVERIFY(writePackage(skins + QStringLiteral("/Default.skin"), defaultFiles()));
    for (const auto &[fault, refusal] : Faults) {
        // Each fault is written twice under different names, as a package and as a folder, so that
        // both ways of reading a skin have to refuse it.
        QVERIFY(writePackage(skins + QStringLiteral("/%1 package.skin").arg(fault),
                             faulty(fault + QStringLiteral(" package"), fault)));
        QVERIFY(writeFolder(skins + QStringLiteral("/%1 folder").arg(fault),
                            faulty(fault + QStringLiteral(" folder"), fault)));
    }
    KiModalBoxes::setCurrent(&boxes);
    KcSkinManager *manager = KcSkinManager::instance();
    manager->setSkinFactory(new KcAudioPlayerSkinFactory);
    manager->keepLoadedSkins = false;
    manager->encryptedPackages = false;
    manager->setSkinsPath(skins);
    manager->setDefaultSkinsPath(skins);
    // One Default and two forms of ten faults make 21. The faulty skins are listed like any other;
    // they are refused when loaded, not when the catalogue is read.
    QCOMPARE(manager->catalogue().size(), 1 + 2 * Faults.size());
    // Installed last, so that messages from the setup above are not collected.
    previousHandler = qInstallMessageHandler(collectWarnings);
}

void TestKcGuiEngineSkinRefusal::cleanupTestCase()
{
    // The old handler returns first, so messages from the teardown are not collected. The engine
    // is deleted before the skin manager it loads from, and the recorder is unregistered before it
    // is destroyed with the test object.
    qInstallMessageHandler(previousHandler);
    delete gui;
    delete KcSkinManager::instance();
    KiModalBoxes::setCurrent(nullptr);
}

void TestKcGuiEngineSkinRefusal::aRefusedSkinAtStartUpGivesWayToDefault()
{
    // Set before the engine is made, so that the first load meets a refused skin with no earlier
    // skin to keep.
    KcPlayerSettings::instance()->setCurrentSkinName(QStringLiteral("JPEG picture package"));
    warnings.clear();
    gui = KcGuiEngine::instance();
    // The refusal does not make the start fail: createGui() still reports success, with windows
    // from the Default skin.
    QVERIFY(gui->createGui());
    QVERIFY(gui->window(1));
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(
        warnings.first().startsWith(QStringLiteral("KcGuiEngine::loadSkin: skin \"JPEG picture package\" (")),
        qPrintable(warnings.first()));
    // The ending differs from that of a live switch, which stops at "; refused". It also shows
    // that the warning names the package file.
    QVERIFY2(warnings.first().endsWith(QStringLiteral("JPEG picture package.skin): picture ") + Picture +
                                       QStringLiteral(": not a PNG picture; refused, using Default")),
             qPrintable(warnings.first()));
    // At start-up the warning is enough and the user gets no message box, unlike in a live switch.
    QCOMPARE(boxes.recorded, QStringList());
}

void TestKcGuiEngineSkinRefusal::aRefusedLiveSwitchKeepsTheSkin_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("refusal");
    // Two forms of ten faults give 20 rows. The names are put together the same way as in
    // initTestCase(), and have to match them.
    for (const char *form : {"package", "folder"})
        for (const auto &[fault, refusal] : Faults) {
            const QString name = fault + QLatin1Char(' ') + QLatin1String(form);
            QTest::newRow(qPrintable(name)) << name << refusal;
        }
}

void TestKcGuiEngineSkinRefusal::aRefusedLiveSwitchKeepsTheSkin()
{
    QFETCH(QString, name);
    QFETCH(QString, refusal);
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    // Gives each row the same starting point, whatever the stored name was after the test or row
    // before.
    settings->setCurrentSkinName(QStringLiteral("Default"));
    KcBaseWindow *player = gui->window(1);
    QVERIFY(player);
    // Cleared after the reset to Default, so that what is counted below comes from the switch
    // alone.
    warnings.clear();
    boxes.recorded.clear();

    // The whole attempt happens inside this call: the load, the refusal, the message box and the
    // return to the old name are checked straight after it.
    settings->setCurrentSkinName(name);

    QCOMPARE(warnings.size(), 1);
    const QString warning = warnings.first();
    QVERIFY2(warning.startsWith(QStringLiteral("KcGuiEngine::loadSkin: skin \"%1\"").arg(name)),
             qPrintable(warning));
    QVERIFY2(warning.contains(refusal), qPrintable(warning));
    // Also rules out the start-up ending, "refused, using Default", since a live switch has a skin
    // to keep.
    QVERIFY2(warning.endsWith(QStringLiteral("; refused")), qPrintable(warning));
    QCOMPARE(settings->currentSkinName(), QStringLiteral("Default"));
    // The same pointer as before shows that the player window was neither destroyed nor built
    // again.
    QCOMPARE(gui->window(1), player);
    QCOMPARE(boxes.recorded.size(), 1);
    QVERIFY2(boxes.recorded.first().contains(name), qPrintable(boxes.recorded.first()));
    // Goes through the whole catalogue, so a mark left on the refused skin is caught as well as
    // one missing from Default.
    for (const KcSkinInfo *info : KcSkinManager::instance()->catalogue())
        QCOMPARE(info->current, info->name == QLatin1String("Default"));
}

// After the start-up's fallback, a refused live switch and the switch back,
// one skin, the one on screen, carries the mark.
void TestKcGuiEngineSkinRefusal::oneSkinIsMarkedAfterAFallbackAndRefusedSwitches()
{
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    // Checked before any switch in this test, to cover the state left by the earlier tests.
    QCOMPARE(markedOnTheSkinsPage(), QStringList{"Default"});
    // Two refused skins, one package and one folder, then the name of the skin already on screen.
    for (const QString &name : {QStringLiteral("container in the player window package"),
                                QStringLiteral("JPEG picture folder"), QStringLiteral("Default")}) {
        settings->setCurrentSkinName(name);
        QCOMPARE(markedOnTheSkinsPage(), QStringList{"Default"});
    }
}

// Runs the slots in declaration order, initTestCase() first and cleanupTestCase() last wherever
// that one is declared.
QTEST_MAIN(TestKcGuiEngineSkinRefusal)
#include "tst_kcguiengineskinrefusal.moc"
