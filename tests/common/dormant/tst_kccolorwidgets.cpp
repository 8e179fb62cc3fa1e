/*
 * Tests the colour line, the colour button and the palette, mainly for which changes they accept
 * and which they announce. The line maps a colour to a point between 0 and 1 along its direction
 * and back again, using one component. Colours set by the program are silent on the line, while a
 * mouse press emits. The button gets its colour from a replaceable function, so no real dialog
 * opens.
 */
#include "common/dormant/kccolorbutton.h"
#include "common/dormant/kccolorlabel.h"
#include "common/dormant/kccolorline.h"
#include "common/dormant/kcpalettewidget.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

class TestKcColorWidgets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void line_data()
    {
        QTest::addColumn<KcColorLine::ColorComponent>("component");
        QTest::addColumn<bool>("flip");
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QColor>("stored");
        QTest::addColumn<QPointF>("point");
        // Grey has no hue, which QColor reports as -1. The line stores hue 0 instead, so the point
        // stays in range.
        QTest::newRow("grey on hue") << KcColorLine::Hue << false << Qt::Horizontal << QColor(128, 128, 128)
                                     << QColor::fromHsv(0, 0, 128) << QPointF(0, 0);
        // The end of the hue line stands for 359.99 rather than 360, because 360 would wrap round
        // to the hue at the start.
        QTest::newRow("hue 359") << KcColorLine::Hue << false << Qt::Horizontal
                                 << QColor::fromHsv(359, 255, 255) << QColor::fromHsv(359, 255, 255)
                                 << QPointF(359 / 359.99, 0);
        // Flipping mirrors the position: 1 - 0.25 = 0.75.
        QTest::newRow("flipped red") << KcColorLine::Red << true << Qt::Horizontal
                                     << QColor::fromRgbF(0.25, 0, 0) << QColor::fromRgbF(0.25, 0, 0)
                                     << QPointF(0.75, 0);
        // A red, green or blue line keeps its colour in RGB form, so an HSV colour is converted
        // when it is set.
        QTest::newRow("red from hsv") << KcColorLine::Red << false << Qt::Horizontal
                                      << QColor::fromHsv(0, 255, 255) << QColor(255, 0, 0) << QPointF(1, 0);
        // The position runs along y on a vertical line, and 51 / 255 = 0.2.
        QTest::newRow("vertical alpha")
            << KcColorLine::Alpha << false << Qt::Vertical << QColor(10, 20, 30, 51) << QColor(10, 20, 30, 51)
            << QPointF(0, 0.2);
        QTest::newRow("saturation") << KcColorLine::Saturation << false << Qt::Horizontal
                                    << QColor::fromHsv(120, 102, 200) << QColor::fromHsv(120, 102, 200)
                                    << QPointF(0.4, 0);
        // The white set beforehand survives, held in HSV form because value is an HSV component.
        QTest::newRow("invalid is ignored") << KcColorLine::Value << false << Qt::Horizontal << QColor()
                                            << QColor::fromHsv(0, 0, 255) << QPointF(1, 0);
    }

    void line()
    {
        QFETCH(KcColorLine::ColorComponent, component);
        QFETCH(bool, flip);
        QFETCH(Qt::Orientation, orientation);
        QFETCH(QColor, color);
        QFETCH(QColor, stored);
        QFETCH(QPointF, point);
        KcColorLine line;
        line.setOrientation(orientation);
        line.setFlip(flip);
        line.setColorComponent(component);
        // Gives each row the same known start, which the invalid colour is expected to leave in
        // place. It comes before the spy and after the component, which decides the stored form.
        line.setColor(Qt::white);
        QSignalSpy changed(&line, &KcColorLine::colorChanged);
        line.setColor(color);
        QCOMPARE(changed.count(), 0);
        // Comparing QColor objects also compares their specs, so checking the spec first makes a
        // mismatch of form easy to tell from one of value.
        QCOMPARE(line.color().spec(), stored.spec());
        QCOMPARE(line.color(), stored);
        // QColor keeps its components as 16 bit integers, so the point can differ slightly from
        // the exact fraction.
        QVERIFY2(std::abs(line.point().x() - point.x()) < 1e-4 &&
                     std::abs(line.point().y() - point.y()) < 1e-4,
                 qPrintable(QString("%1,%2").arg(line.point().x()).arg(line.point().y())));
        const QColor back = line.colorFromPoint(line.point());
        float a[4], b[4];
        back.toRgb().getRgbF(&a[0], &a[1], &a[2], &a[3]);
        stored.toRgb().getRgbF(&b[0], &b[1], &b[2], &b[3]);
        // Going from colour to point and back may cost at most one step of an 8 bit channel. Both
        // colours are compared as RGB, whatever form the line uses.
        for (int i = 0; i < 4; ++i)
            QVERIFY2(std::abs(a[i] - b[i]) <= 1 / 255.0, qPrintable(back.name(QColor::HexArgb)));
    }

    void lineIgnoresProgramChangesWhileDragged()
    {
        KcColorLine line;
        line.setColorComponent(KcColorLine::Red);
        line.resize(100, 10);
        line.setColor(QColor(0, 0, 0));
        QSignalSpy changed(&line, &KcColorLine::colorChanged);
        QTest::mousePress(&line, Qt::LeftButton, {}, QPoint(50, 5));
        QCOMPARE(changed.count(), 1);
        const QColor dragged = line.color();
        const QPointF point = line.point();
        QCOMPARE(dragged.red(), 128);
        // While the user drags, neither a new colour nor a new component may take effect, or the
        // point would jump away from the mouse.
        line.setColor(Qt::blue);
        line.setColorComponent(KcColorLine::Hue);
        QCOMPARE(line.color(), dragged);
        QCOMPARE(line.point(), point);
        QCOMPARE(line.colorComponent(), KcColorLine::Red);
        QTest::mouseRelease(&line, Qt::LeftButton, {}, QPoint(50, 5));
        // After the release, colours from the program are accepted again.
        line.setColor(Qt::blue);
        QCOMPARE(line.color(), QColor(Qt::blue));
    }

    void buttonEmitsOnlyForANewChoice_data()
    {
        QTest::addColumn<QColor>("answer");
        QTest::addColumn<int>("emissions");
        // An invalid colour is how QColorDialog reports cancelling, so the button keeps its red.
        QTest::newRow("cancelled") << QColor() << 0;
        QTest::newRow("same colour") << QColor(Qt::red) << 0;
        QTest::newRow("new colour") << QColor(0, 255, 0, 128) << 1;
    }

    void buttonEmitsOnlyForANewChoice()
    {
        QFETCH(QColor, answer);
        QFETCH(int, emissions);
        KcColorButton button;
        button.setColor(Qt::red);
        QColor offered;
        QWidget *offeredParent = nullptr;
        // A start value that is not empty shows that the button really passed an empty title,
        // rather than the function not having been called.
        QString offeredTitle = "unset";
        QColorDialog::ColorDialogOptions options;
        // Runs inside click, so the captured locals are still alive. It records what the button
        // offers and returns the answer of the current row.
        button.chooseColor = [&](const QColor &initial, QWidget *parent, const QString &title,
                                 QColorDialog::ColorDialogOptions o) {
            offered = initial;
            offeredParent = parent;
            offeredTitle = title;
            options = o;
            return answer;
        };
        QSignalSpy changed(&button, &KcColorButton::colorChanged);
        button.click();
        QCOMPARE(offered, QColor(Qt::red));
        QCOMPARE(offeredParent, &button);
        QVERIFY(offeredTitle.isEmpty());
        QCOMPARE(options, QColorDialog::ColorDialogOptions(QColorDialog::ShowAlphaChannel));
        QCOMPARE(changed.count(), emissions);
        QCOMPARE(button.color(), emissions ? answer : QColor(Qt::red));
    }

    void paletteKeysByUpperCaseName()
    {
        KcPaletteWidget palette;
        auto *lower = new KcColorLabel("red", Qt::red);
        auto *upper = new KcColorLabel("RED", Qt::red);
        palette.addLabel(lower);
        palette.addLabel(upper);
        lower->setColor(Qt::darkRed);
        upper->setColor(Qt::magenta);
        // Both names become the key RED, so the two labels share one entry and the later change,
        // magenta, is the one that remains.
        QCOMPARE(palette.palette().keys(), QStringList({"RED"}));
        QCOMPARE(palette.palette().value("RED"), QColor(Qt::magenta));
        QVERIFY(KcPaletteWidget::paletteFilePath().endsWith("/.Kestrella/palettes.data"));
    }
};

QTEST_MAIN(TestKcColorWidgets)
#include "tst_kccolorwidgets.moc"
