/*
 * Checks how the frame turns brush prints into pixels. Tests queue prints with addPrint, then
 * invoke the update slot by name instead of waiting for the timer, and read back the render count,
 * the composite and the signal count. Print positions count from the frame's centre, so in a 100
 * by 100 frame a print at x, y starts at pixel 50 + x, 50 + y.
 */
#include "common/dormant/kcadobedrawingframe.h"

#include <QSignalSpy>
#include <QTest>

class TestKcAdobeDrawingFrame : public QObject
{
    Q_OBJECT

private:
    // Full coverage in each mask byte, so pixels inside an unrotated print show its plain colour.
    static KcBrushShape solidShape(int side) { return {side, side, QByteArray(side * side, char(255))}; }

private Q_SLOTS:
    void renderShape_data()
    {
        QTest::addColumn<QByteArray>("mask");
        QTest::addColumn<QColor>("end");
        QTest::addColumn<QRgb>("row0");
        QTest::addColumn<QRgb>("row1");
        const QByteArray mask("\xff\x80", 2);
        // Row y of a shape of height h is blended by (y + 1) / h. With two rows the first is
        // already half way, (50, 100, 25), and the last reaches the end colour. The mask byte
        // scales alpha, so 0x80 gives 128.
        QTest::newRow("gradient") << mask << QColor(100, 200, 50, 255) << qRgba(50, 100, 25, 255)
                                  << qRgba(100, 200, 50, 128);
        QTest::newRow("flat") << mask << QColor() << qRgba(0, 0, 0, 255) << qRgba(0, 0, 0, 128);
        // A mask with too few bytes counts as zero coverage for the rest, so the second pixel is
        // fully transparent.
        QTest::newRow("short mask") << QByteArray("\xff", 1) << QColor() << qRgba(0, 0, 0, 255)
                                    << qRgba(0, 0, 0, 0);
    }

    void renderShape()
    {
        QFETCH(QByteArray, mask);
        QFETCH(QColor, end);
        QFETCH(QRgb, row0);
        QFETCH(QRgb, row1);
        const QImage image = KcAdobeDrawingFrame::renderShape({1, 2, mask}, QColor(0, 0, 0, 255), end);
        QCOMPARE(image.format(), QImage::Format_ARGB32);
        QCOMPARE(image.pixel(0, 0), row0);
        QCOMPARE(image.pixel(0, 1), row1);
        // A shape with no rows gives a null image, even with a width set.
        QVERIFY(KcAdobeDrawingFrame::renderShape({3, 0, {}}, Qt::red, QColor()).isNull());
    }

    void equalPrintsRenderOnce()
    {
        KcAdobeDrawingFrame frame(solidShape(4));
        frame.resize(100, 100);
        QSignalSpy changed(&frame, &KcAdobeDrawingFrame::drawingChanged);
        // The prints differ only in x, from -20 to 16, and position is not part of the cache key.
        // One rendered image therefore serves all ten, and the whole batch is announced by a
        // single signal.
        for (int i = 0; i < 10; ++i)
            frame.addPrint({i * 4 - 20, 0, 4, 0, Qt::red, QColor()});
        QVERIFY(QMetaObject::invokeMethod(&frame, "onUpdateTimerTimeout"));
        QCOMPARE(frame.renderCount(), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(QColor(frame.composite().pixel(50 + 16, 51)), QColor(Qt::red));
    }

    void cacheKeysTellPrintsApart_data()
    {
        QTest::addColumn<KcBrushPrint>("first");
        QTest::addColumn<KcBrushPrint>("second");
        // Joined without a separator, 12 and 3 would read the same as 1 and 23.
        QTest::newRow("size and angle run together") << KcBrushPrint{-30, -30, 12, 3, Qt::red, QColor()}
                                                     << KcBrushPrint{10, 10, 1, 23, Qt::red, QColor()};
        QTest::newRow("alpha") << KcBrushPrint{-30, -30, 12, 0, QColor(255, 0, 0, 255), QColor()}
                               << KcBrushPrint{10, 10, 12, 0, QColor(255, 0, 0, 40), QColor()};
        // An invalid QColor has the same RGB values as black, so the key must also record whether
        // an end colour was given.
        QTest::newRow("no end colour and black") << KcBrushPrint{-30, -30, 12, 0, Qt::red, QColor()}
                                                 << KcBrushPrint{10, 10, 12, 0, Qt::red, Qt::black};
    }

    void cacheKeysTellPrintsApart()
    {
        QFETCH(KcBrushPrint, first);
        QFETCH(KcBrushPrint, second);
        KcAdobeDrawingFrame frame(solidShape(12));
        frame.resize(100, 100);
        frame.addPrint(first);
        frame.addPrint(second);
        QVERIFY(QMetaObject::invokeMethod(&frame, "onUpdateTimerTimeout"));
        QCOMPARE(frame.renderCount(), 2);
        const QImage composite = frame.composite();
        // Eleven rows down is the last row of a 12 pixel print, where a gradient has fully reached
        // its end colour and differs most from a flat print.
        const QRgb a = composite.pixel(50 + first.x + 5, 50 + first.y + 11);
        const QRgb b = composite.pixel(50 + second.x + 5, 50 + second.y + 11);
        QVERIFY(a != b);
    }

    void removeCurrent()
    {
        KcAdobeDrawingFrame frame(solidShape(4));
        frame.resize(100, 100);
        frame.addPrint({-20, 0, 4, 0, Qt::red, QColor()});
        frame.addPrint({10, 0, 4, 0, Qt::blue, QColor()});
        QSignalSpy changed(&frame, &KcAdobeDrawingFrame::drawingChanged);
        // With no current print there is nothing to remove, so no signal is sent and both prints
        // stay.
        frame.removeCurrent();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(frame.printCount(), 2);
        frame.setCurrentIndex(0);
        QVERIFY(QMetaObject::invokeMethod(&frame, "onUpdateTimerTimeout"));
        QCOMPARE(QColor(frame.currentImage().pixel(1, 1)), QColor(Qt::red));
        // The current print is left out of the composite and offered through currentImage instead,
        // so its place, starting at 50 - 20 = 30, is transparent.
        QCOMPARE(frame.composite().pixel(31, 51), 0u);
        frame.setCurrentIndex(1);
        frame.removeCurrent();
        QCOMPARE(changed.count(), 2);
        QCOMPARE(frame.printCount(), 1);
        QCOMPARE(frame.currentIndex(), -1);
        // The first print is back in the composite without another call of the update slot, so the
        // redraw does not wait for the timer here.
        QCOMPARE(QColor(frame.composite().pixel(31, 51)), QColor(Qt::red));
    }

    void zeroSizeFrameSkipsTheRedraw()
    {
        KcAdobeDrawingFrame frame(solidShape(4));
        frame.resize(0, 0);
        frame.addPrint({0, 0, 4, 0, Qt::red, QColor()});
        QVERIFY(QMetaObject::invokeMethod(&frame, "onUpdateTimerTimeout"));
        QVERIFY(frame.composite().isNull());
        QCOMPARE(frame.renderCount(), 0);
    }
};

QTEST_MAIN(TestKcAdobeDrawingFrame)
#include "tst_kcadobedrawingframe.moc"
