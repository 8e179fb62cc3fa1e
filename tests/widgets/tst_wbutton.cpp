// The skinned push and toggle buttons drawn from the probe skin's flat
// frames, the hover fade, strips with too few frames, and the clickable
// cover picture.
#include "probeelements.h"
#include "skinfixture.h"
#include "tests/fixtures/kctesttime.h"
#include "widgets/wactiveimage.h"
#include "widgets/wbutton.h"
#include "widgets/wtoggledbutton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace
{
// Sends enter or leave directly, so the hovered look does not depend on where the real cursor is.
void hover(QWidget *widget, bool inside)
{
    if (inside) {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(widget, &leave);
    }
}

// Sends a release with no press before it, which is all the cover picture needs for a click.
void release(QWidget *widget, Qt::MouseButton button)
{
    QMouseEvent event(QEvent::MouseButtonRelease, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), button,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The sample point for the flat frames, well away from borders such as the cover's outline.
QPoint centre(QWidget *widget)
{
    return QPoint(widget->width() / 2, widget->height() / 2);
}
} // namespace

// Renders buttons and compares single pixels with the colours of the probe skin. The skin is
// loaded once in initTestCase() and then shared by the tests; the strip and aspect tests build
// their own elements instead.
class TestWButton : public QObject
{
    Q_OBJECT

    ProbeElements probe;

    // Takes the expected colour from the probe skin itself, so a test names a frame number and no
    // colour is written down twice.
    QColor frame(const QString &word, int n) const
    {
        return probe.colour(word, QStringLiteral("BasePixmap"), n);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase() skips all the tests of the class, so none of them runs with an
        // unloaded probe.
        if (!ProbeElements::generated())
            QSKIP("the skin generator has not written the probe skin into this build tree");
        QString error;
        QVERIFY2(probe.load(&error), qPrintable(error));
        // The tables below index frames 0 to 3 and 0 to 6; a skin with other counts fails here
        // rather than in a pixel comparison.
        QCOMPARE(probe.frames(QStringLiteral("buttonPlay"), QStringLiteral("BasePixmap")), 4);
        QCOMPARE(probe.frames(QStringLiteral("buttonRepeat"), QStringLiteral("BasePixmap")), 7);
    }

    void pushFrames_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<bool>("down");
        QTest::addColumn<int>("expected");
        QTest::newRow("at rest") << true << false << false << 0;
        QTest::newRow("hovered") << true << true << false << 1;
        QTest::newRow("pressed beats hovered") << true << true << true << 2;
        // Hover is sent here as well, so the row also shows that disabled wins over hovered.
        QTest::newRow("disabled") << false << true << false << 3;
    }
    void pushFrames()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, hovered);
        QFETCH(bool, down);
        QFETCH(int, expected);
        WButton button;
        button.setSkinElement(probe.element(QStringLiteral("buttonPlay")));
        QCOMPARE(button.size(), QSize(24, 20));
        button.setEnabled(enabled);
        hover(&button, hovered);
        // Sets the pressed look directly, with no mouse press and so no click to handle.
        button.setDown(down);
        QCOMPARE(ProbeElements::pixel(&button, centre(&button)),
                 frame(QStringLiteral("buttonPlay"), expected));
    }

    void hoverFadesBackToRest()
    {
        WButton button;
        button.setSkinElement(probe.element(QStringLiteral("buttonPlay")));
        const QColor rest = frame(QStringLiteral("buttonPlay"), 0);
        const QColor hovered = frame(QStringLiteral("buttonPlay"), 1);
        hover(&button, true);
        QCOMPARE(ProbeElements::pixel(&button, centre(&button)), hovered);
        hover(&button, false);
        // The fade starts with the hovered frame fully over the normal one.
        QCOMPARE(ProbeElements::pixel(&button, centre(&button)), hovered);
        // The expression is evaluated again on each try, so the button is redrawn until the fade
        // has reached the resting colour or the time is up.
        QTRY_COMPARE_WITH_TIMEOUT(ProbeElements::pixel(&button, centre(&button)), rest,
                                  kctest::waitMs(10000));

        // Entering again during a fade stops it on the hovered frame.
        hover(&button, true);
        // The colour is dropped on purpose: the call has the button drawn in this state before the
        // next event, so that the fade is under way when the pointer comes back.
        ProbeElements::pixel(&button, centre(&button));
        hover(&button, false);
        ProbeElements::pixel(&button, centre(&button));
        hover(&button, true);
        QCOMPARE(ProbeElements::pixel(&button, centre(&button)), hovered);
        // Lets the event loop run for a while; a fade that had not been stopped would change the
        // picture before the second comparison.
        QTest::qWait(50);
        QCOMPARE(ProbeElements::pixel(&button, centre(&button)), hovered);
    }

    void toggleFrames_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<bool>("down");
        QTest::addColumn<int>("expected");
        // Frames 0 to 2 are unchecked at rest, hovered and pressed, 3 to 5 the same for checked,
        // and 6 is disabled.
        QTest::newRow("unchecked") << true << false << false << false << 0;
        QTest::newRow("unchecked, hovered") << true << false << true << false << 1;
        QTest::newRow("unchecked, pressed") << true << false << true << true << 2;
        QTest::newRow("checked") << true << true << false << false << 3;
        QTest::newRow("checked, hovered") << true << true << true << false << 4;
        QTest::newRow("checked, pressed") << true << true << true << true << 5;
        // Down without hover, as when the pointer is dragged off while the mouse button is held:
        // the resting frame 3 shows, not the pressed frame 5.
        QTest::newRow("checked, down off the button") << true << true << false << true << 3;
        QTest::newRow("disabled, checked") << false << true << false << false << 6;
    }
    void toggleFrames()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, checked);
        QFETCH(bool, hovered);
        QFETCH(bool, down);
        QFETCH(int, expected);
        WToggledButton button;
        button.setSkinElement(probe.element(QStringLiteral("buttonRepeat")));
        QCOMPARE(button.size(), QSize(18, 14));
        button.setChecked(checked);
        button.setEnabled(enabled);
        hover(&button, hovered);
        button.setDown(down);
        QCOMPARE(ProbeElements::pixel(&button, centre(&button)),
                 frame(QStringLiteral("buttonRepeat"), expected));
    }

    // The meta-object reports a toggle as WButton, so code that has to tell the two apart by class
    // needs dynamic_cast and not className().
    void toggleKeepsTheButtonClassName()
    {
        WToggledButton toggle;
        QWidget *widget = &toggle;
        QCOMPARE(widget->metaObject()->className(), "WButton");
        QVERIFY(dynamic_cast<WToggledButton *>(widget));
        QVERIFY(toggle.isCheckable());
    }

    // A button widened past its strip (a justified button in a growing
    // container) draws only what the strip holds.
    void widenedButtonDrawsOnlyItsStrip()
    {
        // Four frames of 5 px: red from x 0, green from 5, blue from 10 and yellow from 15.
        QImage strip(QSize(20, 10), QImage::Format_ARGB32);
        const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow};
        for (int n = 0; n < 4; ++n)
            for (int x = 0; x < 5; ++x)
                for (int y = 0; y < 10; ++y)
                    strip.setPixelColor(n * 5 + x, y, colours[n]);
        KcSkinElement element;
        skinfixture::addPixmap(element, 1, strip);
        QWidget parent;
        WButton button(&parent);
        button.setSkinElement(&element);
        QCOMPARE(button.size(), QSize(5, 10));
        // Twice the frame width, so one button now spans two frames of the strip.
        button.setFixedSize(10, 10);
        hover(&button, true);
        // The hovered frame 1 starts at 1 x the button's width, 10, so pixel 2 comes from strip
        // column 12, blue, and pixel 7 from column 17, yellow.
        QCOMPARE(ProbeElements::pixel(&button, QPoint(2, 5)), QColor(Qt::blue));
        QCOMPARE(ProbeElements::pixel(&button, QPoint(7, 5)), QColor(Qt::yellow));
        // The disabled frame 3 would start at 3 x 10 = 30, past the strip's 20 columns, so none of
        // its colours may show.
        button.setEnabled(false);
        const QImage shown = button.grab().toImage();
        for (const QColor &colour : colours)
            QVERIFY(QColor(shown.pixel(2, 5)) != colour);
    }

    void coverPicture()
    {
        KcSkinElement *element = probe.element(QStringLiteral("activeImageCover"));
        WActiveImage cover;
        cover.setSkinElement(element);
        // Geometry and outline colour are read from the element, so the test follows the skin
        // instead of repeating its values.
        const QRect geometry = element->property(4).toRect();
        QCOMPARE(cover.geometry(), geometry);
        const QColor outline = element->property(60).value<QColor>();
        const QColor placeholder =
            probe.colour(QStringLiteral("activeImageCover"), QStringLiteral("BasePixmap"), 0);
        // Two opposite corners show the outline, while the middle shows the skin's own picture as
        // long as no cover is set.
        QCOMPARE(ProbeElements::pixel(&cover, QPoint(0, 0)), outline);
        QCOMPARE(ProbeElements::pixel(&cover, QPoint(geometry.width() - 1, geometry.height() - 1)), outline);
        QCOMPARE(ProbeElements::pixel(&cover, centre(&cover)), placeholder);

        QPixmap picture(300, 300);
        picture.fill(Qt::green);
        cover.slotSetImage(picture);
        QCOMPARE(ProbeElements::pixel(&cover, centre(&cover)), QColor(Qt::green));
        // The outline must survive a new picture: the cover is drawn inside it, not over it.
        QCOMPARE(ProbeElements::pixel(&cover, QPoint(0, 0)), outline);
        // Removing the picture brings the placeholder back rather than an empty frame.
        cover.removeImage();
        QCOMPARE(ProbeElements::pixel(&cover, centre(&cover)), placeholder);
    }

    void coverKeepsTheAspectAndClicksOnLeftRelease()
    {
        KcSkinElement element;
        element.setProperty(4, QRect(0, 0, 100, 80));
        WActiveImage cover;
        cover.setSkinElement(&element);
        QPixmap picture(300, 300);
        picture.fill(Qt::blue);
        cover.slotSetImage(picture);
        // The square picture is limited by the smaller side: 300 x 300 in a 100 x 80 place becomes
        // 80 x 80, not 100 x 80.
        QCOMPARE(cover.image().size(), QSize(80, 80));
        // A null pixmap clears the stored picture instead of keeping the last one.
        cover.slotSetImage(QPixmap());
        QVERIFY(cover.image().isNull());
        QSignalSpy clicked(&cover, &WActiveImage::clicked);
        // Only the left button counts: the right release leaves the spy at 0, the left one takes
        // it to 1.
        release(&cover, Qt::RightButton);
        QCOMPARE(clicked.count(), 0);
        release(&cover, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
    }
};

QTEST_MAIN(TestWButton)
#include "tst_wbutton.moc"
