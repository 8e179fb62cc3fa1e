// The skin model read from hand-written documents: completion, what is
// skipped and what fails, child order, writing back and the skin colour.
#include "skinfixture.h"

#include "skins/kcaudioplayerskin.h"
#include "skins/kccoloredfont.h"
#include "skins/kcskinelement.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace skinfixture;

// Feeds small hand-written skin documents to KcAudioPlayerSkin and checks the elements, properties
// and pictures that come out. folderSkin() wraps a body in a full document, writes it with its
// pictures into a folder of its own and returns the path to load; button() supplies fragments and
// names() turns elements back into a list that is easy to compare. The tests cover completion of a
// bare document, refusals and their wording, skipped parts, the order of children over several
// saves, and tinting. Elements are found by numeric id: 100000 for the global section, 1001 to
// 1003 for the windows used here.
class TestKcAudioPlayerSkin : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Numbers the skin folders. dir is shared by the whole run, so without a fresh number pictures
    // written for one document could be picked up by the next.
    int folders = 0;

    // Writes a skin folder holding document and files; its "skin.xml" path.
    QString folderSkin(const QString &body, const Files &files = {})
    {
        const QString folder = dir.filePath(QString::number(++folders));
        Files all = files;
        all << qMakePair(QStringLiteral("skin.xml"), document(QStringLiteral("Test"), body));
        // An empty path tells the caller that the skin could not be written.
        if (!writeFolder(folder, all))
            return QString();
        return folder + QStringLiteral("/skin.xml");
    }

    // extra is raw XML placed after the Name property. Both texts go in with a single arg() call,
    // so a percent sign and digit inside name would not be taken for a place marker.
    static QString button(const QString &name, const QString &extra = QString())
    {
        return QStringLiteral(
                   "<element name=\"buttonPlay\" type=\"button\" link=\"\"><properties>"
                   "<property name=\"Name\" type=\"QString\">%1</property>%2</properties></element>")
            .arg(name, extra);
    }

    // Keeps the order of the list, which the tests on child order rely on. Property 9 is the one
    // written as "Name".
    static QStringList names(const QList<KcSkinElement *> &elements)
    {
        QStringList list;
        for (const KcSkinElement *element : elements)
            list << element->property(9).toString();
        return list;
    }

private Q_SLOTS:
    void globalOnlyDocumentLoadsCompleted()
    {
        KcAudioPlayerSkin skin;
        QVERIFY(skin.load(folderSkin(QStringLiteral("<global/>")), false));
        QCOMPARE(skin.name, QStringLiteral("Test"));
        QCOMPARE(skin.elementsById.size(), 1);
        QVERIFY(skin.childrenByParent.isEmpty());
        QVERIFY(skin.fonts.isEmpty());
        KcSkinElement *global = skin.element(100000);
        QVERIFY(global);
        QCOMPARE(global->type, 100);
        // The document gives none of these, so the reader has added them. Each has a value type
        // but an invalid value, which is how an absent property is told from one set to 0 or to
        // empty text.
        QCOMPARE(global->properties.keys(), QList<int>({8, 9, 11, 14, 15, 60}));
        for (const KcSkinProperty &property : std::as_const(global->properties))
            QVERIFY(!property.value.isValid());
        QCOMPARE(global->properties.value(60).valueType, 3);
        QCOMPARE(global->pixmaps.keys(), QList<int>({16}));
        // The completed picture has an image object but no pixels, so pixmap() returns null
        // although the entry exists.
        QVERIFY(global->pixmaps.value(16).image);
        QVERIFY(!global->pixmap(16));
    }

    // Each failure says why in the skin's refusal, naming what failed.
    void failures_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("refusal");
        // The window itself is well formed; the missing global section alone makes the load fail.
        QTest::newRow("no global") << "<windows><window name=\"windowPlayer\" type=\"window\"/></windows>"
                                   << "the document has no global section";
        // This row has an unknown name and the next an unknown type. Both give the same form of
        // refusal, which quotes name and type.
        QTest::newRow("unknown property word")
            << "<global/><windows><window name=\"windowPlayer\" type=\"window\"><elements>" +
                   button(QStringLiteral("a"), QStringLiteral("<property name=\"Colour\" type=\"QRgb\"/>")) +
                   "</elements></window></windows>"
            << "property \"Colour\" of type \"QRgb\" cannot be read";
        QTest::newRow("unknown value type")
            << "<global><properties><property name=\"Color\" type=\"QColor\"/>"
               "</properties></global>"
            << "property \"Color\" of type \"QColor\" cannot be read";
        QTest::newRow("unknown window word")
            << "<global/><windows><window name=\"windowMain\" type=\"window\"/></windows>"
            << "window \"windowMain\" of type \"window\" is unknown";
        // The refusal names the picture as images/tray.png although the document says tray.png:
        // without an imagePath the folder is images.
        QTest::newRow("unknown role word") << "<global><pixmaps><pixmap name=\"Tray\" type=\"Fixed\">"
                                              "<value>tray.png</value></pixmap></pixmaps></global>"
                                           << "picture images/tray.png: unknown role \"Tray\"";
    }

    void failures()
    {
        QFETCH(QString, body);
        QFETCH(QString, refusal);
        // The picture is written for every row, so that the row with the unknown role fails for
        // its role and not for a missing file.
        const QString path =
            folderSkin(body, {{QStringLiteral("images/tray.png"), picture({4, 4}, Qt::red)}});
        KcAudioPlayerSkin skin;
        QVERIFY(!skin.load(path, false));
        QCOMPARE(skin.refusal, refusal);
    }

    void unsupportedContainerIsSkippedWithItsChildren()
    {
        // One container and one element are unknown, each beside a known one, so the test shows
        // that skipping goes no further than the unknown part.
        const QString body = "<global/><windows><window name=\"windowPlaylist\" type=\"window\"><containers>"
                             "<container name=\"containerMiddle\" type=\"container\"><elements>" +
                             button(QStringLiteral("lost")) +
                             "</elements></container>"
                             "<container name=\"containerFooter\" type=\"container\"><elements>" +
                             button(QStringLiteral("kept")) +
                             "<element name=\"buttonPlay\" type=\"knob\"/></elements></container>"
                             "</containers></window></windows>";
        // The expected warnings must be announced before the load, and the test fails if one does
        // not come. A container is reported by its name, an element by its type.
        QTest::ignoreMessage(QtWarningMsg, "Unsupported skin element \"containerMiddle\"");
        QTest::ignoreMessage(QtWarningMsg, "Unsupported skin element \"knob\"");
        KcAudioPlayerSkin skin;
        QVERIFY(skin.load(folderSkin(body), false));
        KcSkinElement *window = skin.element(1002);
        QVERIFY(window);
        const QList<KcSkinElement *> containers = skin.childElements(window);
        // One child shows that the button inside the skipped container was dropped with it, not
        // moved up to the window.
        QCOMPARE(containers.size(), 1);
        QCOMPARE(containers.first(), skin.element(2004));
        QCOMPARE(names(skin.childElements(containers.first())), QStringList({"kept"}));
    }

    void childrenComeBackReversedAndWritingRestoresThem()
    {
        const QString body = "<global/><windows><window name=\"windowPlayer\" type=\"window\"><elements>" +
                             button(QStringLiteral("A")) + button(QStringLiteral("B")) +
                             button(QStringLiteral("C")) + "</elements></window></windows>";
        KcAudioPlayerSkin skin;
        QVERIFY(skin.load(folderSkin(body), false));
        KcSkinElement *player = skin.element(1001);
        // Loading reverses the children, so each save and load turns the order round once: A, B, C
        // is read as C, B, A, and after one save as A, B, C again.
        QCOMPARE(names(skin.childElements(player)), QStringList({"C", "B", "A"}));

        const QString written = dir.filePath(QStringLiteral("written/skin.xml"));
        QVERIFY(skin.save(written, false));
        KcAudioPlayerSkin reread;
        QVERIFY(reread.load(written, false));
        QCOMPARE(names(reread.childElements(reread.element(1001))), QStringList({"A", "B", "C"}));
        QVERIFY(reread.save(dir.filePath(QStringLiteral("again/skin.xml")), false));
        KcAudioPlayerSkin third;
        QVERIFY(third.load(dir.filePath(QStringLiteral("again/skin.xml")), false));
        // Compared with reread and not with the first skin: reread already holds the values the
        // writer puts in for absent properties, so an exact match is due. model() sorts its lines,
        // so the order, turned round once more, plays no part.
        QCOMPARE(model(third), model(reread));
    }

    void skinColourTintsOnlyMulticoloredElements()
    {
        // One strongly coloured pixel that the tint must change and one grey pixel that it must
        // leave.
        QImage strip(2, 1, QImage::Format_ARGB32);
        strip.setPixelColor(0, 0, QColor(0, 0, 255));
        strip.setPixelColor(1, 0, QColor(90, 90, 90));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        strip.save(&buffer, "PNG");
        const QString pixmap =
            QStringLiteral("<pixmaps><pixmap name=\"BasePixmap\" type=\"Fixed\" "
                           "direction=\"Horizontal\"><value>strip.png</value></pixmap></pixmaps>");
        const QString font =
            QStringLiteral("<property name=\"Font\" type=\"QFont\"><family>Tahoma</family>"
                           "<pointSize>10</pointSize><bold>false</bold><italic>false</italic>"
                           "<color><red>0</red><green>0</green><blue>255</blue><alpha>255</alpha>"
                           "</color></property>");
        // Both windows use the same picture and font. The player and its label carry Multicolored
        // 1, the equalizer and its label do not, so a difference after setColor() comes from that
        // property.
        const QString body =
            "<global/><windows>"
            "<window name=\"windowPlayer\" type=\"window\" imagePath=\"images/Player\"><properties>"
            "<property name=\"Multicolored\" type=\"int\">1</property></properties>" +
            pixmap +
            "<elements><element name=\"labelName\" type=\"label\"><properties>"
            "<property name=\"Multicolored\" type=\"int\">1</property>" +
            font +
            "</properties></element></elements></window>"
            "<window name=\"windowEqualizer\" type=\"window\" imagePath=\"images/Player\">" +
            pixmap + "<elements><element name=\"labelName\" type=\"label\"><properties>" + font +
            "</properties></element></elements></window></windows>";
        KcAudioPlayerSkin skin;
        QVERIFY(skin.load(folderSkin(body, {{QStringLiteral("images/Player/strip.png"), png}}), false));
        skin.setColor(Qt::red);

        const QImage player = skin.element(1001)->pixmap(1)->toImage();
        QCOMPARE(player.pixelColor(0, 0), QColor(255, 0, 0));
        QCOMPARE(player.pixelColor(1, 0), QColor(90, 90, 90));
        QCOMPARE(skin.element(1003)->pixmap(1)->toImage().pixelColor(0, 0), QColor(0, 0, 255));
        const KcSkinElement *label = skin.childElements(skin.element(1001)).first();
        // The sixth field keeps the font's own colour, 4278190335 or 0xFF0000FF, opaque blue; the
        // last holds the tint, 4294901760 or 0xFFFF0000, opaque red. The size also moves from the
        // second field to the third, where it reads 12.
        QCOMPARE(label->property(30).toString(), QStringLiteral("Tahoma;;12;0;0;4278190335;4294901760"));
        // When a tint is present, color() gives the tint and not the blue kept beside it.
        QCOMPARE(KcColoredFont(label->property(30).toString()).color(), QColor(255, 0, 0));
        const KcSkinElement *plain = skin.childElements(skin.element(1003)).first();
        // Without Multicolored the string keeps its size of 10 in the second field, and the tint
        // field stays empty.
        QCOMPARE(plain->property(30).toString(), QStringLiteral("Tahoma;10;;0;0;4278190335;"));

        // An invalid colour takes the tint away. The picture is blue again, so tinting must not
        // overwrite the original pixels.
        skin.setColor(QColor());
        QCOMPARE(skin.element(1001)->pixmap(1)->toImage().pixelColor(0, 0), QColor(0, 0, 255));
        // Only the tint field is emptied; the size stays in the third field and does not go back
        // to 10 in the second. label is still valid here, as setColor() changes the elements in
        // place.
        QCOMPARE(label->property(30).toString(), QStringLiteral("Tahoma;;12;0;0;4278190335;"));
    }
};

QTEST_MAIN(TestKcAudioPlayerSkin)
#include "tst_kcaudioplayerskin.moc"
