// Property values in the skin document, read and written back.
#include "skins/kcaudioplayerskinreader.h"
#include "skins/kcskinproperty.h"

#include <QColor>
#include <QRect>
#include <QTest>

#include <sstream>

// Takes property nodes through KcAudioPlayerSkinReader in both directions. What is written back is
// a normal form and not a copy of the input: missing parts are filled in, sizes and words are
// unified, and a few values change on the way.
class TestKcSkinValueCodec : public QObject
{
    Q_OBJECT

    static QString compact(pugi::xml_node node)
    {
        std::ostringstream out;
        // Raw format adds no indentation or line breaks, so the result can be compared with a
        // one-line string.
        node.print(out, "", pugi::format_raw);
        return QString::fromStdString(out.str());
    }

private Q_SLOTS:
    void readAndWriteBack_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("written");
        // The places are %1 for the size elements, %2 for the bold word and %3 for an optional
        // alpha element. The same template builds both the input and the expected output.
        const QString font =
            QStringLiteral("<property name=\"Font\" type=\"QFont\"><family>Tahoma</family>%1"
                           "<bold>%2</bold><italic>false</italic><color><red>255</red><green>0"
                           "</green><blue>0</blue>%3</color></property>");
        // A plain colour without alpha is taken as 255, and the alpha is then written out.
        QTest::newRow("colour without alpha is opaque")
            << "<property name=\"Color\" "
               "type=\"QRgb\"><red>255</red><green>0</green><blue>0</blue></property>"
            << QVariant(QColor(255, 0, 0, 255))
            << "<property name=\"Color\" type=\"QRgb\"><red>255</red><green>0</green><blue>0</blue>"
               "<alpha>255</alpha></property>";
        // Inside a font the missing alpha counts as 0, unlike in a plain colour. The font is held
        // as text: family, point size, pixel size, bold, italic and colour number, parted by
        // semicolons. Red with alpha 0 is 255 * 65536 = 16711680.
        QTest::newRow("font colour without alpha is transparent")
            << font.arg(QStringLiteral("<pixelSize>14</pixelSize>"), QStringLiteral("false"), QString())
            << QVariant(QStringLiteral("Tahoma;;14;0;0;16711680;"))
            << font.arg(QStringLiteral("<pixelSize>14</pixelSize>"), QStringLiteral("false"),
                        QStringLiteral("<alpha>0</alpha>"));
        // With both sizes given, the point size is kept and the pixel size field stays empty.
        // Writing turns it into pixels: 9 points at 96 dots per inch are 9 * 96 / 72 = 12. Red
        // with alpha 255 is 0xFFFF0000, which is 4294901760.
        QTest::newRow("bold in capitals, point size wins")
            << font.arg(QStringLiteral("<pointSize>9</pointSize><pixelSize>14</pixelSize>"),
                        QStringLiteral("TRUE"), QStringLiteral("<alpha>255</alpha>"))
            << QVariant(QStringLiteral("Tahoma;9;;1;0;4294901760;"))
            << font.arg(QStringLiteral("<pixelSize>12</pixelSize>"), QStringLiteral("true"),
                        QStringLiteral("<alpha>255</alpha>"));
        // Bold needs the word true, in any letter case; the digit 1 reads as not bold. A point
        // size of 0 counts as not given, so the 14 pixels are used.
        QTest::newRow("1 is not bold, point size 0 gives pixels")
            << font.arg(QStringLiteral("<pointSize>0</pointSize><pixelSize>14</pixelSize>"),
                        QStringLiteral("1"), QStringLiteral("<alpha>255</alpha>"))
            << QVariant(QStringLiteral("Tahoma;;14;0;0;4294901760;"))
            << font.arg(QStringLiteral("<pixelSize>14</pixelSize>"), QStringLiteral("false"),
                        QStringLiteral("<alpha>255</alpha>"));
        // A rectangle without width is still written in full, because its height of 30 keeps it
        // from being a null QRect.
        QTest::newRow("rectangle of width 0")
            << "<property name=\"Geometry\" "
               "type=\"QRect\"><x>10</x><y>20</y><width>0</width><height>30</height>"
               "</property>"
            << QVariant(QRect(10, 20, 0, 30))
            << "<property name=\"Geometry\" "
               "type=\"QRect\"><x>10</x><y>20</y><width>0</width><height>30</height>"
               "</property>";
        // Margins travel in a QRect used as two corner points: left and top in the first, right
        // and bottom in the second. The width and height of that rectangle mean nothing here.
        QTest::newRow("margins")
            << "<property name=\"Margins\" type=\"QMargins\"><left>1</left><top>2</top><right>3</right>"
               "<bottom>4</bottom></property>"
            << QVariant(QRect(QPoint(1, 2), QPoint(3, 4)))
            << "<property name=\"Margins\" type=\"QMargins\"><left>1</left><top>2</top><right>3</right>"
               "<bottom>4</bottom></property>";
        // QRect counts its width as right - left + 1, so 4 - 5 + 1 = 0, and the height is 0 in the
        // same way. That makes it a null rectangle, which is written as four zeros although
        // reading gave the right corners.
        QTest::newRow("margins 5, 5, 4, 4 cannot be stored")
            << "<property name=\"Margins\" type=\"QMargins\"><left>5</left><top>5</top><right>4</right>"
               "<bottom>4</bottom></property>"
            << QVariant(QRect(QPoint(5, 5), QPoint(4, 4)))
            << "<property name=\"Margins\" type=\"QMargins\"><left>0</left><top>0</top><right>0</right>"
               "<bottom>0</bottom></property>";
        // The whole text must be a number; leading digits are not picked out, so the result is 0
        // and not 12.
        QTest::newRow("number with letters reads 0")
            << "<property name=\"Count\" type=\"int\">12abc</property>" << QVariant(0)
            << "<property name=\"Count\" type=\"int\">0</property>";
        // The property holds the number 4, not the word, which is why the word comes back in lower
        // case.
        QTest::newRow("alignment word")
            << "<property name=\"AlignmentText\" type=\"Alignment\">Center</property>" << QVariant(4)
            << "<property name=\"AlignmentText\" type=\"Alignment\">center</property>";
        // A missing height reads as 0 and is written out afterwards.
        QTest::newRow("size")
            << "<property name=\"Geometry\" type=\"QSize\"><width>7</width></property>"
            << QVariant(QSize(7, 0))
            << "<property name=\"Geometry\" type=\"QSize\"><width>7</width><height>0</height>"
               "</property>";
    }

    void readAndWriteBack()
    {
        QFETCH(QString, node);
        QFETCH(QVariant, value);
        QFETCH(QString, written);
        pugi::xml_document document;
        // Nodes are only handles into their document, so the document has to stay alive while the
        // reader works on its first child.
        QVERIFY(document.load_string(node.toUtf8().constData()));
        KcAudioPlayerSkinReader reader;
        KcSkinProperty property;
        QVERIFY(reader.readProperty(document.first_child(), &property));
        QCOMPARE(property.value, value);

        pugi::xml_document out;
        // The node starts out named x and the expected text starts with property, so writeProperty
        // must set the node's name as well as its content.
        QVERIFY(reader.writeProperty(out.append_child("x"), property));
        QCOMPARE(compact(out.first_child()), written);
    }

    // The rows give a value type but no value, which shows what is written for a property that was
    // never filled.
    void placeholdersWriteEmptyValues_data()
    {
        QTest::addColumn<int>("valueType");
        QTest::addColumn<QString>("written");
        QTest::newRow("QString") << 2 << "<property name=\"Name\" type=\"QString\"/>";
        // A default QColor is invalid, yet its parts read as black with full alpha.
        QTest::newRow("QRgb") << 3
                              << "<property name=\"Name\" type=\"QRgb\"><red>0</red><green>0</green>"
                                 "<blue>0</blue><alpha>255</alpha></property>";
        QTest::newRow("QPoint") << 5 << "<property name=\"Name\" type=\"QPoint\"><x>0</x><y>0</y></property>";
        // A default QSize is -1 by -1, while a default QPoint is 0, 0. This is not the 0 that
        // reading gives for a missing height.
        QTest::newRow("QSize")
            << 7
            << "<property name=\"Name\" type=\"QSize\"><width>-1</width><height>-1</height>"
               "</property>";
    }

    void placeholdersWriteEmptyValues()
    {
        QFETCH(int, valueType);
        QFETCH(QString, written);
        KcSkinProperty property;
        // The name attribute is derived from this number: 9 is written as Name. The value is left
        // unset on purpose.
        property.id = 9;
        property.valueType = valueType;
        pugi::xml_document out;
        KcAudioPlayerSkinReader reader;
        QVERIFY(reader.writeProperty(out.append_child("x"), property));
        QCOMPARE(compact(out.first_child()), written);
    }

    void unknownValueTypeFailsWithWarning()
    {
        KcSkinProperty property;
        property.valueType = 11;
        pugi::xml_document out;
        KcAudioPlayerSkinReader reader;
        // The text must match exactly, and the test fails if the message does not come. Writing
        // reports the same prepareProperty message as the direct call below.
        QTest::ignoreMessage(QtWarningMsg, "KcSkinReader::prepareProperty: unsupported property type");
        QVERIFY(!reader.writeProperty(out.append_child("x"), property));
        // Each ignoreMessage covers a single message, so the second call needs its own.
        QTest::ignoreMessage(QtWarningMsg, "KcSkinReader::prepareProperty: unsupported property type");
        QVERIFY(!reader.prepareProperty(out.first_child(), &property));
    }
};

QTEST_MAIN(TestKcSkinValueCodec)
#include "tst_kcskinvaluecodec.moc"
