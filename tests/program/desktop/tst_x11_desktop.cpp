// The real player under Xvfb (1280 x 1024), without a window manager,
// driven through xdotool and looked at through xwininfo.

#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/fixtures/programfolder.h"
#include "tests/fixtures/runtool.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace
{
// A second start loads the whole program and then gives the running player
// up to five seconds to answer: on a loaded machine it takes that long and
// more.
const int HandOverMs = kctest::waitMs(30000);
// A file handed over is read into the playlist at the background class,
// which gets only a share of the processor while other programs keep it busy.
const int AdditionMs = kctest::waitMs(90000);
} // namespace

class TestX11Desktop : public QObject
{
    Q_OBJECT

    ProgramFolder folder;

    // The visible windows of the running player, larger than the 1 x 1
    // parent, by their geometry.
    QList<QRect> shownWindows() { return shownWindowsOf(folder.player()->processId()); }

    // The player: the shown window at the top left of the three.
    QRect player()
    {
        QList<QRect> windows = shownWindows();
        std::sort(windows.begin(), windows.end(), [](const QRect &a, const QRect &b) {
            return a.top() < b.top() || (a.top() == b.top() && a.left() < b.left());
        });
        return windows.value(0);
    }

    // Starts the player and waits until its three windows are shown; when
    // they are not, says what was shown and what the player logged.
    bool startWithSkin(const QStringList &arguments = {})
    {
        folder.environment = {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}};
        if (!folder.start(arguments)) {
            qWarning() << "the player did not start:" << folder.player()->errorString();
            return false;
        }
        if (folder.waitFor([this] { return shownWindows().size() == 3; }, 60000))
            return true;
        qWarning() << "shown windows:" << shownWindows() << "boxes:" << folder.boxes();
        qWarning().noquote() << "log:" << folder.logText();
        return false;
    }

    // The screen's pixels in rect.
    QImage screen(const QRect &rect)
    {
        const QString file = folder.path(QStringLiteral("screen.png"));
        runTool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
        return QImage(file).copy(rect);
    }

    static void click(const QPoint &at)
    {
        runTool(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                 QStringLiteral("click"), QStringLiteral("1")});
    }

private Q_SLOTS:
    void initTestCase()
    {
        for (const char *tool : {"xdotool", "xwininfo"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP("xdotool and x11-utils are needed (scripts/install-deps)");
    }

    void withoutASkinTheErrorBoxEndsTheStart()
    {
        QVERIFY(folder.make({}, false));
        folder.environment = {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                              {QStringLiteral("KESTRELLA_MODAL_BOX_LOG"), QString()}};
        QVERIFY(folder.start());
        QString box;
        QVERIFY(folder.waitFor(
            [&box] {
                box = runTool(QStringLiteral("xdotool"),
                              {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                               QStringLiteral("--name"), QStringLiteral("^Error!$")})
                          .trimmed();
                return !box.isEmpty();
            },
            20000));
        runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--window"),
                                            box.section('\n', 0, 0), QStringLiteral("Return")});
        QVERIFY(folder.player()->waitForFinished(kctest::waitMs(10000)));
        QCOMPARE(folder.player()->exitCode(), 1);
    }

    void aFirstStartPlacesTheDefaultSkin()
    {
        QVERIFY(folder.make({kctree::bin("/plugins/bassengine.so"), kctree::bin("/plugins/tagprovider.so")}));
        QVERIFY(folder.useShippedSkin());
        QVERIFY(startWithSkin());
        const QRect at = player();
        // One group in the middle: the player, the equalizer and the playlist
        // stacked on one left edge.
        QList<QRect> windows = shownWindows();
        std::sort(windows.begin(), windows.end(),
                  [](const QRect &a, const QRect &b) { return a.top() < b.top(); });
        QCOMPARE(windows.size(), 3);
        QCOMPARE(windows.at(0), at);
        QCOMPARE(at.left(), (1280 - at.width()) / 2);
        QCOMPARE(windows.at(1).topLeft(), at.bottomLeft() + QPoint(0, 1));
        QCOMPARE(windows.at(2).topLeft(), windows.at(1).bottomLeft() + QPoint(0, 1));
        QCOMPARE(windows.at(2).width(), at.width());
        QVERIFY(qAbs(at.top() - (1023 - windows.at(2).bottom())) <= 1);

        // The playlist button (the first of the bottom row) hides the
        // playlist and shows it again.
        const QPoint playlistButton = at.topLeft() + QPoint(17, 117);
        click(playlistButton);
        QVERIFY(folder.waitFor([this] { return shownWindows().size() == 2; }, 10000));
        click(playlistButton);
        QVERIFY(folder.waitFor([this] { return shownWindows().size() == 3; }, 10000));
        QCOMPARE(folder.quit(20000), 0);
    }

    void aMovedPlayerComesBackWhereItWas()
    {
        QVERIFY(folder.make({kctree::bin("/plugins/bassengine.so")}));
        QVERIFY(folder.useShippedSkin());
        QVERIFY(startWithSkin());
        const QRect before = player();
        const QPoint grip = before.topLeft() + QPoint(150, 6);
        runTool(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QString::number(grip.x()), QString::number(grip.y()),
                 QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
                 QString::number(grip.x() - 50), QString::number(grip.y() - 20), QStringLiteral("mousemove"),
                 QString::number(grip.x() - 100), QString::number(grip.y() - 40), QStringLiteral("mouseup"),
                 QStringLiteral("1")});
        // Dragged by its title strip (snapping may round the last pixels).
        QVERIFY(folder.waitFor([&] { return (player().topLeft() - before.topLeft()).manhattanLength() > 60; },
                               10000));
        const QPoint moved = player().topLeft();
        QCOMPARE(folder.quit(20000), 0);
        QVERIFY(startWithSkin());
        QCOMPARE(player().topLeft(), moved);
        QCOMPARE(folder.quit(20000), 0);
    }

    void withoutATrayTheTrayKeyKeepsThePlayerReachable()
    {
        QVERIFY(folder.make({kctree::bin("/plugins/bassengine.so")}));
        QVERIFY(folder.useShippedSkin());
        QVERIFY(startWithSkin());
        const QString pid = QString::number(folder.player()->processId());
        const QString playerId =
            runTool(QStringLiteral("xdotool"),
                    {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), pid,
                     QStringLiteral("--name"), QStringLiteral("^Kestrella$")})
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                .constLast();
        runTool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), playerId,
                                            QStringLiteral("key"), QStringLiteral("ctrl+w")});
        // Nothing hides the windows when no tray could bring them back.
        QTest::qWait(1000);
        QCOMPARE(shownWindows().size(), 3);
        QCOMPARE(folder.quit(20000), 0);
    }

    void playingShowsItsFrameAndTime()
    {
        QVERIFY(folder.make({kctree::bin("/plugins/bassengine.so"), kctree::bin("/plugins/tagprovider.so")}));
        QVERIFY(folder.useShippedSkin());
        QVERIFY(ProgramFolder::writeSilence(folder.path("music/tone.wav"), 3));
        QVERIFY(startWithSkin());
        const QPoint at = player().topLeft();
        // The state picture and the time of the Default skin.
        const QRect state(at + QPoint(278, 20), QSize(12, 12));
        const QRect time(at + QPoint(210, 19), QSize(54, 14));
        const QImage stopped = screen(state);
        // Repeat on, so that the three seconds keep playing.
        click(at + QPoint(181, 98));
        QProcess second;
        second.setProcessEnvironment(folder.player()->processEnvironment());
        second.setWorkingDirectory(folder.path("music"));
        second.start(folder.path("program/kestrella"), {QStringLiteral("tone.wav")});
        QVERIFY(second.waitForFinished(HandOverMs));
        click(at + QPoint(44, 98));
        QVERIFY(folder.waitFor([&] { return screen(state) != stopped; }, AdditionMs));
        const QImage first = screen(time);
        QVERIFY(folder.waitFor([&] { return screen(time) != first; }, 10000));
        QCOMPARE(folder.quit(20000), 0);
    }

    void aSecondStartHandsOverAndEnds()
    {
        QVERIFY(folder.make({kctree::bin("/plugins/bassengine.so"), kctree::bin("/plugins/tagprovider.so")}));
        QVERIFY(folder.useShippedSkin());
        QVERIFY(ProgramFolder::writeSilence(folder.path("music/late.wav"), 3));
        QVERIFY(startWithSkin());
        QProcess second;
        QProcessEnvironment env = folder.player()->processEnvironment();
        second.setProcessEnvironment(env);
        second.setWorkingDirectory(folder.path("music"));
        second.start(folder.path("program/kestrella"), {QStringLiteral("late.wav")});
        QVERIFY(second.waitForFinished(HandOverMs));
        QCOMPARE(second.exitCode(), 0);
        // The running player plays the file: the silent device hears it.
        QVERIFY(
            folder.waitFor([this] { return QFile(folder.path("tap.wav")).size() > 44 + 8000; }, AdditionMs));
        QCOMPARE(folder.quit(20000), 0);
    }
};

QTEST_GUILESS_MAIN(TestX11Desktop)
#include "tst_x11_desktop.moc"
