// A real X server closes an open skinned menu on a press anywhere outside
// it; a press on one of our windows still reaches that window, and a menu
// opened by a press stays open after that press's release.
#include "skinfixture.h"
#include "tests/fixtures/kctesttime.h"
#include "widgets/kcmenu.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace
{
// Counts the presses that reach it and can open a menu from inside the press handler, while the
// button is still down. The menu is borrowed, not owned, and popup returns without waiting for a
// choice.
class PressTarget : public QWidget
{
public:
    int presses = 0;
    KcMenu *menuOnPress = nullptr;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        ++presses;
        if (menuOnPress)
            menuOnPress->popup(event->globalPosition().toPoint());
    }
};

// Blocks until xdotool exits; a program that cannot start or crashes gives a negative code and so
// false. Success only means the input was sent: the events reach the widgets later through the
// event loop, so callers poll for the effect.
bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

void menuElement(KcSkinElement &element)
{
    element.type = 21;
    element.id = 21001;
    const QImage rows =
        skinfixture::stripes(QSize(120, 100), {Qt::darkBlue, Qt::blue, Qt::cyan, Qt::gray, Qt::darkGray}, 20);
    for (int role : {1, 8, 9})
        skinfixture::addPixmap(element, role, rows);
}
} // namespace

class TestX11KcMenu : public QObject
{
    Q_OBJECT

    KcSkinElement element;

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase skips the whole class, so no test runs without the tool.
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is not installed (scripts/install-deps installs it)");
        menuElement(element);
    }

    void pressOutsideCloses()
    {
        PressTarget target;
        target.setGeometry(400, 400, 200, 100);
        target.show();
        QVERIFY(QTest::qWaitForWindowExposed(&target));
        KcMenu menu;
        menu.addAction(QStringLiteral("One"));
        menu.addAction(QStringLiteral("Two"));
        menu.setSkinElement(&element);

        menu.popup(QPoint(100, 100));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        // (5, 5) lies outside both the menu and the target, which covers x 400 to 599 and y 400 to
        // 499.
        QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("5"), QStringLiteral("5"),
                         QStringLiteral("click"), QStringLiteral("1")}));
        QTRY_VERIFY_WITH_TIMEOUT(!menu.isVisible(), kctest::waitMs(10000));

        menu.popup(QPoint(100, 100));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        // This point is inside the target, so one press has to do two things: close the menu and
        // arrive at the window below it.
        QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("500"), QStringLiteral("450"),
                         QStringLiteral("click"), QStringLiteral("1")}));
        QTRY_VERIFY_WITH_TIMEOUT(!menu.isVisible(), kctest::waitMs(10000));
        // Exactly 1 also shows that the earlier press at (5, 5) did not reach the target.
        QTRY_COMPARE_WITH_TIMEOUT(target.presses, 1, kctest::waitMs(10000));
    }

    void menuOpenedByAPressSurvivesItsRelease()
    {
        PressTarget target;
        target.setGeometry(400, 400, 200, 100);
        KcMenu menu;
        QAction *item = menu.addAction(QStringLiteral("Item"));
        menu.addAction(QStringLiteral("Other"));
        menu.setSkinElement(&element);
        // An earlier pick leaves its decision behind.
        menu.popup(QPoint(100, 100));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        // Taken once the menu is exposed, when its position on the screen is settled; xdotool
        // needs screen coordinates.
        const QPoint onItem = menu.mapToGlobal(menu.actionGeometry(item).center());
        QVERIFY(xdotool({QStringLiteral("mousemove"), QString::number(onItem.x()),
                         QString::number(onItem.y()), QStringLiteral("click"), QStringLiteral("1")}));
        QTRY_VERIFY_WITH_TIMEOUT(!menu.isVisible(), kctest::waitMs(10000));

        target.menuOnPress = &menu;
        target.show();
        // Active before the press, as a window a user presses on is: its
        // activation arriving once the menu is open would close the menu.
        target.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&target));
        // Press and release are sent separately so that the menu can be checked while the button
        // is held. The target's handler opens it at the pointer.
        QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("450"), QStringLiteral("420"),
                         QStringLiteral("mousedown"), QStringLiteral("3")}));
        QTRY_VERIFY_WITH_TIMEOUT(menu.isVisible(), kctest::waitMs(10000));
        QVERIFY(xdotool({QStringLiteral("mouseup"), QStringLiteral("3")}));
        // A fixed wait, since there is no change to poll for: the release needs time to arrive,
        // and the menu must still be open afterwards.
        QTest::qWait(300);
        QVERIFY(menu.isVisible());
        menu.hide();
    }
};

QTEST_MAIN(TestX11KcMenu)
#include "tst_x11_kcmenu.moc"
