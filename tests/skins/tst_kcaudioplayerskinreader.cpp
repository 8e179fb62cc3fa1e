// Skin packages and skin folders: loading, what fails, and saving back.
#include "skinfixture.h"

#include "skins/kcaudioplayerskin.h"
#include "skins/kcaudioplayerskinreader.h"
#include "skins/kcskinelement.h"

#include <QTemporaryDir>
#include <QTest>

using namespace skinfixture;

namespace
{

// A small skin with pictures in three folders, stretch regions and a font.
const char *const body = R"(<global imagePath="images/global">
  <properties><property name="Color" type="QRgb"><red>0</red><green>150</green><blue>200</blue></property></properties>
  <pixmaps><pixmap name="TrayPixmap" type="Fixed" direction="Horizontal"><value>globalTrayPixmap.png</value></pixmap></pixmaps>
  <fonts><font name="Sans.ttf"><file>Sans.ttf</file></font></fonts>
</global>
<menus><menu name="menuContext" type="menu" imagePath="images/Context">
  <properties><property name="Name" type="QString">context</property></properties>
  <pixmaps><pixmap name="BasePixmap" type="Fixed" direction="Horizontal"><value>contextBasePixmap.png</value>
    <rects><rect><x>6</x><y>0</y><width>8</width><height>20</height></rect></rects></pixmap></pixmaps>
</menu></menus>
<windows><window name="windowPlayer" type="window" imagePath="images/Player">
  <properties><property name="Name" type="QString">player</property></properties>
  <pixmaps><pixmap name="BasePixmap" type="Fixed" direction="Horizontal"><value>playerBasePixmap.png</value></pixmap></pixmaps>
  <elements>
    <element name="buttonPlay" type="button" link="x"><properties>
      <property name="Name" type="QString">play</property>
      <property name="Position" type="QPoint"><x>32</x><y>88</y></property>
      <property name="Alignment" type="int">2</property></properties>
      <pixmaps><pixmap name="BasePixmap" type="Fixed" direction="Horizontal"><value>playBasePixmap.png</value></pixmap></pixmaps>
    </element>
    <element name="labelName" type="label"><properties>
      <property name="Name" type="QString">title</property>
      <property name="Geometry" type="QRect"><x>8</x><y>38</y><width>194</width><height>15</height></property>
      <property name="Font" type="QFont"><family>Sans</family><pixelSize>12</pixelSize><bold>true</bold><italic>false</italic><color><red>1</red><green>2</green><blue>3</blue><alpha>255</alpha></color></property>
    </properties></element>
  </elements>
</window>
<window name="windowPlaylist" type="window" imagePath="images/Playlist"><containers>
  <container name="containerFooter" type="container"><properties><property name="Name" type="QString">footer</property></properties>
    <pixmaps><pixmap name="BasePixmap" type="Stretch" direction="Horizontal"><value>footerBasePixmap.png</value>
      <rects><rect><x>84</x><y>0</y><width>16</width><height>22</height></rect></rects></pixmap></pixmaps>
    <elements><element name="labelCount" type="label"><properties><property name="Name" type="QString">count</property></properties></element></elements>
  </container></containers>
</window></windows>)";

// Returns the files of the probe skin in a fixed order that variants_data relies on when it edits
// by position: index 3 is the play button's picture, index 5 the font, and the document comes
// last. A new entry belongs before none of these unless those indexes move with it.
Files probeFiles(const QByteArray &document)
{
    // Each path is the section's imagePath joined with the pixmap's value, so images/global and
    // globalTrayPixmap.png give the first one. The pictures differ in size, which lets later
    // checks tell by size alone which picture an element ended up with.
    return {{QStringLiteral("images/global/globalTrayPixmap.png"), picture({128, 32}, QColor(1, 2, 3))},
            {QStringLiteral("images/Context/contextBasePixmap.png"), picture({20, 100}, QColor(4, 5, 6))},
            {QStringLiteral("images/Player/playerBasePixmap.png"), picture({300, 124}, QColor(7, 8, 9))},
            {QStringLiteral("images/Player/playBasePixmap.png"), picture({96, 20}, QColor(10, 11, 12))},
            {QStringLiteral("images/Playlist/footerBasePixmap.png"), picture({160, 22}, QColor(13, 14, 15))},
            {QStringLiteral("fonts/Sans.ttf"), QByteArrayLiteral("not really a font")},
            {QStringLiteral("skin.xml"), document}};
}

} // namespace

// Builds skins in a temporary folder from one in-memory list of files, loads them through
// KcAudioPlayerSkin and looks at the resulting model or at the refusal. The variants change one
// thing at a time in a skin that otherwise loads, so a refusal can be traced to that change. The
// save tests then load what was written and look at the names inside the package.
class TestKcAudioPlayerSkinReader : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Hands a failed write back as an empty path, because QVERIFY returns without a value on
    // failure and so cannot stand in a method that returns a string.
    QString package(const QString &name, const Files &files)
    {
        // The name is the file's name within the shared temporary folder, so two tests that use
        // the same name would write the same file.
        const QString path = dir.filePath(name);
        return writePackage(path, files) ? path : QString();
    }

private Q_SLOTS:
    // Writes one list of files both as a folder and as a package and expects equal models, so that
    // a skin does not depend on how it is stored.
    void packageAndFolderGiveTheSameModel()
    {
        const Files files = probeFiles(document(QStringLiteral("Probe"), QString::fromUtf8(body)));
        QVERIFY(writeFolder(dir.filePath(QStringLiteral("Probe")), files));
        KcAudioPlayerSkin fromFolder;
        // A folder skin is loaded by the path of its skin.xml, a package by the path of the
        // package itself.
        QVERIFY(fromFolder.load(dir.filePath(QStringLiteral("Probe/skin.xml")), false));
        KcAudioPlayerSkin fromPackage;
        QVERIFY(fromPackage.load(package(QStringLiteral("Probe.skin"), files), false));
        QCOMPARE(model(fromPackage), model(fromFolder));
        // Element 1001 is the player window; its two children are buttonPlay and labelName from
        // the body.
        QCOMPARE(fromPackage.childElements(fromPackage.element(1001)).size(), 2);
        // The font is kept as raw bytes under its name. Loading does not need them to be a usable
        // font, as this text shows.
        QCOMPARE(fromPackage.fonts.value(QStringLiteral("Sans.ttf")), QByteArrayLiteral("not really a font"));
        // Element 2004 is the footer container and role 1 its BasePixmap. The stretch region must
        // come through with x 84, y 0, width 16 and height 22, as written in the body.
        QCOMPARE(fromPackage.element(2004)->pixmaps.value(1).rects, QList<QRect>({QRect(84, 0, 16, 22)}));
        // Style 2 comes from type="Stretch". An element without a picture answers 1, so this value
        // can only come from the document.
        QCOMPARE(fromPackage.element(2004)->pixmapStyle(1), 2);
        // The cast is not checked at run time, so it holds only while the skin's reader is a
        // KcAudioPlayerSkinReader. The flag shows that the two loads really took different ways to
        // the same model.
        QCOMPARE(static_cast<KcAudioPlayerSkinReader *>(fromPackage.reader)->package, true);
        QCOMPARE(static_cast<KcAudioPlayerSkinReader *>(fromFolder.reader)->package, false);
    }

    // A refused skin says why in the reader's refusal; the reader itself
    // logs no refusal (the one who takes it does), only elements it leaves
    // out and the oversized files KcSkinFiles refuses.
    void variants_data()
    {
        // A row holds the files, whether they load, the one warning expected in the log and the
        // beginning of the refusal. An empty warning registers nothing; an empty refusal demands
        // that the skin has none.
        QTest::addColumn<Files>("files");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("refusal");
        const QString probe = QString::fromUtf8(body);
        // Works on a copy of the body, so a row never sees the change made by another.
        // QString::replace changes every occurrence, which is why the search texts include quotes
        // or tag brackets to hit one place only.
        const auto replaced = [&probe](const QString &from, const QString &to) {
            return probeFiles(document(QStringLiteral("Probe"), QString(probe).replace(from, to)));
        };
        // The last entry is the document. Only its name changes, so this row shows that the name
        // is found in a package whatever its letter case.
        Files capital = probeFiles(document(QStringLiteral("Probe"), probe));
        capital.last().first = QStringLiteral("Skin.XML");
        QTest::newRow("capital Skin.XML") << capital << true << ""
                                          << "";
        // Both the opening and the closing tag are renamed to keep the XML well formed; otherwise
        // the load would fail on parsing and not on the absent section. The space after "<global"
        // matches the tag that carries an attribute.
        QString globeless = probe;
        globeless.replace(QStringLiteral("<global "), QStringLiteral("<globe "))
            .replace(QStringLiteral("</global>"), QStringLiteral("</globe>"));
        QTest::newRow("no global") << probeFiles(document(QStringLiteral("Probe"), globeless)) << false << ""
                                   << "the document has no global section";
        // The entry keeps its .png name and only its bytes become JPEG, so the refusal must come
        // from the content and not from the extension.
        Files jpeg = probeFiles(document(QStringLiteral("Probe"), probe));
        jpeg[3].second = picture({96, 20}, Qt::red, "JPEG");
        QTest::newRow("JPEG picture") << jpeg << false << ""
                                      << "picture images/Player/playBasePixmap.png: not a PNG picture";
        // Entry 5 is the font, which the document still names. The expected text stops after the
        // colon because the refusal is compared by its beginning, leaving the reason that follows
        // unchecked.
        Files fontless = probeFiles(document(QStringLiteral("Probe"), probe));
        fontless.removeAt(5);
        QTest::newRow("missing font file") << fontless << false << ""
                                           << "font fonts/Sans.ttf: ";
        // An unknown element inside a known window costs only that element: the skin still loads
        // and a warning names what was left out.
        QTest::newRow("unknown element")
            << replaced(QStringLiteral("\"labelName\""), QStringLiteral("\"labelNom\"")) << true
            << "Unsupported skin element \"labelNom\""
            << "";
        // An unknown window is handled more strictly than an unknown element: the whole skin is
        // refused, and the reason is in the refusal with no warning in the log.
        QTest::newRow("unknown window")
            << replaced(QStringLiteral("\"windowPlayer\""), QStringLiteral("\"windowPlayr\"")) << false << ""
            << "window \"windowPlayr\" of type \"window\" is unknown";
        // A property that cannot be read also refuses the whole skin, even on a single button.
        QTest::newRow("unknown property")
            << replaced(QStringLiteral("\"Alignment\""), QStringLiteral("\"Alinement\"")) << false << ""
            << "property \"Alinement\" of type \"int\" cannot be read";
        // From images/Player the first two steps up reach the top of the skin and the third goes
        // above it, so the path itself is the reason for the refusal.
        QTest::newRow("picture path leaving the skin")
            << replaced(QStringLiteral("<value>playBasePixmap.png"),
                        QStringLiteral("<value>../../../playBasePixmap.png"))
            << false << ""
            << "picture images/Player/../../../playBasePixmap.png: the path leaves the skin";
        // Steps up are allowed while the path stays inside: images/Player goes to images/Other,
        // back to images, then to images/Player, where the picture is. No Other folder is in the
        // package, so the path is worked out as text.
        QTest::newRow("picture path through another folder")
            << replaced(QStringLiteral("<value>playBasePixmap.png"),
                        QStringLiteral("<value>../Other/./../Player/playBasePixmap.png"))
            << true << ""
            << "";
        // One side over the bound is enough: the width of 4100 exceeds 4096 while the height is
        // only 10. This row expects both a warning and a refusal.
        Files huge = probeFiles(document(QStringLiteral("Probe"), probe));
        huge[3].second = picture({4100, 10}, Qt::red);
        QTest::newRow("oversized picture")
            << huge << false
            << "KcSkinFiles::imageFits: picture images/Player/playBasePixmap.png is 4100 x 10 pixels, over "
               "4096 x "
               "4096; refused"
            << "picture images/Player/playBasePixmap.png: too large";
        // The bound itself is still accepted, so 256 loads.
        QTest::newRow("font of the bound")
            << replaced(QStringLiteral("<pixelSize>12<"), QStringLiteral("<pixelSize>256<")) << true << ""
            << "";
        QTest::newRow("font of 12000 pixels")
            << replaced(QStringLiteral("<pixelSize>12<"), QStringLiteral("<pixelSize>12000<")) << false << ""
            << "property \"Font\": a font of 12000 pixels, over the 256 a skin's font may have";
        // A font property of another value type is read as a font all the same.
        QTest::newRow("font of 12000 pixels as a text")
            << replaced(QStringLiteral("<property name=\"Name\" type=\"QString\">title</property>"),
                        QStringLiteral(
                            "<property name=\"Name\" type=\"QString\">title</property>"
                            "<property name=\"FontHint\" type=\"QString\">Sans;;12000;0;0;0;</property>"))
            << false << ""
            << "property \"FontHint\": a font of 12000 pixels, over the 256 a skin's font may have";
        // mid(0, 6) keeps entries 0 to 5 and drops entry 6, the document, so the empty bytes
        // passed in are never written.
        QTest::newRow("no skin.xml") << probeFiles(QByteArray()).mid(0, 6) << false << ""
                                     << "the package holds no skin.xml";
    }

    // Runs one row: the expected warning is announced, the package is written and loaded, and then
    // the refusal is compared.
    void variants()
    {
        QFETCH(Files, files);
        QFETCH(bool, loads);
        QFETCH(QString, warning);
        QFETCH(QString, refusal);
        // This has to come before the load. Qt Test fails the row if the announced message does
        // not appear, so the warning is checked as well as silenced.
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        KcAudioPlayerSkin skin;
        // The row's tag becomes the file name, so tags have to stay distinct and usable as file
        // names.
        QCOMPARE(skin.load(package(QStringLiteral("%1.skin").arg(QTest::currentDataTag()), files), false),
                 loads);
        // On failure the refusal itself is printed, which shows the reason actually given.
        QVERIFY2(refusal.isEmpty() ? skin.refusal.isEmpty() : skin.refusal.startsWith(refusal),
                 qPrintable(skin.refusal));
    }

    // Saves a loaded skin over its own package and checks the order of the entries, the leftovers
    // in the folder and the reloaded content.
    void productSaveReloadsEqual()
    {
        KcAudioPlayerSkin skin;
        QVERIFY(skin.load(package(QStringLiteral("Saved.skin"),
                                  probeFiles(document(QStringLiteral("Probe"), QString::fromUtf8(body)))),
                          false));
        // This is the same path the skin was loaded from, so saving must not depend on reading the
        // old package after it has begun to replace it.
        const QString saved = dir.filePath(QStringLiteral("Saved.skin"));
        QVERIFY(skin.save(saved, false));
        const QStringList names = entries(saved);
        // The document is the last entry written, after the pictures and fonts it names.
        QCOMPARE(names.last(), QStringLiteral("skin.xml"));
        QVERIFY(names.contains(QStringLiteral("images/Player/playBasePixmap.png")));
        QVERIFY(names.contains(QStringLiteral("fonts/Sans.ttf")));
        // The trailing star would also match a temporary file named after the target, such as
        // Saved.skin.tmp. Only the finished package may remain.
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("Saved.skin*")}, QDir::Files),
                 QStringList({"Saved.skin"}));
        KcAudioPlayerSkin reread;
        QVERIFY(reread.load(saved, false));
        KcAudioPlayerSkin again;
        QVERIFY(again.load(saved, false));
        // Both models come from the saved file, so this shows that loading it is repeatable. That
        // content survived the save is checked by the child count and picture size below.
        QCOMPARE(model(reread), model(again));
        QCOMPARE(reread.childElements(reread.element(1001)).size(), 2);
        QCOMPARE(reread.element(1001)->pixmap(1)->size(), QSize(300, 124));
    }

    // Element names end up in the names of saved pictures, so a name with folder steps and a
    // non-ASCII letter must not lead out of the folder or into the package as it stands.
    void writtenNamesStayInTheirFolder()
    {
        // The button and the window get the same name on purpose, which makes their picture names
        // collide on saving. The brackets in ">play<" limit the change to the Name property and
        // leave playBasePixmap.png alone.
        const QString evil = QString::fromUtf8(body)
                                 .replace(QStringLiteral(">play<"), QStringLiteral(">../../évil<"))
                                 .replace(QStringLiteral(">player<"), QStringLiteral(">../../évil<"));
        KcAudioPlayerSkin skin;
        QVERIFY(skin.load(
            package(QStringLiteral("Evil.skin"), probeFiles(document(QStringLiteral("Evil"), evil))), false));
        const QString saved = dir.filePath(QStringLiteral("EvilSaved.skin"));
        QVERIFY(skin.save(saved, false));
        const QStringList names = entries(saved);
        for (const QString &name : names) {
            QVERIFY2(!name.contains(QLatin1String("..")), qPrintable(name));
            for (const QChar c : name)
                QVERIFY(c.unicode() < 128);
        }
        // The seven characters before "vil" come out as five underscores. The second picture of
        // that name gets _2, so neither overwrites the other.
        QVERIFY(names.contains(QStringLiteral("images/Player/_____vilBasePixmap.png")));
        QVERIFY(names.contains(QStringLiteral("images/Player/_____vilBasePixmap_2.png")));
        KcAudioPlayerSkin reread;
        QVERIFY(reread.load(saved, false));
        // The window must still find its own 300 x 124 picture and not the button's 96 x 20 one
        // that shares its base name.
        QCOMPARE(reread.element(1001)->pixmap(1)->size(), QSize(300, 124));
    }

    // Neither missing nor missing/folder exists in the temporary folder, so save has to report
    // failure through its return value.
    void saveWhereNothingCanBeCreatedFails()
    {
        KcAudioPlayerSkin skin;
        QVERIFY(!skin.save(dir.filePath(QStringLiteral("missing/folder/x.skin")), false));
    }
};

// Supplies main and the application object. The moc file is included below because a class with
// Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestKcAudioPlayerSkinReader)
#include "tst_kcaudioplayerskinreader.moc"
