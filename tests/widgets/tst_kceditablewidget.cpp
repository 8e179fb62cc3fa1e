// The editing-mode drag as each skinned widget runs it: a press selects,
// a drag and the arrow keys move, a release lets go, each with its signal;
// outside the editing modes nothing moves, and a press reaches the window
// below only for the widgets that let the mouse through.
#include "mouseevents.h"

#include "widgets/kcstaticimage.h"
#include "widgets/wbutton.h"
#include "widgets/wdisplay.h"
#include "widgets/wlabel.h"
#include "widgets/wlineedit.h"
#include "widgets/wscrollbar.h"
#include "widgets/wstarrating.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace
{
using Factory = QWidget *(*)(QWidget *);

template <typename Widget> QWidget *make(QWidget *parent)
{
    return new Widget(parent);
}

// The window below: counts the presses that reach it.
class Below : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        ++presses;
        event->accept();
    }
};

KaSkinable *skinable(QWidget *widget)
{
    return dynamic_cast<KaSkinable *>(widget);
}
} // namespace

Q_DECLARE_METATYPE(Factory)

class TestKcEditableWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dragAndKeysInEditingMode_data()
    {
        QTest::addColumn<Factory>("factory");
        QTest::addColumn<bool>("moves");
        QTest::addColumn<int>("pressesBelow");
        QTest::newRow("display") << Factory(make<WDisplay>) << true << 0;
        QTest::newRow("line edit") << Factory(make<WLineEdit>) << true << 0;
        QTest::newRow("label") << Factory(make<WLabel>) << true << 0;
        QTest::newRow("button") << Factory(make<WButton>) << true << 0;
        QTest::newRow("star rating") << Factory(make<WStarRating>) << true << 1;
        QTest::newRow("drawn widget") << Factory(make<KcStaticImage>) << true << 1;
        // Its scroll area places the bar: keys scroll it in every mode.
        QTest::newRow("scroll bar") << Factory(make<WScrollBar>) << false << 0;
    }
    void dragAndKeysInEditingMode()
    {
        QFETCH(Factory, factory);
        QFETCH(bool, moves);
        QFETCH(int, pressesBelow);
        Below below;
        below.resize(200, 100);
        QWidget *widget = factory(&below);
        widget->setGeometry(10, 10, 30, 20);
        QSignalSpy selected(widget, SIGNAL(signalSelected()));
        QSignalSpy moved(widget, SIGNAL(signalMoved()));
        QSignalSpy released(widget, SIGNAL(mouseReleased()));

        press(widget, QPointF(5, 5));
        drag(widget, QPointF(15, 5));
        release(widget, QPointF(15, 5));
        QCOMPARE(below.presses, pressesBelow);
        QCOMPARE(widget->pos(), QPoint(10, 10));
        QCOMPARE(selected.count() + moved.count() + released.count(), 0);

        skinable(widget)->setMode(KeSkinMode::Editing);
        if (moves) {
            press(widget, QPointF(5, 5));
            QCOMPARE(selected.count(), 1);
            QVERIFY(skinable(widget)->isSelected());
            drag(widget, QPointF(15, 7));
            QCOMPARE(widget->pos(), QPoint(20, 12));
            // Outside the window below the widget waits at its place.
            drag(widget, QPointF(500, 7));
            QCOMPARE(widget->pos(), QPoint(20, 12));
            QCOMPARE(moved.count(), 1);
            release(widget, QPointF(15, 7));
            QCOMPARE(released.count(), 1);
            QCOMPARE(below.presses, pressesBelow);
        }
        const QPoint before = widget->pos();
        QTest::keyClick(widget, Qt::Key_Left);
        QTest::keyClick(widget, Qt::Key_Up);
        QCOMPARE(widget->pos(), moves ? before - QPoint(1, 1) : before);
        QCOMPARE(moved.count(), moves ? 3 : 0);
    }
};

QTEST_MAIN(TestKcEditableWidget)
#include "tst_kceditablewidget.moc"
