// Skinned widgets as layout items: whatever geometry a layout hands them,
// they keep their skin place, and follow a growing parent by their anchoring
// (justify: a label takes half the change, a line edit all of it).
#include "skins/kcskinelement.h"
#include "skins/keskinproperty.h"
#include "widgets/wlabel.h"
#include "widgets/wlineedit.h"

#include <QTest>

namespace
{
// The skin place each widget starts from; the expected rectangles are offsets from it for a parent
// that grows by 40 px.
const QRect Place(10, 10, 50, 12);
} // namespace

class TestSkinLayoutItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void anchoringFollowsTheParentsWidth_data()
    {
        QTest::addColumn<bool>("lineEdit");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QRect>("expected");
        // The parent widens by 40, so right moves by 40 and centre by half of it, 20, for both
        // kinds of widget.
        for (const bool lineEdit : {false, true}) {
            const char *kind = lineEdit ? "line edit" : "label";
            QTest::addRow("%s, right", kind) << lineEdit << 2 << Place.translated(40, 0);
            QTest::addRow("%s, centre", kind) << lineEdit << 132 << Place.translated(20, 0);
            QTest::addRow("%s, none", kind) << lineEdit << 4 << Place;
        }
        // Only the right edge moves: the label goes from 50 to 70 px wide, the line edit in the
        // next row to 90.
        QTest::newRow("label, justify grows by half the change") << false << 8 << Place.adjusted(0, 0, 20, 0);
        QTest::newRow("line edit, justify grows by the whole change")
            << true << 8 << Place.adjusted(0, 0, 40, 0);
    }
    void anchoringFollowsTheParentsWidth()
    {
        QFETCH(bool, lineEdit);
        QFETCH(int, alignment);
        QFETCH(QRect, expected);
        // Declared before the parent, so it is destroyed after the widgets that were given it.
        KcSkinElement element;
        element.setProperty(SkinPropertyGeometry, Place);
        element.setProperty(SkinPropertyAlignment, alignment);
        element.setProperty(SkinPropertyAlignmentText, int(Qt::AlignLeft));
        QWidget parent;
        parent.setGeometry(0, 0, 200, 100);
        QWidget *widget = nullptr;
        // The same object seen as a layout item. QWidget::setGeometry is not virtual, so calls
        // through this pointer take the path a layout takes.
        QLayoutItem *item = nullptr;
        if (lineEdit) {
            auto *field = new WLineEdit(&parent);
            field->setSkinElement(&element);
            widget = field;
            item = field;
        } else {
            auto *label = new WLabel(&parent);
            label->setSkinElement(&element);
            widget = label;
            item = label;
        }
        QCOMPARE(widget->geometry(), Place);

        // The rectangle handed in is meant to be ignored; with the parent still 200 wide nothing
        // may move.
        item->setGeometry(QRect(0, 0, 1, 1));
        QCOMPARE(widget->geometry(), Place);

        parent.resize(240, 100);
        item->setGeometry(QRect(0, 0, 1, 1));
        QCOMPARE(widget->geometry(), expected);
        // A second run at the same parent width must not add the change again: a right-anchored
        // widget stays at x 50 instead of going on to 90.
        item->setGeometry(QRect(0, 0, 1, 1));
        QCOMPARE(widget->geometry(), expected);
    }
};

QTEST_MAIN(TestSkinLayoutItem)
#include "tst_skinlayoutitem.moc"
