// The coloured font value and its one-line text form.
#include "skins/kccoloredfont.h"

#include <QApplication>
#include <QTest>

// Checks the font value mainly through its text form: family, points, pixels, two flags, text
// colour and overlay colour, separated by semicolons. Colours are ARGB as decimal numbers, so
// 4278190080 is 0xFF000000, opaque black. The last tests look at color(), which mixes the overlay
// into the text colour.
class TestKcColoredFont : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The family depends on the platform, so it is taken from the application font, while 12
    // pixels, opaque black and no overlay are fixed.
    void defaultValue()
    {
        QCOMPARE(KcColoredFont().toString(),
                 QApplication::font().family() + QStringLiteral(";;12;0;0;4278190080;"));
    }

    void textForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("throughConstructor");
        QTest::addColumn<QString>("expected");
        QTest::newRow("white bold") << "Tahoma;;11;1;0;4294967295;" << true << "Tahoma;;11;1;0;4294967295;";
        QTest::newRow("tinted red") << "Tahoma;;11;1;0;4294967295;4294901760" << true
                                    << "Tahoma;;11;1;0;4294967295;4294901760";
        // fromString alone leaves the size in points; the next row sends the same text through the
        // constructor, which drops the points and leaves 12 pixels.
        QTest::newRow("points kept by fromString")
            << "Tahoma;9;;0;1;4278190080;" << false << "Tahoma;9;;0;1;4278190080;";
        QTest::newRow("points become 12 px")
            << "Tahoma;9;;0;1;4278190080;" << true << "Tahoma;;12;0;1;4278190080;";
        // An overlay of 0 is written back as an empty last field, the same as having none.
        QTest::newRow("overlay 0 is none")
            << "Tahoma;;11;0;0;4278190080;0" << true << "Tahoma;;11;0;0;4278190080;";
        QTest::newRow("half-transparent overlay")
            << "Tahoma;;11;0;0;4278190080;2164195328" << true << "Tahoma;;11;0;0;4278190080;2164195328";
        // A size of 0 gives way to the default of 12 pixels.
        QTest::newRow("size 0 refused")
            << "Tahoma;;0;0;0;4278190080;" << true << "Tahoma;;12;0;0;4278190080;";
        // An unreadable colour becomes 0, which is fully transparent, and not the default opaque
        // black.
        QTest::newRow("colour not a number") << "Tahoma;;11;0;0;red;" << true << "Tahoma;;11;0;0;0;";
    }

    void textForm()
    {
        QFETCH(QString, text);
        QFETCH(bool, throughConstructor);
        QFETCH(QString, expected);
        if (throughConstructor) {
            QCOMPARE(KcColoredFont(text).toString(), expected);
        } else {
            KcColoredFont font;
            font.fromString(text);
            QCOMPARE(font.toString(), expected);
        }
    }

    void wrongFieldCountOnlyResetsColours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("5 parts") << "Arial;;20;1;1";
        QTest::newRow("8 parts") << "Arial;;20;1;1;4294967295;4294901760;9";
        // The semicolon in the family is not escaped, so this text splits into eight fields
        // instead of seven.
        QTest::newRow("family with ;") << "A;B;;20;1;1;4294967295;4294901760";
    }

    void wrongFieldCountOnlyResetsColours()
    {
        QFETCH(QString, text);
        KcColoredFont font(QStringLiteral("Tahoma;;11;1;0;4294967295;4294901760"));
        font.fromString(text);
        // Nothing of the Arial text is taken over: family, size and flags stay, while the text
        // colour falls back to opaque black and the overlay is dropped.
        QCOMPARE(font.toString(), QStringLiteral("Tahoma;;11;1;0;4278190080;"));
    }

    void colorIsTintedOnceAndCached()
    {
        KcColoredFont font(QStringLiteral("Tahoma;;11;0;0;4278190335;"));
        QCOMPARE(font.color(), QColor(0, 0, 255));
        font.overlayColor = Qt::red;
        // The first color() call has stored its result, and overlayColor is a plain field whose
        // assignment clears nothing. An invalid blendedColor makes the next call work the colour
        // out again.
        font.blendedColor = QColor();
        const QColor *tinted = &font.color();
        QCOMPARE(*tinted, QColor(255, 0, 0));
        // Equal addresses show that color() returns a reference to the same stored colour each
        // time.
        QCOMPARE(&font.color(), tinted);
        QCOMPARE(font.blendedColor, QColor(255, 0, 0));
    }

    // Text with equal red, green and blue has no hue to shift, so it keeps its colour under any of
    // these overlays.
    void greyTextIsNeverTinted()
    {
        for (const QColor &overlay : {QColor(Qt::red), QColor(10, 200, 30), QColor(Qt::blue)}) {
            KcColoredFont font;
            font.textColor = QColor(120, 120, 120);
            font.overlayColor = overlay;
            QCOMPARE(font.color(), QColor(120, 120, 120));
        }
    }
};

QTEST_MAIN(TestKcColoredFont)
#include "tst_kccoloredfont.moc"
