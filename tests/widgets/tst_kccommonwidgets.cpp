// Mouse gestures, the input dialog and the button group.
#include "common/kcbuttongroup.h"
#include "widgets/kcinputdialog.h"
#include "widgets/kcmousegestures.h"

#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// Each test builds its own widgets on the stack. Strokes are sent as press and release pairs
// without moves between, and the dialog tests queue their keys before exec() blocks.
class TestKcCommonWidgets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rightButtonStrokes_data()
    {
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<int>("gesture");
        using Gesture = KcMouseGestures::Gesture;
        // One pixel under the limit: 99 gives nothing, 100 in the next row gives a gesture. A 0 in
        // this column means that no signal is expected.
        QTest::newRow("99 px") << QPoint(99, 0) << 0;
        QTest::newRow("100 px right") << QPoint(100, 0) << int(Gesture::Right);
        QTest::newRow("100 px left") << QPoint(-100, 0) << int(Gesture::Left);
        QTest::newRow("120 px down") << QPoint(0, 120) << int(Gesture::Down);
        QTest::newRow("120 px up") << QPoint(0, -120) << int(Gesture::Up);
        // The sides add up to 110 and still no gesture is expected, so their sum alone must not
        // decide.
        QTest::newRow("diagonal 60/50") << QPoint(60, 50) << 0;
        QTest::newRow("mostly right 100/20") << QPoint(100, 20) << int(Gesture::Right);
        QTest::newRow("equal sides") << QPoint(50, 50) << 0;
    }
    void rightButtonStrokes()
    {
        QFETCH(QPoint, delta);
        QFETCH(int, gesture);
        QListWidget list;
        list.resize(400, 400);
        KcMouseGestures gestures(&list);
        gestures.enabled = true;
        gestures.buttons = Qt::RightButton;
        QSignalSpy activated(&gestures, &KcMouseGestures::activated);
        // Far enough inside the 400 by 400 list that the strokes end within it too: 120 up from
        // here is y = 30.
        const QPoint from(150, 150);
        // A list view gets its mouse events on the viewport, so the events go there although the
        // gestures were attached to the list.
        QTest::mousePress(list.viewport(), Qt::RightButton, {}, from);
        QTest::mouseRelease(list.viewport(), Qt::RightButton, {}, from + delta);
        QCOMPARE(activated.size(), gesture ? 1 : 0);
        // Without a gesture the spy is empty, and first() must not be called on an empty list.
        if (gesture)
            QCOMPARE(activated.first().first().toInt(), gesture);
    }

    void otherButtonIsNoGestureAndReachesTheWidget()
    {
        QListWidget list;
        list.resize(400, 400);
        list.addItems({QStringLiteral("a"), QStringLiteral("b")});
        KcMouseGestures gestures(&list);
        gestures.enabled = true;
        gestures.buttons = Qt::RightButton;
        QSignalSpy activated(&gestures, &KcMouseGestures::activated);
        QSignalSpy pressed(&list, &QListWidget::itemPressed);
        const QPoint row = list.visualItemRect(list.item(1)).center();
        QTest::mousePress(list.viewport(), Qt::LeftButton, {}, row);
        // 150 pixels would be long enough for a stroke to the right, so only the button can rule
        // it out.
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, row + QPoint(150, 0));
        QCOMPARE(activated.size(), 0);
        // One itemPressed shows that the press was passed on to the list and not swallowed.
        QCOMPARE(pressed.size(), 1);
    }

    void inputDialogOpensCentredAndReturnAccepts()
    {
        QWidget parent;
        parent.setGeometry(100, 100, 600, 400);
        KcInputDialog dialog(&parent);
        QCOMPARE(dialog.geometry().center(), parent.geometry().center());
        QCOMPARE(dialog.width(), 330);
        dialog.setText(QStringLiteral("New preset"));
        // exec() blocks in its own event loop, so the key press is queued first and runs once that
        // loop turns.
        QTimer::singleShot(0, &dialog, [&dialog] {
            QTest::keyClick(dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit")), Qt::Key_Return);
        });
        QCOMPARE(dialog.exec(), 1);
        QCOMPARE(dialog.text(), QStringLiteral("New preset"));
    }

    // The proposed name ("Unnamed", "New preset") is selected: what the user
    // types replaces it.
    void inputDialogTypingReplacesTheProposedText()
    {
        KcInputDialog dialog;
        dialog.setText(QStringLiteral("Unnamed"));
        auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit"));
        QTimer::singleShot(0, &dialog, [&dialog, edit] {
            // Keys wait until the line edit has the focus. On a timeout this macro only leaves the
            // lambda, with the dialog still open.
            QTRY_COMPARE(dialog.focusWidget(), edit);
            QTest::keyClicks(edit, QStringLiteral("Road trip"));
            QTest::keyClick(edit, Qt::Key_Return);
        });
        // Ends exec() after ten seconds if the keys never arrive, so the test fails on the result
        // below instead of hanging.
        QTimer::singleShot(10000, &dialog, &QDialog::reject);
        QCOMPARE(dialog.exec(), 1);
        QCOMPARE(dialog.text(), QStringLiteral("Road trip"));
    }

    void buttonGroupChecksByIdAndIgnoresUnknownIds()
    {
        QWidget parent;
        KcButtonGroup group;
        auto *first = new QRadioButton(&parent);
        auto *second = new QRadioButton(&parent);
        group.addButton(first, 4);
        group.addButton(second, 7);
        group.setCheckedId(7);
        QVERIFY(second->isChecked());
        // No button has id 5, which lies between the two in use. The earlier choice must survive.
        group.setCheckedId(5);
        QVERIFY(second->isChecked());
        QVERIFY(!first->isChecked());
    }
};

QTEST_MAIN(TestKcCommonWidgets)
#include "tst_kccommonwidgets.moc"
