// The star rating: where the pointer previews how many stars, a press that
// applies the preview once, the columns each star is drawn from (rated,
// previewed, empty, disabled) on the probe skin, and a strip that is
// missing or smaller than the stars it should hold.
#include "probeelements.h"
#include "skinfixture.h"

#include "skins/keskinpixmaprole.h"
#include "skins/keskinproperty.h"
#include "widgets/wstarrating.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace
{
// sendEvent delivers the event before it returns, so a caller can read hoverCount on the next line
// without an event loop or a shown window. No button is held, so the move can only preview.
void point(QWidget *widget, int x)
{
    const QPointF at(x, 2);
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

void press(QWidget *widget, int x, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF at(x, 2);
    QMouseEvent event(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void leave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

// Five 16 px stars whose columns are flat red, green, blue and grey.
QPixmap strip16()
{
    // The image starts uninitialised; four 16 px columns by five 16 px rows of 80 px in all cover
    // every pixel, so no undefined colour can reach a comparison.
    QImage image(64, 80, QImage::Format_ARGB32);
    QPainter painter(&image);
    const QColor columns[] = {Qt::red, Qt::green, Qt::blue, Qt::gray};
    for (int c = 0; c < 4; ++c)
        painter.fillRect(c * 16, 0, 16, 80, columns[c]);
    return QPixmap::fromImage(image);
}
} // namespace

class TestKcStarRatingWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected counts round the pointer to the nearest star edge and stop at the maximum: with
    // 16 px stars, (7 + 8) / 16 is 0, (8 + 8) / 16 is 1, (40 + 8) / 16 is 3, and (200 + 8) / 16 is
    // 13, held to 5.
    void pointerCountsStars_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("hover");
        QTest::newRow("left half of the first star") << 7 << 0;
        QTest::newRow("right half of the first star") << 8 << 1;
        QTest::newRow("third star") << 40 << 3;
        QTest::newRow("past the last star") << 200 << 5;
    }
    void pointerCountsStars()
    {
        QFETCH(int, x);
        QFETCH(int, hover);
        // Declared before the widget, which is given its address, so that the pixmap is destroyed
        // after the widget.
        const QPixmap strip = strip16();
        KcStarRatingWidget stars;
        stars.setStrip(&strip);
        // One star is a quarter of the strip's width and a fifth of its height: 64 / 4 by 80 / 5
        // is 16 by 16, and five of them side by side make 80 by 16.
        QCOMPARE(stars.size(), QSize(80, 16));
        QCOMPARE(stars.rating(), 3);
        point(&stars, x);
        QCOMPARE(stars.hoverCount(), hover);
    }

    void pressAppliesThePreviewOnce()
    {
        const QPixmap strip = strip16();
        KcStarRatingWidget stars;
        stars.setStrip(&strip);
        QSignalSpy changes(&stars, &KcStarRatingWidget::ratingChanged);
        // 60 px is 3.75 stars and previews 4, which differs from the initial rating of 3, so the
        // press below has something to change.
        point(&stars, 60);
        // The right button applies the preview just as the left one does further down.
        press(&stars, 60, Qt::RightButton);
        QCOMPARE(stars.rating(), 4);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toInt(), 4);
        // The preview still equals the rating, so this press must not announce 4 a second time.
        press(&stars, 60);
        QCOMPARE(changes.count(), 1);
        // slotSetRating shows any number without a signal.
        stars.slotSetRating(7);
        QCOMPARE(stars.rating(), 7);
        QCOMPARE(changes.count(), 1);
        // A rating of 7 on five stars paints all five from the blue column, the third, which
        // stands for rated. The loop samples the middle of each star: x is 8, 24, 40, 56 and 72.
        const QImage image = stars.grab().toImage();
        for (int i = 0; i < 5; ++i)
            QCOMPARE(image.pixelColor(i * 16 + 8, 8), QColor(Qt::blue));
    }

    // Each star's column: rated 2, previewed 1, empty 0, disabled 3.
    void columnsOnTheProbeSkin_data()
    {
        QTest::addColumn<int>("rating");
        QTest::addColumn<int>("pointer");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QList<int>>("columns");
        // The preview shows only on stars beyond the rating: stars 4 and 5 here, and none in the
        // next row, where the pointer is below the rating.
        QTest::newRow("rating 3, pointer on the fifth star") << 3 << 5 << true << QList<int>{2, 2, 2, 1, 1};
        QTest::newRow("rating 3, pointer on the first star") << 3 << 1 << true << QList<int>{2, 2, 2, 0, 0};
        QTest::newRow("pointer gone") << 3 << 0 << true << QList<int>{2, 2, 2, 0, 0};
        // The disabled column replaces both the rated and the previewed one.
        QTest::newRow("disabled") << 3 << 5 << false << QList<int>{3, 3, 3, 3, 3};
    }
    void columnsOnTheProbeSkin()
    {
        QFETCH(int, rating);
        QFETCH(int, pointer);
        QFETCH(bool, enabled);
        QFETCH(QList<int>, columns);
        if (!ProbeElements::generated())
            QSKIP("the skin generator has not written the probe skin into this build tree");
        ProbeElements probe;
        QString error;
        QVERIFY2(probe.load(&error), qPrintable(error));
        const QString word = QStringLiteral("starRatingInfo");
        WStarRating stars;
        stars.setSkinElement(probe.element(word));
        QCOMPARE(stars.maximum(), 5);
        const QPixmap *strip = stars.pixmap(SkinPixmapRating);
        QVERIFY(strip);
        const QSize cell(strip->width() / 4, strip->height() / 5);
        QCOMPARE(stars.size(), QSize(cell.width() * 5, cell.height()));
        stars.slotSetRating(rating);
        // This is the last pixel of the star numbered pointer, which rounds up to that star. For 0
        // it is x = -1, outside the strip, and the leave event then ends the preview.
        point(&stars, pointer * cell.width() - 1);
        if (pointer == 0)
            leave(&stars);
        QCOMPARE(stars.hoverCount(), pointer);
        // Disabling comes after the move, so that the pointer reaches an enabled widget and the
        // preview is checked before the look changes.
        stars.setEnabled(enabled);
        const QImage image = stars.grab().toImage();
        // Each star has its own row in the strip, so the probe's cell number is row * 4 + column.
        // The fourth star (i = 3) in the preview column 1 must show cell 3 * 4 + 1 = 13.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(image.pixelColor(i * cell.width() + cell.width() / 2, cell.height() / 2),
                     probe.colour(word, QStringLiteral("RatingPixmap"), i * 4 + columns.at(i)));
    }

    void missingOrShortStrips()
    {
        KcSkinElement element;
        element.setProperty(SkinPropertyCount, 5);
        WStarRating stars;
        stars.setSkinElement(&element);
        // Without a strip there is no star width to count by, so the preview stays at 0 even
        // though five stars are asked for.
        point(&stars, 30);
        QCOMPARE(stars.hoverCount(), 0);
        stars.grab();
        // One star's row for five stars: the missing rows draw nothing.
        skinfixture::addFlat(element, SkinPixmapRating, QSize(40, 2), Qt::red);
        stars.setSkinElement(&element);
        // Integer division makes each star 40 / 4 = 10 px wide but 2 / 5 = 0 px high, hence five
        // stars of no height.
        QCOMPARE(stars.size(), QSize(50, 0));
        stars.setStrip(nullptr);
        element.setProperty(SkinPropertyCount, 0);
        stars.setSkinElement(&element);
        // There is nothing to compare here: the test asks that painting with no strip and no stars
        // gets through.
        stars.grab();
        QCOMPARE(stars.maximum(), 0);
    }
};

QTEST_MAIN(TestKcStarRatingWidget)
#include "tst_kcstarratingwidget.moc"
