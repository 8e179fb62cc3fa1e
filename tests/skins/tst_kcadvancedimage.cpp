// Skin pictures: the scaled pixmap cache, the skin colour and fitting.
#include "skins/kcadvancedimage.h"
#include "skins/kcimageutils.h"

#include <QBuffer>
#include <QTest>

// Checks how skin pictures are tinted, cached per scale, held in memory and fitted into a box. The
// pictures are built in code with a few telling pixels, so each expected colour can be worked out
// by hand. The tinting rows run through both the single-colour and the whole-image function, and
// the cache test then meets the same rule through KcAdvancedImage. Two slots bear the names of the
// free functions they test, which is why those calls carry a leading "::".
class TestKcAdvancedImage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void colorizeColor_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QColor>("overlay");
        QTest::addColumn<QColor>("expected");
        // The lowest channel is the floor and the spread is shared out by the overlay: 200, 100,
        // 50 has floor 50 and spread 150, so blue becomes 50 + 150 = 200 and red and green 50.
        // Alpha is kept.
        QTest::newRow("spread and alpha")
            << QColor(200, 100, 50, 128) << QColor(0, 0, 255) << QColor(50, 50, 200, 128);
        QTest::newRow("blue under red") << QColor(0, 0, 255) << QColor(255, 0, 0) << QColor(255, 0, 0);
        QTest::newRow("grey stays") << QColor(80, 80, 80) << QColor(255, 0, 0) << QColor(80, 80, 80);
        // These two rows mark the limit: a spread of 76 - 60 = 16 leaves the colour alone, while
        // 17 tints it, giving red 60 + 17 = 77.
        QTest::newRow("bluish grey stays") << QColor(60, 64, 76) << QColor(255, 0, 0) << QColor(60, 64, 76);
        QTest::newRow("a tinge more is tinted")
            << QColor(60, 64, 77) << QColor(255, 0, 0) << QColor(77, 60, 60);
        QTest::newRow("white stays") << QColor(255, 255, 255, 10) << QColor(0, 255, 0)
                                     << QColor(255, 255, 255, 10);
    }

    void colorizeColor()
    {
        QFETCH(QColor, color);
        QFETCH(QColor, overlay);
        QFETCH(QColor, expected);
        QCOMPARE(::colorizeColor(color, overlay), expected);
        QImage image(3, 2, QImage::Format_ARGB32);
        image.fill(color);
        const QImage tinted = colorizeImage(image, overlay);
        QCOMPARE(tinted.size(), image.size());
        // The last pixel of the last row, so a loop that stops short shows up.
        QCOMPARE(tinted.pixelColor(2, 1), expected);
    }

    void cacheKeepsOnePixmapPerScale()
    {
        QImage picture(10, 6, QImage::Format_ARGB32);
        picture.fill(QColor(0, 0, 255));
        picture.setPixelColor(0, 0, QColor(80, 80, 80));
        KcAdvancedImage image(picture);
        QPixmap *whole = image.pixmap(1.0);
        QVERIFY(whole);
        // Compares addresses: a second request for a scale must return the same pixmap, not an
        // equal copy.
        QCOMPARE(image.pixmap(1.0), whole);
        QCOMPARE(whole->toImage().pixelColor(5, 3), QColor(0, 0, 255));
        QPixmap *half = image.pixmap(0.5);
        QVERIFY(half != whole);
        QCOMPARE(half->size(), QSize(5, 3));

        image.color = Qt::red;
        // Dropping the cached pixmaps makes the next request build one with the new colour.
        // Pointers taken earlier are not used after this.
        image.clearCache();
        const QImage tinted = image.pixmap(1.0)->toImage();
        QCOMPARE(tinted.pixelColor(5, 3), QColor(255, 0, 0));
        QCOMPARE(tinted.pixelColor(0, 0), QColor(80, 80, 80));
    }

    // A picture whose alpha channel is all opaque is held once: the pixmap
    // shares its pixels. One with transparent pixels keeps them.
    void opaquePictureIsHeldOnce_data()
    {
        QTest::addColumn<int>("alpha");
        QTest::addColumn<bool>("shared");
        QTest::newRow("opaque") << 255 << true;
        QTest::newRow("translucent") << 128 << false;
    }

    void opaquePictureIsHeldOnce()
    {
        QFETCH(int, alpha);
        QFETCH(bool, shared);
        QImage picture(8, 4, QImage::Format_ARGB32);
        picture.fill(QColor(10, 120, 230));
        // One pixel, the last, decides the case, so opacity cannot be judged from the first pixels
        // alone.
        picture.setPixelColor(7, 3, QColor(200, 40, 40, alpha));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, "PNG"));

        KcAdvancedImage image;
        QVERIFY(image.loadFromData(png, "PNG"));
        const QImage drawn = image.pixmap(1.0)->toImage();
        // Equal addresses mean one shared buffer. constBits() matters here, as bits() would detach
        // and make a copy.
        QCOMPARE(drawn.constBits() == image.image.constBits(), shared);
        QCOMPARE(drawn.pixelColor(0, 0), QColor(10, 120, 230));
        QCOMPARE(image.image.pixelColor(7, 3), QColor(200, 40, 40, alpha));
    }

    void nullImageGivesNoPixmap()
    {
        KcAdvancedImage image;
        QVERIFY(!image.loadFromData("not a picture", "PNG"));
        // A failed load leaves no picture, and pixmap() then returns a null pointer that callers
        // have to check.
        QVERIFY(!image.pixmap(1.0));
    }

    void fitPixmap_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QPoint>("inside");
        QTest::addColumn<QPoint>("outside");
        // Scaled by a quarter, 200x100 becomes 50x25; centred, it leaves about 12 clear rows above
        // and below, so row 5 is empty and row 25 is red. The tall row is the same with the axes
        // swapped.
        QTest::newRow("wide") << QSize(200, 100) << QPoint(25, 25) << QPoint(25, 5);
        QTest::newRow("tall") << QSize(100, 200) << QPoint(25, 25) << QPoint(5, 25);
    }

    void fitPixmap()
    {
        QFETCH(QSize, source);
        QFETCH(QPoint, inside);
        QFETCH(QPoint, outside);
        QPixmap picture(source);
        picture.fill(Qt::red);
        const QImage fitted = ::fitPixmap(picture, QSize(50, 50)).toImage();
        QCOMPARE(fitted.size(), QSize(50, 50));
        QCOMPARE(fitted.pixelColor(inside), QColor(Qt::red));
        QCOMPARE(fitted.pixelColor(outside).alpha(), 0);
    }

    void fitPixmapOfNothingIsNull()
    {
        QPixmap picture(10, 10);
        QVERIFY(::fitPixmap(QPixmap(), QSize(50, 50)).isNull());
        // One empty side of the target is enough for a null result.
        QVERIFY(::fitPixmap(picture, QSize(0, 50)).isNull());
    }
};

QTEST_MAIN(TestKcAdvancedImage)
#include "tst_kcadvancedimage.moc"
