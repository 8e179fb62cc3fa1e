// The region stretch of skin pictures, the contract's neutral values and the
// editing frame.
#include "skinfixture.h"
#include "widgets/kaskinable.h"
#include "widgets/wabstractskinwidget.h"

#include <QTest>

namespace
{
// A source whose every column (or row) has a colour of its own.
QPixmap ramp(const QSize &size, Qt::Orientation along)
{
    // Red holds the column or row number, so a pixel tells which source line it came from. A
    // channel is one byte, so the side along the ramp must not exceed 256; the tests use 100 at
    // most.
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(along == Qt::Horizontal ? x : y, 10, 20));
    return QPixmap::fromImage(image);
}

int channel(const QImage &image, int x, int y)
{
    return qRed(image.pixel(x, y));
}
} // namespace

// The stretch tests paint a ramp into a target pixmap and ask which source line a pixel shows. The
// widget tests never open a window: grab() renders a hidden widget too.
class TestKaSkinable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stretchHorizontally()
    {
        const QPixmap source = ramp(QSize(100, 20), Qt::Horizontal);
        QPixmap target(160, 20);
        // A QRect built from two points includes both corners, so this is 20 columns. The target
        // is 60 wider and the divisor is 1, so they grow to 80.
        stretchPixmap(&source, &target, {QRect(QPoint(40, 0), QPoint(59, 19))}, 1);
        const QImage image = target.toImage();
        for (int x : {0, 20, 40})
            QCOMPARE(channel(image, x, 10), x);
        // Right of the stretched piece the source is only shifted by the 60 extra columns: target
        // 140 shows 80, and 159 shows 99, the last one.
        for (int x : {119, 140, 159})
            QCOMPARE(channel(image, x, 10), x - 60);
        // Columns 40-59 spread over 40-119: each shows four times.
        QCOMPARE(channel(image, 80, 10), 50);
        QVERIFY(channel(image, 41, 10) >= 40 && channel(image, 118, 10) <= 59);
    }

    // Vertically a repeated top edge counts twice in the divisor.
    void stretchVerticallyCountsDuplicates()
    {
        const QPixmap source = ramp(QSize(10, 100), Qt::Vertical);
        QPixmap target(10, 160);
        // Both pieces start at row 40 and differ only in their bottom edge. The longer one, down
        // to row 59, is what gets stretched.
        const QRect early(QPoint(0, 40), QPoint(9, 49)), late(QPoint(0, 40), QPoint(9, 59));
        stretchPixmap(&source, &target, {early, late}, 2);
        const QImage image = target.toImage();
        // extra = 60 / 2: rows 40-59 over 40-89, then rows 59-99 over 89-159
        // (with a divisor of 1 rows 40-59 would reach down to row 119).
        QCOMPARE(channel(image, 5, 20), 20);
        QVERIFY(channel(image, 5, 88) <= 59);
        // Row 100 shows about source row 65. With a divisor of 1 it would show about row 55, so
        // this check tells the two apart.
        QVERIFY(channel(image, 5, 100) > 59);
        QCOMPARE(channel(image, 5, 159), 99);
    }

    void sameSizeIsAPlainCopy()
    {
        const QPixmap source = ramp(QSize(50, 10), Qt::Horizontal);
        QPixmap target(50, 10);
        stretchPixmap(&source, &target, {QRect(10, 0, 5, 10)}, 1);
        // QImage's comparison fails on differing formats even when the pixels match, so both sides
        // are brought to one format first.
        QCOMPARE(target.toImage().convertToFormat(QImage::Format_RGB32),
                 source.toImage().convertToFormat(QImage::Format_RGB32));
    }

    void narrowerTargetDrawsNoBrokenPieces()
    {
        const QPixmap source = ramp(QSize(100, 10), Qt::Horizontal);
        QPixmap target(40, 10);
        // With a target 60 narrower, the 20-column piece would come out at -40. Columns 60-99,
        // shifted by the same 60, fill 0-39.
        stretchPixmap(&source, &target, {QRect(QPoint(40, 0), QPoint(59, 9))}, 1);
        const QImage image = target.toImage();
        // The stretched piece shrinks to nothing and the last one moves left.
        QCOMPARE(channel(image, 0, 5), 60);
        QCOMPARE(channel(image, 39, 5), 99);
    }

    void nullPointerWritesItsLine()
    {
        QPixmap target(10, 10);
        target.fill(Qt::green);
        // Must be announced before the call; the test also fails if the warning never comes. The
        // green fill shows that the target stays untouched.
        QTest::ignoreMessage(QtWarningMsg, "KaSkinable::stretchPixmap: NULL pointer");
        stretchPixmap(nullptr, &target, {}, 1);
        QCOMPARE(target.toImage().pixelColor(5, 5), QColor(Qt::green));
    }

    void neutralValues()
    {
        WAbstractSkinWidget widget;
        QCOMPARE(widget.pixmap(1), nullptr);
        QVERIFY(!widget.property(1).isValid());
        QCOMPARE(widget.position(), QPoint());
        QCOMPARE(widget.orientation(), Qt::Vertical);
        QCOMPARE(widget.elementType(), 0);
        QCOMPARE(widget.elementId(), 0);
        // The int key selects the skin overload, not QObject::setProperty, which takes a name. No
        // element is set yet to receive the value.
        widget.setProperty(9, QStringLiteral("ignored"));

        KcSkinElement element;
        element.type = 3;
        element.id = 3004;
        // The rectangle's top left becomes the position. It is taller than wide, yet the
        // orientation below is horizontal, so its shape does not decide that.
        element.setProperty(4, QRect(10, 20, 30, 40));
        widget.setSkinElement(&element);
        QCOMPARE(widget.orientation(), Qt::Horizontal);
        QCOMPARE(widget.position(), QPoint(10, 20));
        QCOMPARE(widget.elementId(), 3004);
        widget.setSkinElement(nullptr);
        QCOMPARE(widget.elementId(), 0);
    }

    void selectionFrame_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("frame");
        QTest::newRow("normal, selected") << 1 << true << false;
        QTest::newRow("editing, not selected") << 2 << false << false;
        QTest::newRow("editing, selected") << 2 << true << true;
        QTest::newRow("always framed") << 3 << false << true;
    }
    void selectionFrame()
    {
        QFETCH(int, mode);
        QFETCH(bool, selected);
        QFETCH(bool, frame);
        WAbstractSkinWidget widget;
        // A solid black background leaves the frame as the only source of white pixels.
        widget.setAutoFillBackground(true);
        widget.setPalette(QPalette(Qt::black));
        widget.resize(40, 40);
        widget.setMode(KeSkinMode(mode));
        widget.setSelected(selected);
        const QImage image = widget.grab().toImage();
        int white = 0;
        // Scans the top row and the left column. The corner counts twice, which does no harm, as
        // only zero or more than zero matters.
        for (int i = 0; i < 40; ++i)
            white +=
                (image.pixelColor(i, 0) == QColor(Qt::white)) + (image.pixelColor(0, i) == QColor(Qt::white));
        QCOMPARE(white > 0, frame);
        // The frame must be an outline: the middle keeps the background in every mode.
        QCOMPARE(image.pixelColor(20, 20), QColor(Qt::black));
    }
};

QTEST_MAIN(TestKaSkinable)
#include "tst_kaskinable.moc"
