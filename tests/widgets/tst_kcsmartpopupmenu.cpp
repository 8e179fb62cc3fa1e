// Which presses close a popup menu tree on their release.
#include "widgets/kcsmartpopupmenu.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace
{
// Sends synthetic mouse and key events straight to popup menus, then checks which menus are still
// visible and what currentMenu() reports. The helpers turn an action into a point inside its menu
// and a click into a press followed by a release. Each test waits until a menu is exposed before
// sending it events. Outcomes that may arrive through the event loop are polled for, or given a
// short wait when nothing is expected to change.
void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton)
{
    // buttons() describes the state after the event, so a release reports no held button while
    // button() still names the one let go.
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    // Delivery is synchronous, so the event can live on the stack and its direct effects are
    // visible on return.
    QApplication::sendEvent(widget, &event);
}

void click(QWidget *widget, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(widget, QEvent::MouseButtonPress, pos, button);
    sendMouse(widget, QEvent::MouseButtonRelease, pos, button);
}

QPoint centreOf(QMenu *menu, QAction *action)
{
    // actionGeometry() is in the menu's own coordinates, which is what sendMouse() takes before
    // mapping to global ones.
    return menu->actionGeometry(action).center();
}
} // namespace

class TestKcSmartPopupMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pickInSubmenuClosesTree()
    {
        KcSmartPopupMenu root;
        root.addAction(QStringLiteral("One"));
        auto *sub = new KcSmartPopupMenu(&root);
        sub->setTitle(QStringLiteral("More"));
        QAction *deep = sub->addAction(QStringLiteral("Deep"));
        root.addMenu(sub);
        QSignalSpy triggered(deep, &QAction::triggered);
        root.popup(QPoint(100, 100));
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QCOMPARE(KcSmartPopupMenu::currentMenu(), &root);
        sub->popup(root.mapToGlobal(root.rect().topRight()));
        QVERIFY(QTest::qWaitForWindowExposed(sub));
        // With the submenu open as well, the current menu is still the root of the tree, not the
        // innermost popup.
        QCOMPARE(KcSmartPopupMenu::currentMenu(), &root);

        click(sub, centreOf(sub, deep));
        // The trigger must have happened by the time click() returns; only the hiding below may
        // come later.
        QCOMPARE(triggered.size(), 1);
        QTRY_VERIFY(!root.isVisible());
        QVERIFY(!sub->isVisible());
        QCOMPARE(KcSmartPopupMenu::currentMenu(), nullptr);
    }

    void pressesThatKeepTheMenuOpen_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("button");
        // The button travels as an int to match its column and is cast back where the click is
        // sent.
        QTest::newRow("separator") << "separator" << int(Qt::LeftButton);
        QTest::newRow("disabled item") << "disabled" << int(Qt::LeftButton);
        QTest::newRow("disabled item, right button") << "disabled" << int(Qt::RightButton);
    }
    void pressesThatKeepTheMenuOpen()
    {
        QFETCH(QString, target);
        QFETCH(int, button);
        KcSmartPopupMenu menu;
        menu.addAction(QStringLiteral("First"));
        QAction *separator = menu.addSeparator();
        QAction *disabled = menu.addAction(QStringLiteral("Disabled"));
        disabled->setEnabled(false);
        menu.addAction(QStringLiteral("Last"));
        menu.popup(QPoint(100, 100));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        click(&menu, centreOf(&menu, target == "separator" ? separator : disabled), Qt::MouseButton(button));
        // Lets a hide queued by the release run; without this wait the visibility check could pass
        // too early.
        QTest::qWait(20);
        QVERIFY(menu.isVisible());
        QCOMPARE(KcSmartPopupMenu::currentMenu(), &menu);
        menu.hide();
    }

    // A menu opened by a press gets that press's release without the press:
    // what the previous menu's pick decided must not close it.
    void releaseWithoutPressKeepsNewMenuOpen()
    {
        KcSmartPopupMenu first;
        QAction *pick = first.addAction(QStringLiteral("Pick"));
        first.popup(QPoint(100, 100));
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        click(&first, centreOf(&first, pick));
        QTRY_VERIFY(!first.isVisible());

        KcSmartPopupMenu second;
        QAction *item = second.addAction(QStringLiteral("Item"));
        second.popup(QPoint(200, 200));
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        // The release lands on an enabled item, so only the absence of a press on this menu can
        // keep it open.
        sendMouse(&second, QEvent::MouseButtonRelease, centreOf(&second, item));
        QTest::qWait(20);
        QVERIFY(second.isVisible());
        second.hide();
    }

    void escapeHidesOnlyTheMenuThatHasTheKey()
    {
        KcSmartPopupMenu root;
        root.addAction(QStringLiteral("One"));
        auto *sub = new KcSmartPopupMenu(&root);
        sub->addAction(QStringLiteral("Deep"));
        root.addMenu(sub)->setText(QStringLiteral("More"));
        root.popup(QPoint(100, 100));
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        sub->popup(root.mapToGlobal(root.rect().topRight()));
        QVERIFY(QTest::qWaitForWindowExposed(sub));
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Sent to the submenu directly, so the result does not depend on which window has keyboard
        // focus.
        QApplication::sendEvent(sub, &escape);
        QTRY_VERIFY(!sub->isVisible());
        QVERIFY(root.isVisible());
        QCOMPARE(KcSmartPopupMenu::currentMenu(), &root);
        root.hide();
        // Checked without polling: hiding the root must clear the current menu before hide()
        // returns.
        QCOMPARE(KcSmartPopupMenu::currentMenu(), nullptr);
    }
};

QTEST_MAIN(TestKcSmartPopupMenu)
#include "tst_kcsmartpopupmenu.moc"
