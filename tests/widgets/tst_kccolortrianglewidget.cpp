// The colour triangle: the first colour, hues picked on the ring (hue 0 at
// the top), colours picked in and beside the triangle, the arrow keys, the
// corners that white and black land on, and presses over every pixel of
// widgets down to a single pixel that never give an invalid colour.
#include "mouseevents.h"
#include "widgets/kccolortrianglewidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace
{

bool finite(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

QColor hsv(int h, int s, int v)
{
    return QColor::fromHsv(h, s, v);
}
} // namespace

class TestKcColorTriangleWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsWithItsColour()
    {
        KcColorTriangleWidget triangle;
        QCOMPARE(triangle.color(), hsv(76, 184, 206));
        QCOMPARE(triangle.hue(), 76);
        QCOMPARE(triangle.sizeHint(), QSize(100, 100));
        QCOMPARE(triangle.heightForWidth(140), 140);
        triangle.resize(100, 100);
        triangle.grab();
        QCOMPARE(triangle.ringRadius(), 49);
    }

    void ringPicksTheHue_data()
    {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<int>("hue");
        QTest::newRow("top") << QPointF(49, 2) << 0;
        QTest::newRow("right") << QPointF(97, 49) << 90;
        QTest::newRow("bottom") << QPointF(49, 97) << 180;
        QTest::newRow("left") << QPointF(1, 49) << 270;
        QTest::newRow("outside the ring, in a corner") << QPointF(99, 0) << 45;
    }
    void ringPicksTheHue()
    {
        QFETCH(QPointF, at);
        QFETCH(int, hue);
        KcColorTriangleWidget triangle;
        triangle.resize(100, 100);
        QSignalSpy changes(&triangle, &KcColorTriangleWidget::colorChanged);
        press(&triangle, at);
        QVERIFY(triangle.color().isValid());
        QVERIFY(std::abs(triangle.hue() - hue) <= 1);
        QCOMPARE(triangle.color().hue(), triangle.hue());
        QCOMPARE(triangle.color().hsvSaturation(), 184);
        QCOMPARE(triangle.color().value(), 206);
        QCOMPARE(changes.count(), 1);
        // The ring marker turned with it.
        const int marker =
            KcColorTriangle::angleHue(KcColorTriangle::angleOf(triangle.ringMarker(), {49, 49}));
        QVERIFY(std::abs(marker - triangle.hue()) <= 1);
        // Pressing the same hue again, or dragging on the spot, says nothing.
        press(&triangle, at);
        drag(&triangle, at);
        QCOMPARE(changes.count(), 1);
    }

    void dragKeepsToTheRing()
    {
        KcColorTriangleWidget triangle;
        triangle.resize(100, 100);
        press(&triangle, QPointF(49, 2));
        QSignalSpy changes(&triangle, &KcColorTriangleWidget::colorChanged);
        // Through the triangle's middle the drag stays on the ring.
        drag(&triangle, QPointF(49, 49.5 + 20));
        QVERIFY(std::abs(triangle.hue() - 180) <= 1);
        release(&triangle, QPointF(49, 69.5));
        QCOMPARE(changes.count(), 1);
    }

    void keysStepHueValueAndSaturation_data()
    {
        QTest::addColumn<QColor>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QColor>("to");
        QTest::newRow("left from 0") << hsv(0, 100, 100) << int(Qt::Key_Left) << false << hsv(359, 100, 100);
        QTest::newRow("right from 359")
            << hsv(359, 100, 100) << int(Qt::Key_Right) << false << hsv(0, 100, 100);
        QTest::newRow("right") << hsv(10, 100, 100) << int(Qt::Key_Right) << false << hsv(11, 100, 100);
        QTest::newRow("up from 5") << hsv(10, 100, 5) << int(Qt::Key_Up) << false << hsv(10, 100, 0);
        QTest::newRow("up") << hsv(10, 100, 100) << int(Qt::Key_Up) << false << hsv(10, 100, 95);
        QTest::newRow("down from 250")
            << hsv(10, 100, 250) << int(Qt::Key_Down) << false << hsv(10, 100, 255);
        QTest::newRow("shift up from 5") << hsv(10, 5, 100) << int(Qt::Key_Up) << true << hsv(10, 0, 100);
        QTest::newRow("shift down from 250")
            << hsv(10, 250, 100) << int(Qt::Key_Down) << true << hsv(10, 255, 100);
    }
    void keysStepHueValueAndSaturation()
    {
        QFETCH(QColor, from);
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(QColor, to);
        KcColorTriangleWidget triangle;
        triangle.setColor(from);
        QTest::keyClick(&triangle, Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY(triangle.color().isValid());
        QCOMPARE(triangle.color(), to);
    }

    void otherKeysAreSwallowed()
    {
        QWidget parent;
        auto *triangle = new KcColorTriangleWidget(&parent);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(triangle, &key);
        QVERIFY(key.isAccepted());
        QCOMPARE(triangle->color(), hsv(76, 184, 206));
    }

    void setColorPlacesTheSelection()
    {
        KcColorTriangleWidget triangle;
        triangle.resize(100, 100);
        QSignalSpy changes(&triangle, &KcColorTriangleWidget::colorChanged);
        triangle.setColor(triangle.color());
        QCOMPARE(changes.count(), 0);
        triangle.grab();
        triangle.setColor(Qt::white);
        QCOMPARE(triangle.selectionPoint(), triangle.corners().white);
        triangle.setColor(Qt::black);
        QCOMPARE(triangle.selectionPoint(), triangle.corners().black);
        QCOMPARE(changes.count(), 2);
        // A grey keeps the hue the triangle shows.
        triangle.setColor(QColor(128, 128, 128));
        QCOMPARE(triangle.hue(), 76);
        // A colour set, then picked at its own point, comes back about the same.
        const QColor colour = hsv(200, 150, 180).toRgb();
        triangle.setColor(colour);
        press(&triangle, triangle.selectionPoint());
        const QColor picked = triangle.color();
        QVERIFY(std::abs(picked.red() - colour.red()) <= 3);
        QVERIFY(std::abs(picked.green() - colour.green()) <= 3);
        QVERIFY(std::abs(picked.blue() - colour.blue()) <= 3);
        triangle.setColor(QColor());
        QVERIFY(triangle.color().isValid());
    }

    // For hue 0 the black-white edge is level below the centre; a press
    // between it and the inner circle lands on it, as a grey.
    void pressBesideTheTriangleLandsOnItsEdge()
    {
        KcColorTriangleWidget triangle;
        triangle.resize(100, 100);
        triangle.setColor(hsv(0, 255, 255));
        const double edge = triangle.corners().black.y();
        QVERIFY(std::abs(triangle.corners().white.y() - edge) < 1e-9);
        press(&triangle, QPointF(49, 80));
        QVERIFY(std::abs(triangle.selectionPoint().y() - edge) < 1e-9);
        QCOMPARE(triangle.color().hsvSaturation(), 0);
        // Beyond the black corner it is the corner.
        press(&triangle, triangle.corners().black + QPointF(-0.5, 0.3));
        QCOMPARE(triangle.selectionPoint(), triangle.corners().black);
        QCOMPARE(triangle.color(), QColor(0, 0, 0));
    }

    // Every pixel of every size, the corners included, gives a valid colour
    // and a finite selection point.
    void pressesEverywhereGiveValidColours_data()
    {
        QTest::addColumn<int>("side");
        QTest::newRow("101") << 101;
        QTest::newRow("12") << 12;
        QTest::newRow("3") << 3;
        QTest::newRow("1") << 1;
    }
    void pressesEverywhereGiveValidColours()
    {
        QFETCH(int, side);
        KcColorTriangleWidget triangle;
        triangle.resize(side, side);
        triangle.grab();
        const QList<QPointF> corners{triangle.corners().hue, triangle.corners().black,
                                     triangle.corners().white};
        QList<QPointF> points = corners;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                points << QPointF(x, y);
        for (const QPointF &at : points) {
            press(&triangle, at);
            drag(&triangle, at + QPointF(0.5, 0.5));
            release(&triangle, at);
            QVERIFY2(triangle.color().isValid(),
                     qPrintable(QStringLiteral("%1, %2").arg(at.x()).arg(at.y())));
            QVERIFY(triangle.hue() >= 0 && triangle.hue() < 360);
            QVERIFY(finite(triangle.selectionPoint()));
        }
        triangle.grab();
    }

    // The triangle is filled with its colours: the pure hue near its hue
    // corner, black and white near theirs.
    void paintsTheTriangle()
    {
        KcColorTriangleWidget triangle;
        triangle.resize(120, 120);
        triangle.setColor(hsv(120, 255, 255));
        const QImage image = triangle.grab().toImage();
        const auto &c = triangle.corners();
        const QPointF middle = (c.hue + c.black + c.white) / 3;
        const auto near = [&](const QPointF &corner) { return (corner * 0.85 + middle * 0.15).toPoint(); };
        const QColor hue = image.pixelColor(near(c.hue));
        QVERIFY(hue.green() > 180 && hue.red() < 80 && hue.blue() < 80);
        const QColor black = image.pixelColor(near(c.black));
        QVERIFY(black.red() < 60 && black.green() < 60 && black.blue() < 60);
        const QColor white = image.pixelColor(near(c.white));
        QVERIFY(white.red() > 190 && white.green() > 190 && white.blue() > 190);
        // The ring at the top is red.
        const QColor top = image.pixelColor(59, 5);
        QVERIFY(top.red() > 200 && top.green() < 60);
    }
};

QTEST_MAIN(TestKcColorTriangleWidget)
#include "tst_kccolortrianglewidget.moc"
