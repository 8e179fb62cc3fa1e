// The real player's windows under a window manager (openbox), with and
// without a tray host (trayer), driven through xdotool: every way of hiding
// the player has a way back that restores the windows as they were, the
// restore sticks, and the next start shows the player; menus open at their
// buttons after the windows were mapped anew.
#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/fixtures/programfolder.h"
#include "tests/fixtures/runtool.h"
#include "tests/fixtures/windowmanager.h"

#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <memory>

namespace
{
// How the player is hidden and brought back.
enum Way {
    MinimiseButton, // the player's "_" button (Minimize to taskbar)
    GlobalKey,      // Meta+Alt+C
    TrayClick,      // a left click on the tray icon
    TrayMenu,       // the tray menu's first entry, "Show/Hide player"
    TaskbarEntry,   // the window manager activates the hidden parent
    PlayerRestore,  // the window manager activates the player window
};

struct Window {
    QString id;
    QRect geometry;
};

bool xdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(kctest::waitMs(20000)) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

void click(const QPoint &at, int button = 1)
{
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
             QStringLiteral("click"), QString::number(button)});
}

// Out of the way of every window, so that no tooltip shows.
void parkPointer()
{
    xdotool({QStringLiteral("mousemove"), QStringLiteral("1270"), QStringLiteral("5")});
}

// A helper program (window manager, tray host), stopped with its owner.
struct Helper {
    QProcess process;
    ~Helper()
    {
        process.kill();
        process.waitForFinished(kctest::waitMs(5000));
    }
};

std::unique_ptr<Helper> helper(const QString &program, const QStringList &arguments)
{
    auto started = std::make_unique<Helper>();
    started->process.start(program, arguments);
    if (!started->process.waitForStarted(kctest::waitMs(5000)))
        return nullptr;
    return started;
}
} // namespace

class TestX11PlayerWindows : public QObject
{
    Q_OBJECT

    ProgramFolder folder;
    WindowManager windowManager;
    std::unique_ptr<Helper> trayHost;

    // The mapped windows of the running player, by their size: the skinned
    // windows are larger than 40 x 40, the tray icon is smaller, the hidden
    // parent is 1 x 1.
    QList<Window> mappedWindows(bool small = false)
    {
        QList<Window> found;
        for (const QString &id : visibleWindowsOf(folder.player()->processId())) {
            const QRect geometry = windowGeometry(id);
            const bool isSmall = geometry.width() > 1 && geometry.width() < 40;
            if (geometry.width() > 1 && isSmall == small)
                found << Window{id, geometry};
        }
        return found;
    }

    // The geometries of the skinned windows on screen, sorted.
    QList<QRect> onScreen()
    {
        QList<QRect> rects;
        for (const Window &window : mappedWindows())
            rects << window.geometry;
        std::sort(rects.begin(), rects.end(), [](const QRect &a, const QRect &b) {
            return std::make_pair(a.top(), a.left()) < std::make_pair(b.top(), b.left());
        });
        return rects;
    }

    // The managed window of the player's pid named "Kestrella" that is width
    // wide, mapped or not: 1 for the hidden parent, 300 for the player.
    QString namedWindow(int width)
    {
        const QString pid = QString::number(folder.player()->processId());
        const QStringList ids =
            runTool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--pid"), pid,
                                                QStringLiteral("--name"), QStringLiteral("^Kestrella$")})
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &id : ids) {
            const bool managed =
                runTool(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("WM_STATE")})
                    .contains(QStringLiteral("window state"));
            if (managed && windowGeometry(id).width() == width)
                return id;
        }
        return QString();
    }

    // The tray host of a test function; false when it cannot run.
    bool startTrayHost()
    {
        trayHost = helper(QStringLiteral("trayer"),
                          {QStringLiteral("--edge"), QStringLiteral("bottom"), QStringLiteral("--widthtype"),
                           QStringLiteral("pixel"), QStringLiteral("--width"), QStringLiteral("100")});
        if (!trayHost)
            return false;
        // The tray host owns the tray once its panel is mapped.
        const QString pid = QString::number(trayHost->process.processId());
        return QTest::qWaitFor(
            [&] {
                return !runTool(QStringLiteral("xdotool"),
                                {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                 QStringLiteral("--pid"), pid})
                            .isEmpty();
            },
            kctest::waitMs(10000));
    }

    // Starts the player with the shipped skin in a fresh folder and waits for
    // its three windows, and for its tray icon when a tray host runs.
    bool startShown(bool tray)
    {
        if (!folder.make({kctree::bin("/plugins/bassengine.so")}) || !folder.useShippedSkin())
            return false;
        folder.setPlatform(QStringLiteral("xcb"));
        return restartShown(tray);
    }

    // Starts the player again in the same folder.
    bool restartShown(bool tray)
    {
        if (!folder.start())
            return false;
        return folder.waitFor([&] { return onScreen().size() == 3 && mappedWindows(true).isEmpty() != tray; },
                              60000);
    }

    void act(Way way)
    {
        const QRect player = onScreen().value(0);
        switch (way) {
        case MinimiseButton:
            click(player.topLeft() + QPoint(272, 8));
            break;
        case GlobalKey:
            parkPointer();
            xdotool({QStringLiteral("key"), QStringLiteral("super+alt+c")});
            break;
        case TrayClick:
            click(mappedWindows(true).value(0).geometry.center());
            break;
        case TrayMenu: {
            // The skinned windows are away: the menu is the one window shown.
            click(mappedWindows(true).value(0).geometry.center(), 3);
            QRect menu;
            QVERIFY(folder.waitFor(
                [&] {
                    const QList<Window> shown = mappedWindows();
                    menu = shown.size() == 1 ? shown.constFirst().geometry : QRect();
                    return !menu.isNull();
                },
                10000));
            click(menu.topLeft() + QPoint(menu.width() / 2, 12));
            break;
        }
        case TaskbarEntry:
            xdotool({QStringLiteral("windowactivate"), namedWindow(1)});
            break;
        case PlayerRestore:
            xdotool({QStringLiteral("windowactivate"), namedWindow(300)});
            break;
        }
        parkPointer();
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (const QString missing = windowManager.startWith({"xdotool", "xwininfo"}); !missing.isEmpty())
            QSKIP(qPrintable(missing));
    }

    void cleanup() { trayHost.reset(); }

    void hiddenAndBack_data()
    {
        QTest::addColumn<int>("hide");
        QTest::addColumn<int>("restore");
        QTest::addColumn<bool>("tray");
        QTest::newRow("minimise, global key, tray host") << int(MinimiseButton) << int(GlobalKey) << true;
        QTest::newRow("minimise, global key, no tray host") << int(MinimiseButton) << int(GlobalKey) << false;
        QTest::newRow("minimise, tray click") << int(MinimiseButton) << int(TrayClick) << true;
        QTest::newRow("minimise, tray menu") << int(MinimiseButton) << int(TrayMenu) << true;
        QTest::newRow("minimise, taskbar entry") << int(MinimiseButton) << int(TaskbarEntry) << false;
        QTest::newRow("minimise, window manager restores the player")
            << int(MinimiseButton) << int(PlayerRestore) << false;
        QTest::newRow("global key twice, tray host") << int(GlobalKey) << int(GlobalKey) << true;
        QTest::newRow("global key twice, no tray host") << int(GlobalKey) << int(GlobalKey) << false;
        QTest::newRow("tray click twice") << int(TrayClick) << int(TrayClick) << true;
    }

    void hiddenAndBack()
    {
        QFETCH(int, hide);
        QFETCH(int, restore);
        QFETCH(bool, tray);
        if (tray && !startTrayHost())
            QSKIP("trayer, the tray host, cannot run here");
        QVERIFY(startShown(tray));
        parkPointer();
        const QList<QRect> before = onScreen();

        act(Way(hide));
        QVERIFY2(folder.waitFor([this] { return onScreen().isEmpty(); }, 10000),
                 "the player stays on screen");
        act(Way(restore));
        QVERIFY2(folder.waitFor([&] { return onScreen() == before; }, 10000),
                 "the player does not come back");
        // The restore sticks: nothing sends the windows back.
        QTest::qWait(1500);
        QCOMPARE(onScreen(), before);

        QCOMPARE(folder.quit(20000), 0);
        QVERIFY2(restartShown(tray), "the next start does not show the player");
        QCOMPARE(onScreen(), before);
        QCOMPARE(folder.quit(20000), 0);
    }

    // The playlist's Add, Remove, Misc and Sort menus open at their buttons,
    // and the windows stay where they were, after the windows came back from
    // the tray and after the stay-on-top toggle re-created them: a window
    // mapped anew may be reported at the screen's origin.
    void menusOpenAtTheirButtons()
    {
        if (!startTrayHost())
            QSKIP("trayer, the tray host, cannot run here");
        QVERIFY(startShown(true));
        parkPointer();
        const QList<QRect> before = onScreen();
        const QPoint player = before.value(0).topLeft();
        const QPoint playlist = before.value(2).topLeft();
        // The menu buttons sit along the playlist's bottom edge.
        const int buttons = before.value(2).height() - 11;
        const auto menusAtButtons = [&] {
            for (int button : {6, 24, 42, 60}) {
                click(playlist + QPoint(button + 8, buttons));
                QRect menu;
                QVERIFY(folder.waitFor(
                    [&] {
                        const QList<QRect> shown = onScreen();
                        for (const QRect &window : shown)
                            if (!before.contains(window))
                                menu = window;
                        return shown.size() == 4;
                    },
                    10000));
                QCOMPARE(menu.topLeft(), playlist + QPoint(button, buttons + 7));
                xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
                QVERIFY(folder.waitFor([this] { return onScreen().size() == 3; }, 10000));
            }
        };
        for (int round = 0; round < 4; ++round) {
            act(GlobalKey);
            QVERIFY(folder.waitFor([this] { return onScreen().isEmpty(); }, 10000));
            act(GlobalKey);
            QVERIFY(folder.waitFor([&] { return onScreen() == before; }, 10000));
            menusAtButtons();
            if (QTest::currentTestFailed())
                return;
            click(player + QPoint(65, 117));
            parkPointer();
            folder.waitFor([&] { return onScreen() == before; }, 10000);
            QCOMPARE(onScreen(), before);
            menusAtButtons();
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(folder.quit(20000), 0);
    }
};

QTEST_GUILESS_MAIN(TestX11PlayerWindows)
#include "tst_x11_playerwindows.moc"
