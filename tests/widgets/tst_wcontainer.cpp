// Containers: their size limits and frame, and how their children follow
// when the window grows.
#include "skinfixture.h"
#include "skins/keskinpixmapdirection.h"
#include "skins/keskinpixmapstyle.h"
#include "widgets/kcplaylistwindow.h"
#include "widgets/wabstracrbutton.h"
#include "widgets/wcontainer.h"

#include <QApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

namespace
{
using skinfixture::addFlat;

// A concrete button for the layout tests. Painting nothing keeps the skin's drawing out of them,
// so only the geometry that the container gives the button matters.
class TestButton : public WAbstracrButton
{
public:
    using WAbstracrButton::WAbstracrButton;

protected:
    void paintEvent(QPaintEvent *) override {}
};

// Fills in a container's element. The size of picture 1 matters most: the container takes its size
// limits from it, and the style and direction decide which of them may open up.
void containerElement(KcSkinElement &element, int id, const QSize &base, int style, int direction = 1)
{
    element.type = 2;
    element.id = id;
    element.setProperty(7, 0);
    skinfixture::addPixmap(element, 1, skinfixture::stripes(base, {Qt::darkGreen}), style, {}, direction);
}

// Fills in a child's element. Position and alignment are read when the container packs its
// children, so the element has to be set on the child before pack() is called.
void childElement(KcSkinElement &element, int type, int id, const QPoint &position, int alignment,
                  const QSize &size)
{
    element.type = type;
    element.id = id;
    element.setProperty(1, position);
    element.setProperty(70, alignment);
    addFlat(element, 1, size, Qt::yellow);
}
} // namespace

class TestWContainer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A fixed picture pins both sides to its own size. A stretched one raises the maximum to 10000
    // along its direction only: a 200 x 30 picture may become 10000 x 30 or 200 x 10000. The
    // minimum stays at 200 x 30 in each row.
    void sizeLimits_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QSize>("maximum");
        const int horizontal = int(KeSkinPixmapDirection::Horizontal);
        const int vertical = int(KeSkinPixmapDirection::Vertical);
        QTest::newRow("fixed") << int(SkinStyleFixed) << horizontal << QSize(200, 30);
        QTest::newRow("stretch, horizontal") << int(SkinStyleStretch) << horizontal << QSize(10000, 30);
        QTest::newRow("stretch, vertical") << int(SkinStyleStretch) << vertical << QSize(200, 10000);
    }
    void sizeLimits()
    {
        QFETCH(int, style);
        QFETCH(int, direction);
        QFETCH(QSize, maximum);
        KcSkinElement element;
        containerElement(element, 2001, QSize(200, 30), style, direction);
        WContainer container;
        // The container is handed a pointer to the element. The element is declared first, so it
        // is destroyed after the container.
        container.setSkinElement(&element);
        QCOMPARE(container.minimumSize(), QSize(200, 30));
        QCOMPARE(container.maximumSize(), maximum);
    }

    void frameAroundTheCentre()
    {
        KcSkinElement element;
        containerElement(element, 2001, QSize(10, 10), 2);
        addFlat(element, 4, QSize(100, 5), Qt::red);
        addFlat(element, 5, QSize(100, 5), Qt::blue);
        addFlat(element, 6, QSize(5, 10), Qt::cyan);
        addFlat(element, 7, QSize(5, 10), Qt::magenta);
        WContainer container;
        container.setSkinElement(&element);
        // Setting the element also set size limits from the 10 x 10 picture. They are lifted here,
        // or they could clamp the resize to 100 x 50.
        container.setMinimumSize(0, 0);
        container.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        container.resize(100, 50);
        // Each margin is the thickness of the strip on that side: 5 pixels of height above and
        // below, 5 of width left and right.
        QCOMPARE(container.contentsMargins(), QMargins(5, 5, 5, 5));
        const QImage image = container.grab().toImage();
        // The samples lie on the inner edge of each strip: row 4 is the last of the top one, row
        // 45 (50 - 5) the first of the bottom one.
        QCOMPARE(image.pixelColor(50, 4), QColor(Qt::red));
        QCOMPARE(image.pixelColor(50, 45), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(4, 25), QColor(Qt::cyan));
        QCOMPARE(image.pixelColor(95, 25), QColor(Qt::magenta));
        // These are the outermost pixels of the centre, from 5 to 94 across and 5 to 44 down, so a
        // frame one pixel too thick would show here.
        for (const QPoint &corner : {QPoint(5, 5), QPoint(94, 5), QPoint(5, 44), QPoint(94, 44)})
            QCOMPARE(image.pixelColor(corner), QColor(Qt::darkGreen));

        // The stretched pictures are kept between paints, but a recoloured
        // picture (a skin colour change) and a new size show at once.
        element.pixmap(4)->fill(Qt::yellow);
        QCOMPARE(container.grab().toImage().pixelColor(50, 4), QColor(Qt::yellow));
        container.resize(200, 50);
        const QImage wider = container.grab().toImage();
        // The right strip has moved to 195..199, and the centre now fills columns that did not
        // exist at the old width of 100.
        QCOMPARE(wider.pixelColor(195, 25), QColor(Qt::magenta));
        QCOMPARE(wider.pixelColor(150, 25), QColor(Qt::darkGreen));
    }

    void childrenFollowTheWindowsWidth()
    {
        KcPlaylistWindow window;
        window.applySkin();
        QCOMPARE(window.size(), QSize(300, 300));
        KcSkinElement panel;
        containerElement(panel, 2001, QSize(300, 30), 2);
        auto *container = new WContainer(&window);
        container->setMode(KeSkinMode::Editing);
        container->setSkinElement(&panel);

        KcSkinElement rightElement, justifyElement, stayElement;
        childElement(rightElement, 3, 3001, QPoint(270, 5), 2, QSize(20, 20));
        childElement(justifyElement, 7, 7001, QPoint(10, 5), 8, QSize(100, 20));
        childElement(stayElement, 5, 5001, QPoint(150, 5), 2, QSize(40, 20));
        auto *right = new TestButton(container);
        right->setSkinElement(&rightElement);
        auto *justify = new TestButton(container);
        justify->setSkinElement(&justifyElement);
        // The maximum has to leave room for growth: this child is expected to become 150 wide,
        // more than its 100 pixel picture.
        justify->setMaximumWidth(1000);
        auto *stay = new WAbstractSkinWidget(container);
        stay->setSkinElement(&stayElement);
        container->pack(2);
        container->pack(2);

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The layout follows through the event loop, so the width is polled instead of compared
        // once.
        QTRY_COMPARE(container->width(), 300);
        QCOMPARE(right->QWidget::geometry(), QRect(270, 5, 20, 20));

        window.resize(400, 300);
        QTRY_COMPARE(container->width(), 400);
        // The window gained 100 pixels, and the button moves by all of them: 270 + 100 = 370, its
        // size unchanged.
        QCOMPARE(right->QWidget::geometry(), QRect(370, 5, 20, 20));
        // The left edge stays at 10 while the width takes 50 of the 100 new pixels.
        QCOMPARE(justify->QWidget::geometry(), QRect(10, 5, 150, 20));
        // This child has the same alignment value as the button on the right, yet it keeps its
        // place: the alignment alone does not decide who moves.
        QCOMPARE(stay->geometry(), QRect(150, 5, 40, 20));

        // Shrinking back must restore the first geometry exactly, so that repeated resizes do not
        // add up to a drift.
        window.resize(300, 300);
        QTRY_COMPARE(container->width(), 300);
        QCOMPARE(right->QWidget::geometry(), QRect(270, 5, 20, 20));
    }

    void packAgainKeepsTheChildren()
    {
        KcSkinElement panel, buttonElement;
        containerElement(panel, 2001, QSize(200, 30), 1);
        childElement(buttonElement, 3, 3001, QPoint(10, 5), 1, QSize(20, 20));
        WContainer container;
        container.setSkinElement(&panel);
        // A QPointer turns null when its object is deleted, so the checks below notice a pack()
        // that destroys the child.
        QPointer<TestButton> button = new TestButton(&container);
        button->setSkinElement(&buttonElement);
        container.pack(2);
        container.pack(2);
        QVERIFY(button);
        // The second pack() must not add the same child to the layout again.
        QCOMPARE(container.layout()->count(), 1);
        container.pack(1);
        QVERIFY(button);
        QCOMPARE(container.layout()->count(), 1);
    }

    void bordersPassPressesOn()
    {
        KcSkinElement header;
        containerElement(header, 2003, QSize(100, 10), 1);
        WContainer container;
        container.setSkinElement(&header);
        QVERIFY(container.isBorderContainer());
        QVERIFY(container.hasMouseTracking());
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // The event starts out accepted, so finding it ignored afterwards proves that the
        // container refused it. An ignored press goes on to the parent widget, if there is one.
        press.accept();
        QApplication::sendEvent(&container, &press);
        QVERIFY(!press.isAccepted());
    }
};

QTEST_MAIN(TestWContainer)
#include "tst_wcontainer.moc"
