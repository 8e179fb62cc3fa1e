// The button base: size from its frames, anchoring inside a growing parent,
// and middle and right clicks.
#include "skinfixture.h"
#include "widgets/wabstracrbutton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace
{
// A minimal button with an empty paintEvent, so that size, anchoring and clicks can be tested
// without drawing.
class TestButton : public WAbstracrButton
{
public:
    explicit TestButton(QWidget *parent = nullptr, int frames = 0) : WAbstracrButton(parent)
    {
        // Has to be set before setSkinElement(), which works out the button's width from the frame
        // count.
        frameCount = frames;
    }

protected:
    void paintEvent(QPaintEvent *) override {}
};

// Fills an element with a position, an alignment and a flat red picture 20 px high. The width is
// that of the whole strip, not of one frame.
void buttonElement(KcSkinElement &element, const QPoint &position, int alignment, int baseWidth = 40)
{
    element.type = 3;
    element.id = 3001;
    element.setProperty(1, position);
    element.setProperty(70, alignment);
    skinfixture::addFlat(element, 1, QSize(baseWidth, 20), Qt::red);
}

// Delivers the event at once, without a shown window. The held buttons are those after the event,
// so a release leaves its own button out.
void sendMouse(QWidget *widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Stands in for the pointer entering or leaving, as the real cursor plays no part in these tests.
void hover(QWidget *widget, bool inside)
{
    if (inside) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(widget, &leave);
    }
}
} // namespace

class TestWAbstracrButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void anchoring_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("growth");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("right, 30") << 2 << 30 << QRect(130, 10, 40, 20);
        // Centre takes half the growth, 15, and an odd growth of 31 rounds down to the same 15.
        QTest::newRow("centre, 30") << 132 << 30 << QRect(115, 10, 40, 20);
        QTest::newRow("centre, 31") << 132 << 31 << QRect(115, 10, 40, 20);
        QTest::newRow("horizontal centre stays") << 4 << 30 << QRect(100, 10, 40, 20);
        QTest::newRow("left goes back to its place") << 1 << 30 << QRect(100, 10, 40, 20);
        // The left edge stays and half the growth goes into the width: 40 + 15 = 55.
        QTest::newRow("justify widens by half") << 8 << 30 << QRect(100, 10, 55, 20);
        // A negative growth moves the button back by the same rule: 100 - 20 = 80.
        QTest::newRow("shrinking, right") << 2 << -20 << QRect(80, 10, 40, 20);
    }
    void anchoring()
    {
        QFETCH(int, alignment);
        QFETCH(int, growth);
        QFETCH(QRect, expected);
        QWidget parent;
        parent.resize(200, 50);
        KcSkinElement element;
        buttonElement(element, QPoint(100, 10), alignment);
        TestButton button(&parent);
        button.setSkinElement(&element);
        // The first run records the parent and moves nothing.
        QCOMPARE(button.QWidget::geometry(), QRect(100, 10, 40, 20));
        // QWidget clamps a new geometry to the minimum and maximum size; with both opened, the
        // justify row can reach its 55 px.
        button.setMinimumSize(0, 0);
        button.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        parent.resize(200 + growth, 50);
        // The parent has to be resized first, as the call reads its current size; the rectangle
        // passed in is not used as the place.
        button.setGeometry(QRect(0, 0, 1, 1));
        QCOMPARE(button.QWidget::geometry(), expected);
        // Nothing changes while the parent keeps its size.
        button.setGeometry(QRect());
        QCOMPARE(button.QWidget::geometry(), expected);
    }

    void widthFromFrames_data()
    {
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("width");
        // Without a frame count the whole 100 px strip is the button's width; with four frames it
        // is 100 / 4 = 25.
        QTest::newRow("no frame count") << 0 << 100;
        QTest::newRow("four frames") << 4 << 25;
    }
    void widthFromFrames()
    {
        QFETCH(int, frames);
        QFETCH(int, width);
        KcSkinElement element;
        buttonElement(element, QPoint(3, 4), 0, 100);
        TestButton button(nullptr, frames);
        button.setSkinElement(&element);
        QCOMPARE(button.size(), QSize(width, 20));
        QCOMPARE(button.pos(), QPoint(3, 4));
    }

    void rightClickCountsOnlyOverTheButton()
    {
        KcSkinElement element;
        buttonElement(element, QPoint(0, 0), 0);
        TestButton button;
        button.setSkinElement(&element);
        QSignalSpy right(&button, &WAbstracrButton::signalRightClicked);
        QSignalSpy middle(&button, &WAbstracrButton::signalMiddleClicked);
        QSignalSpy clicked(&button, &QAbstractButton::clicked);

        hover(&button, true);
        sendMouse(&button, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
        // The pointer leaves between press and release, so the right click must not be announced.
        hover(&button, false);
        sendMouse(&button, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
        QCOMPARE(right.size(), 0);

        hover(&button, true);
        sendMouse(&button, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        // The left button is held during a whole right click. The right click is announced, and
        // the left one stays pending until its own release below.
        sendMouse(&button, QEvent::MouseButtonPress, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
        sendMouse(&button, QEvent::MouseButtonRelease, Qt::RightButton, Qt::LeftButton);
        QCOMPARE(right.size(), 1);
        QCOMPARE(clicked.size(), 0);
        sendMouse(&button, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
        // The spies count from the start of the test, so an unchanged 1 means the left release
        // added no right click.
        QCOMPARE(right.size(), 1);
        QCOMPARE(clicked.size(), 1);

        // No new hover is needed, since the button has not been left since the last enter.
        sendMouse(&button, QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton);
        sendMouse(&button, QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton);
        QCOMPARE(middle.size(), 1);
    }
};

QTEST_MAIN(TestWAbstracrButton)
#include "tst_wabstracrbutton.moc"
