// The real player's windows under a window manager (openbox), with and
// without a tray host (trayer), driven through xdotool: every way of hiding
// the player has a way back that restores the windows as they were, the
// restore sticks, and the next start shows the player; a start in the tray
// brings every window back; menus open at their buttons after the windows
// were mapped anew; the docked group moves as one after a restart, keeps its
// shape on the screen when dragged into a corner, and stacks anew for a skin
// of other sizes; settings of an older version without the group's relations,
// and a playlist docked again under the equalizer, keep the group whole; a
// work area that shrinks under the group brings it back whole. Of the windows
// the window manager lists, none that the user cannot see is offered in the
// task list or to Alt+Tab, nor is active after the tray brought them back;
// the player brought back by the tray, the task list or a second start takes
// the keyboard from the program that had it.
#include "common/kcxmlserializer.h"
#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/fixtures/programfolder.h"
#include "tests/fixtures/runtool.h"
#include "tests/fixtures/windowmanager.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <memory>
#include <signal.h>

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
    SecondStart,    // the player started again
    None,           // nothing: the player stays on screen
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

// A press at from, a move by offset in steps, a release.
void drag(const QPoint &from, const QPoint &offset)
{
    xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
             QStringLiteral("mousedown"), QStringLiteral("1")});
    constexpr int Steps = 12;
    for (int step = 1; step <= Steps; ++step) {
        const QPoint at = from + offset * step / Steps;
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    }
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

// The rectangles relative to the first one: the shape of a group.
QList<QRect> shape(const QList<QRect> &rects)
{
    QList<QRect> relative;
    for (const QRect &rect : rects)
        relative << rect.translated(-rects.value(0).topLeft());
    return relative;
}

// The windows stack touching, each under the one before, on one left edge.
bool stacked(const QList<QRect> &rects)
{
    for (qsizetype i = 1; i < rects.size(); ++i)
        if (rects.at(i).top() != rects.at(i - 1).bottom() + 1 || rects.at(i).left() != rects.at(0).left())
            return false;
    return rects.size() == 3;
}

QString describe(const QList<QRect> &rects)
{
    QStringList parts;
    for (const QRect &r : rects)
        parts << QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    return parts.join(QStringLiteral("; "));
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

    // The windows of the player that the window manager lists as its
    // clients and offers the user (no skip-taskbar state), by geometry.
    QList<Window> offeredWindows()
    {
        const QString pid = QString::number(folder.player()->processId());
        const QString list =
            runTool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST")});
        QList<Window> offered;
        static const QRegularExpression ids(QStringLiteral("0x[0-9a-f]+"));
        for (auto match = ids.globalMatch(list.section(QLatin1Char('#'), 1)); match.hasNext();) {
            const QString id = match.next().captured();
            const QString properties =
                runTool(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_PID"),
                                                  QStringLiteral("_NET_WM_STATE")});
            if (!properties.contains(QStringLiteral("_NET_WM_PID(CARDINAL) = ") + pid) ||
                properties.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")))
                continue;
            offered << Window{id, windowGeometry(id)};
        }
        return offered;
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

    // Writes values into the settings group of the stopped player.
    bool setSettings(const QString &group, const QList<std::pair<QString, QVariant>> &values)
    {
        KcXmlSerializer settings(QStringLiteral("KestrellaSettings"));
        const QString file = folder.dataPath() + QStringLiteral("/global.data");
        if (!settings.loadFromFile(file, true))
            return false;
        settings.setGroup(group);
        for (const auto &[key, value] : values)
            settings.setValue(key, value);
        return settings.saveToFile(file, true);
    }

    // A skin "Large" beside the Default one: its folder form with a player
    // of 420 x 146 and an equalizer of 430 x 190.
    bool addLargeSkin()
    {
        const QString from = kctree::build() + QStringLiteral("/skins/Default");
        const QString to = folder.path(QStringLiteral("program/Skins/Large"));
        const QString copy =
            runTool(QStringLiteral("cp"), {QStringLiteral("-r"), from, to, QStringLiteral("-v")});
        QFile document(to + QStringLiteral("/skin.xml"));
        if (copy.isEmpty() || !document.open(QIODevice::ReadOnly))
            return false;
        QByteArray text = document.readAll();
        document.close();
        text.replace("<Name type=\"QString\">Default</Name>", "<Name type=\"QString\">Large</Name>");
        if (!document.open(QIODevice::WriteOnly | QIODevice::Truncate) || document.write(text) != text.size())
            return false;
        document.close();
        for (const auto &[picture, size] :
             {std::pair{QStringLiteral("/images/Player/playerBasePixmap.png"), QSize(420, 138)},
              std::pair{QStringLiteral("/images/Equalizer/equalizerBasePixmap.png"), QSize(430, 190)}}) {
            const QImage image(to + picture);
            if (image.isNull() || !image.scaled(size).save(to + picture))
                return false;
        }
        return true;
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
        case SecondStart: {
            QProcess second;
            second.setProcessEnvironment(folder.player()->processEnvironment());
            second.setWorkingDirectory(folder.path(QStringLiteral("music")));
            second.start(folder.path(QStringLiteral("program/kestrella")), {});
            QVERIFY(second.waitForFinished(kctest::waitMs(60000)));
            QCOMPARE(second.exitCode(), 0);
            break;
        }
        case None:
            break;
        }
        parkPointer();
    }

    // The window that has the keyboard, as xdotool writes its id.
    static QString activeWindow()
    {
        return runTool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).trimmed();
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

    // The window manager lists the player's windows; those it offers in the
    // task list and to Alt+Tab are all windows the user sees, also after the
    // tray brought them back, and the active window is never the hidden one.
    void noInvisibleWindowIsOffered()
    {
        if (!startTrayHost())
            QSKIP("trayer, the tray host, cannot run here");
        QVERIFY(startShown(true));
        parkPointer();
        QVERIFY(!namedWindow(1).isEmpty());
        // As xprop writes it.
        const QString hidden = QStringLiteral("0x%1").arg(namedWindow(1).toULongLong(), 0, 16);
        const auto visibleOnly = [&] {
            for (const Window &window : offeredWindows()) {
                if (window.id == hidden || window.geometry.width() < 2 || window.geometry.height() < 2)
                    return false;
            }
            return true;
        };
        QVERIFY(visibleOnly());
        const auto active = [] {
            return QStringLiteral("0x%1").arg(
                runTool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")})
                    .trimmed()
                    .toULongLong(),
                0, 16);
        };
        for (int round = 0; round < 2; ++round) {
            act(TrayClick);
            QVERIFY(folder.waitFor([this] { return onScreen().isEmpty(); }, 10000));
            act(TrayClick);
            QVERIFY(folder.waitFor([this] { return onScreen().size() == 3; }, 10000));
            QTest::qWait(500);
            QVERIFY(visibleOnly());
            QVERIFY2(active() != hidden, qPrintable(active()));
            xdotool({QStringLiteral("key"), QStringLiteral("alt+Tab")});
            QTest::qWait(500);
            QVERIFY2(active() != hidden, qPrintable(active()));
        }
        QCOMPARE(folder.quit(20000), 0);
    }

    // A player brought back by the user takes the keyboard from the program
    // that had it, as any program's window does: the active window is the
    // player's after the tray click, the task list's entry and a second
    // start, also when the player was on screen behind that program.
    void broughtBackTakesTheKeyboard_data()
    {
        QTest::addColumn<int>("hide");
        QTest::addColumn<int>("restore");
        QTest::addColumn<bool>("tray");
        QTest::newRow("tray click") << int(TrayClick) << int(TrayClick) << true;
        QTest::newRow("tray menu") << int(TrayClick) << int(TrayMenu) << true;
        QTest::newRow("task list") << int(MinimiseButton) << int(TaskbarEntry) << false;
        QTest::newRow("second start, in the tray") << int(TrayClick) << int(SecondStart) << true;
        QTest::newRow("second start, minimised") << int(MinimiseButton) << int(SecondStart) << false;
        QTest::newRow("second start, behind another program") << int(None) << int(SecondStart) << false;
    }

    void broughtBackTakesTheKeyboard()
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
        if (hide != None)
            QVERIFY2(folder.waitFor([this] { return onScreen().isEmpty(); }, 10000),
                     "the player stays on screen");

        // Another program has the keyboard.
        auto other =
            helper(QStringLiteral("xlogo"), {QStringLiteral("-geometry"), QStringLiteral("200x200+600+500"),
                                             QStringLiteral("-title"), QStringLiteral("other program")});
        QVERIFY(other);
        QVERIFY(folder.waitFor(
            [&] {
                const QString found = runTool(QStringLiteral("xdotool"),
                                              {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                               QStringLiteral("--name"), QStringLiteral("^other program$")})
                                          .section(QLatin1Char('\n'), 0, 0)
                                          .trimmed();
                if (found.isEmpty())
                    return false;
                xdotool({QStringLiteral("windowactivate"), found});
                return activeWindow() == found;
            },
            10000));

        act(Way(restore));
        QVERIFY2(folder.waitFor([&] { return onScreen() == before; }, 10000),
                 "the player does not come back");
        // The player: the window at the top of the group.
        const auto playerActive = [&] { return windowGeometry(activeWindow()) == before.value(0); };
        QVERIFY2(folder.waitFor(playerActive, 10000),
                 qPrintable(QStringLiteral("the active window is %1 at %2")
                                .arg(activeWindow(), describe({windowGeometry(activeWindow())}))));
        QCOMPARE(runTool(QStringLiteral("xdotool"),
                         {QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")})
                     .trimmed(),
                 QStringLiteral("Kestrella"));
        QVERIFY2(!folder.output().contains("WindowDoesNotAcceptFocus") &&
                     !folder.printedSoFar().contains("WindowDoesNotAcceptFocus"),
                 folder.printedSoFar().constData());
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

    // Moves the shown group by offset, dragging the player by its header
    // (between its logo and its buttons); false when it did not follow.
    bool dragGroup(const QPoint &offset)
    {
        const QList<QRect> before = onScreen();
        drag(before.value(0).topLeft() + QPoint(120, 6), offset);
        QList<QRect> moved;
        for (const QRect &rect : before)
            moved << rect.translated(offset);
        const bool followed = folder.waitFor([&] { return onScreen() == moved; }, 10000);
        if (!followed)
            qWarning("from %s to %s", qPrintable(describe(before)), qPrintable(describe(onScreen())));
        return followed;
    }

    // After a restart the docked windows still follow the player; dragged
    // into the bottom-right corner the group stops there whole, and dragged
    // back it comes back whole.
    void groupMovesAsOneAfterARestart()
    {
        QVERIFY(startShown(false));
        parkPointer();
        const QList<QRect> first = onScreen();
        QVERIFY2(stacked(first), qPrintable(describe(first)));
        QVERIFY(dragGroup(QPoint(-150, -80)));
        const QList<QRect> moved = onScreen();
        QCOMPARE(folder.quit(20000), 0);
        QVERIFY(restartShown(false));
        QCOMPARE(onScreen(), moved);
        QVERIFY2(dragGroup(QPoint(100, 50)), "the group does not move as one after a restart");

        drag(onScreen().value(0).topLeft() + QPoint(120, 6), QPoint(900, 900));
        const QRect screen(0, 0, 1280, 1024);
        const auto inCorner = [&] {
            const QList<QRect> now = onScreen();
            QRect group;
            for (const QRect &rect : now)
                group |= rect;
            return shape(now) == shape(first) && group.bottomRight() == screen.bottomRight();
        };
        QVERIFY2(folder.waitFor(inCorner, 10000), qPrintable(describe(onScreen())));
        QVERIFY2(dragGroup(QPoint(-300, -200)), "the group does not leave the corner as one");
        QCOMPARE(folder.quit(20000), 0);
    }

    // Settings written before the docked relations were stored (the group
    // moved once, the relations read as 0): after a restart the group still
    // moves as one, and stays so at the next start.
    void anUpgradedGroupMovesAsOne()
    {
        QVERIFY(startShown(false));
        parkPointer();
        QVERIFY(dragGroup(QPoint(-150, -80)));
        const QList<QRect> moved = onScreen();
        QCOMPARE(folder.quit(20000), 0);
        QVERIFY(setSettings(QStringLiteral("Windows"), {{QStringLiteral("PlaylistState"), 0},
                                                        {QStringLiteral("PlaylistMasterWindow"), 0},
                                                        {QStringLiteral("EqualizerState"), 0},
                                                        {QStringLiteral("EqualizerMasterWindow"), 0}}));
        for (int start = 0; start < 2; ++start) {
            QVERIFY(restartShown(false));
            QCOMPARE(onScreen(), moved);
            QVERIFY2(dragGroup(QPoint(100, 50)), "the player moves alone");
            QVERIFY(dragGroup(QPoint(-100, -50)));
            QCOMPARE(folder.quit(20000), 0);
        }
    }

    // The playlist pulled out of the group and docked again under the
    // equalizer goes with the player, now and after a restart.
    void aPlaylistDockedAgainFollowsThePlayer()
    {
        QVERIFY(startShown(false));
        parkPointer();
        const QList<QRect> first = onScreen();
        const QPoint header = first.value(2).topLeft() + QPoint(100, 6);
        drag(header, QPoint(300, 100));
        QVERIFY(folder.waitFor(
            [&] { return onScreen().value(2).topLeft() == first.value(2).topLeft() + QPoint(300, 100); },
            10000));
        drag(header + QPoint(300, 100), QPoint(-300, -100));
        QVERIFY2(folder.waitFor([&] { return onScreen() == first; }, 10000),
                 qPrintable(describe(onScreen())));
        parkPointer();
        QVERIFY2(dragGroup(QPoint(-120, -60)), "the playlist stays behind");
        QCOMPARE(folder.quit(20000), 0);
        QVERIFY(restartShown(false));
        QVERIFY2(dragGroup(QPoint(60, 30)), "the playlist stays behind after a restart");
        QCOMPARE(folder.quit(20000), 0);
    }

    // Started in the tray ("Minimize to tray"), the player comes back with
    // every window that was open.
    void startedInTheTray_data()
    {
        QTest::addColumn<int>("restore");
        QTest::newRow("tray click") << int(TrayClick);
        QTest::newRow("global key") << int(GlobalKey);
    }
    void startedInTheTray()
    {
        QFETCH(int, restore);
        if (!startTrayHost())
            QSKIP("trayer, the tray host, cannot run here");
        QVERIFY(startShown(true));
        parkPointer();
        const QList<QRect> before = onScreen();
        QCOMPARE(folder.quit(20000), 0);
        QVERIFY(setSettings(QStringLiteral("Windows"), {{QStringLiteral("StartupMode"), 2}}));

        QVERIFY(folder.start());
        QVERIFY2(folder.waitFor([this] { return mappedWindows(true).size() == 1; }, 60000), "no tray icon");
        QVERIFY(onScreen().isEmpty());
        act(Way(restore));
        QVERIFY2(folder.waitFor([&] { return onScreen() == before; }, 10000),
                 qPrintable(describe(onScreen())));
        QCOMPARE(folder.quit(20000), 0);
    }

    // A skin whose player and equalizer are larger: the docked windows stack
    // anew under the player, with no overlap, at every start.
    void largerSkinStacksTheGroupAnew()
    {
        QVERIFY(startShown(false));
        parkPointer();
        QVERIFY(dragGroup(QPoint(-100, -100)));
        const QList<QRect> first = onScreen();
        QCOMPARE(folder.quit(20000), 0);
        QVERIFY(addLargeSkin());
        QVERIFY(setSettings(QStringLiteral("Skin"),
                            {{QStringLiteral("CurrentSkinName"), QStringLiteral("Large")}}));
        for (int start = 0; start < 2; ++start) {
            QVERIFY(restartShown(false));
            const auto large = [this] {
                const QList<QRect> now = onScreen();
                return now.size() == 3 && now.value(0).size() == QSize(420, 146) &&
                       now.value(1).size() == QSize(430, 190) && stacked(now);
            };
            QVERIFY2(folder.waitFor(large, 10000), qPrintable(describe(onScreen())));
            QCOMPARE(onScreen().value(0).topLeft(), first.value(0).topLeft());
            QCOMPARE(folder.quit(20000), 0);
        }
    }

    // The group in the bottom-right corner, then the work area shrinks from
    // 1280 x 1024 to 1024 x 768 (a window reserves the screen's right and
    // bottom edges, as a panel does): the group comes back whole into the
    // corner of what is left, while the player runs; and so again after each
    // of eight pairs of changes in a row that narrow it further.
    void aSmallerWorkAreaBringsTheGroupBack()
    {
        QVERIFY(startShown(false));
        parkPointer();
        const QList<QRect> first = onScreen();
        drag(first.value(0).topLeft() + QPoint(120, 6), QPoint(900, 900));
        const auto inCorner = [&](const QPoint &corner) {
            const QList<QRect> now = onScreen();
            QRect group;
            for (const QRect &rect : now)
                group |= rect;
            return shape(now) == shape(first) && group.bottomRight() == corner;
        };
        QVERIFY2(folder.waitFor([&] { return inCorner(QPoint(1279, 1023)); }, 10000),
                 qPrintable(describe(onScreen())));

        const std::unique_ptr<Helper> panel =
            helper(QStringLiteral("xlogo"), {QStringLiteral("-name"), QStringLiteral("kcpanel"),
                                             QStringLiteral("-geometry"), QStringLiteral("20x20+1250+5")});
        QVERIFY(panel);
        QString id;
        QVERIFY(folder.waitFor(
            [&] {
                id = runTool(QStringLiteral("xdotool"),
                             {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                              QStringLiteral("--classname"), QStringLiteral("kcpanel")})
                         .section(QLatin1Char('\n'), 0, 0)
                         .trimmed();
                return !id.isEmpty();
            },
            10000));
        // Right and bottom reserved.
        const auto reserve = [&](int right, int bottom) {
            runTool(QStringLiteral("xprop"),
                    {QStringLiteral("-id"), id, QStringLiteral("-f"), QStringLiteral("_NET_WM_STRUT"),
                     QStringLiteral("32c"), QStringLiteral("-set"), QStringLiteral("_NET_WM_STRUT"),
                     QStringLiteral("0,%1,0,%2").arg(right).arg(bottom)});
        };
        reserve(256, 256);
        QVERIFY2(folder.waitFor([&] { return inCorner(QPoint(1023, 767)); }, 10000),
                 qPrintable(describe(onScreen())));
        // The work area narrows twice in a row, again and again, while the
        // window manager still confirms the moves of the change before. A
        // busy one confirms the docked windows' places of the first change
        // late, after the second one's (here after the player stopped
        // looking at the change): they must go back against the player.
        for (int step = 1; step <= 8; ++step) {
            const int right = 256 + 40 * step;
            const int bottom = 256 + 24 * step;
            reserve(right - 20, bottom - 12);
            reserve(right, bottom);
            const QPoint corner(1279 - right, 1023 - bottom);
            QVERIFY2(folder.waitFor([&] { return inCorner(corner); }, 10000),
                     qPrintable(QStringLiteral("step %1: ").arg(step) + describe(onScreen())));
            QThread::msleep(3000);
            // The player hears of it only once the window manager has
            // moved them there.
            const QList<QRect> whole = onScreen();
            QList<QRect> late{whole.value(0)};
            const pid_t player = pid_t(folder.player()->processId());
            QCOMPARE(::kill(player, SIGSTOP), 0);
            for (const Window &window : mappedWindows()) {
                if (window.geometry == whole.value(0))
                    continue;
                late << window.geometry.translated(20, 12);
                QVERIFY(xdotool({QStringLiteral("windowmove"), window.id, QString::number(late.last().x()),
                                 QString::number(late.last().y())}));
            }
            std::sort(late.begin(), late.end(), [](const QRect &a, const QRect &b) {
                return std::make_pair(a.top(), a.left()) < std::make_pair(b.top(), b.left());
            });
            const bool moved = folder.waitFor([&] { return onScreen() == late; }, 10000);
            QCOMPARE(::kill(player, SIGCONT), 0);
            QVERIFY2(moved, qPrintable(describe(onScreen())));
            QVERIFY2(
                folder.waitFor([&] { return inCorner(corner); }, 10000),
                qPrintable(QStringLiteral("step %1, late confirmation: ").arg(step) + describe(onScreen())));
        }
        QVERIFY2(dragGroup(QPoint(-150, 0)), "the group does not move as one after it came back");
        QCOMPARE(folder.quit(20000), 0);
    }
};

QTEST_GUILESS_MAIN(TestX11PlayerWindows)
#include "tst_x11_playerwindows.moc"
