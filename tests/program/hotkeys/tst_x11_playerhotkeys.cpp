// The player's keys as a user meets them: with the player window focused,
// Space pauses and Space again plays, judged by the playback status frame on
// the screen, also after the player quits and starts again (no hot-key
// document was ever stored); Ctrl+W sends the windows to the tray, or
// minimises them when there is no tray; the global Super+Alt+C toggles the
// player from the root window, also with NumLock on, and once the global
// keys are turned off another program can have it.
#include "common/kcxmlserializer.h"
#include "platform/x11/kcglobalshortcut.h"
#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/fixtures/programfolder.h"
#include "tests/fixtures/windowmanager.h"

#include <QSignalSpy>

#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QSystemTrayIcon>
#include <QTest>
#include <QThread>

namespace
{
// The tool's output; false in ok when it fails.
QByteArray run(const QString &program, const QStringList &arguments, bool *ok = nullptr)
{
    QProcess tool;
    tool.start(program, arguments);
    const bool done = tool.waitForFinished(kctest::waitMs(10000)) &&
                      tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    if (ok)
        *ok = done;
    return done ? tool.readAllStandardOutput() : QByteArray();
}

// The player window: the left one of the two 300 x 132 windows of the shipped
// skin (the equalizer stands to its right). Null rectangle until it is shown.
QRect playerWindow(QByteArray *id)
{
    QRect found;
    const QList<QByteArray> windows =
        run(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", "Kestrella"}).split('\n');
    for (const QByteArray &window : windows) {
        if (window.isEmpty())
            continue;
        const QByteArray info = run(QStringLiteral("xdotool"), {"getwindowgeometry", "--shell", window});
        QHash<QByteArray, int> values;
        for (const QByteArray &line : info.split('\n')) {
            const QList<QByteArray> pair = line.split('=');
            if (pair.size() == 2)
                values.insert(pair[0], pair[1].toInt());
        }
        const QRect rect(values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]);
        if (rect.size() == QSize(300, 132) && (found.isNull() || rect.x() < found.x())) {
            found = rect;
            *id = window;
        }
    }
    return found;
}

bool xdotool(const QStringList &arguments)
{
    bool ok = false;
    run(QStringLiteral("xdotool"), arguments, &ok);
    return ok;
}

int visibleWindows()
{
    return int(
        run(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", "Kestrella"}).count('\n'));
}

const QKeySequence SuperAltC(Qt::META | Qt::ALT | Qt::Key_C);

// A helper program of the test, stopped with it.
std::unique_ptr<QProcess> helper(const QString &program, const QStringList &arguments)
{
    auto process = std::make_unique<QProcess>();
    process->start(program, arguments);
    if (!process->waitForStarted(kctest::waitMs(5000)))
        return nullptr;
    return process;
}

// A piece of the screen: the playback status frame at the top right of the
// player, or its time digits.
QImage grab(const QRect &rect)
{
    const QString file =
        QDir::temp().filePath(QStringLiteral("kc-probe-%1.png").arg(QCoreApplication::applicationPid()));
    const QString crop =
        QStringLiteral("%1x%2+%3+%4").arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y());
    run(QStringLiteral("import"), {"-window", "root", "-crop", crop, file});
    QImage image(file);
    QFile::remove(file);
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage statusFrame(const QRect &player)
{
    return grab(QRect(player.x() + 278, player.y() + 14, 20, 20));
}

QImage timeDigits(const QRect &player)
{
    return grab(QRect(player.x() + 200, player.y() + 12, 60, 20));
}

// Polls the status frame until it matches (or no longer matches) reference.
bool waitForStatus(const QRect &player, const QImage &reference, bool equal, QImage *seen = nullptr)
{
    QDeadlineTimer deadline(kctest::waitMs(10000));
    do {
        const QImage now = statusFrame(player);
        if (!now.isNull() && (now == reference) == equal) {
            if (seen)
                *seen = now;
            return true;
        }
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    return false;
}
} // namespace

class TestPlayerHotkeys : public QObject
{
    Q_OBJECT

    ProgramFolder folder;

    // Starts the player on the track, focuses its window and checks that
    // Space pauses and Space again plays.
    void spacePausesAndPlays()
    {
        QVERIFY(folder.start({QStringLiteral("silence.wav")}));
        QByteArray id;
        QRect player;
        QVERIFY(folder.waitFor([&] { return !(player = playerWindow(&id)).isNull(); }, 20000));
        bool focused = false;
        run(QStringLiteral("xdotool"), {"windowfocus", "--sync", id}, &focused);
        QVERIFY(focused);

        // Playing once the clock has moved twice (the first change may be the
        // window's first paint of the stopped clock); its status frame
        // changes with the pause. The track is read into the playlist at the
        // background class, which gets only a share of the processor while
        // other programs keep it busy.
        QImage clock = timeDigits(player);
        for (int move = 0; move < 2; ++move) {
            const QImage before = clock;
            QVERIFY(folder.waitFor([&] { return (clock = timeDigits(player)) != before; }, 90000));
        }
        const QImage playing = statusFrame(player);
        run(QStringLiteral("xdotool"), {"key", "space"});
        QImage paused;
        QVERIFY(waitForStatus(player, playing, false, &paused));
        run(QStringLiteral("xdotool"), {"key", "space"});
        QVERIFY(waitForStatus(player, playing, true));
        QCOMPARE(folder.quit(20000), 0);
    }

    // Starts the player without a track and focuses its window.
    QByteArray startFocused()
    {
        if (!folder.start())
            return {};
        QByteArray id;
        if (!folder.waitFor([&] { return !playerWindow(&id).isNull(); }, 20000) ||
            !xdotool({"windowfocus", "--sync", id}))
            return {};
        return id;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(folder.make({kctree::bin("/plugins/bassengine.so"), kctree::bin("/plugins/tagprovider.so")},
                            false));
        QVERIFY(QDir().mkpath(folder.path(QStringLiteral("program/Skins"))));
        QVERIFY(QFile::link(kctree::bin("/Skins/Default.skin"),
                            folder.path(QStringLiteral("program/Skins/Default.skin"))));
        QVERIFY(ProgramFolder::writeSilence(folder.path(QStringLiteral("music/silence.wav")), 60));
        folder.setPlatform(QStringLiteral("xcb"));
    }

    void spaceOnThePlayerWindow() { spacePausesAndPlays(); }
    void spaceAfterARestart() { spacePausesAndPlays(); }

    void toTrayAndBackByTheGlobalKey()
    {
        const auto tray =
            helper(QStringLiteral("trayer"), {"--edge", "bottom", "--widthtype", "pixel", "--width", "100"});
        if (!tray)
            QSKIP("trayer, the tray host, cannot run here");
        // The player looks for the tray once, as it starts.
        QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), kctest::waitMs(30000));
        QVERIFY(!startFocused().isEmpty());
        QVERIFY(xdotool({"key", "ctrl+w"}));
        QVERIFY(folder.waitFor([] { return visibleWindows() == 0; }, 10000));

        QByteArray id;
        QVERIFY(xdotool({"mousemove", "1200", "900"}));
        QVERIFY(xdotool({"key", "super+alt+c"}));
        QVERIFY(folder.waitFor([&] { return !playerWindow(&id).isNull(); }, 10000));
        QVERIFY(xdotool({"key", "Num_Lock", "super+alt+c", "Num_Lock"}));
        QVERIFY(folder.waitFor([&] { return playerWindow(&id).isNull(); }, 10000));
        QCOMPARE(folder.quit(20000), 0);
    }

    void minimisedWithoutATray()
    {
        WindowManager manager;
        if (!manager.start())
            QSKIP("openbox, the window manager, cannot run here");
        const QByteArray id = startFocused();
        QVERIFY(!id.isEmpty());
        QVERIFY(xdotool({"key", "ctrl+w"}));
        QVERIFY(folder.waitFor(
            [&] {
                return run(QStringLiteral("xprop"), {"-id", id, "WM_STATE"}).contains("Iconic");
            },
            10000));
        QCOMPARE(folder.quit(20000), 0);
    }

    void globalKeysTurnedOff()
    {
        KcXmlSerializer settings(QStringLiteral("KestrellaSettings"));
        const QString file = folder.dataPath() + QStringLiteral("/global.data");
        QVERIFY(settings.loadFromFile(file, true));
        settings.setGroup(QStringLiteral("Hotkeys"));
        settings.setValue(QStringLiteral("HotkeysEnabled"), false);
        QVERIFY(settings.saveToFile(file, true));

        QVERIFY(!startFocused().isEmpty());
        QVERIFY(xdotool({"mousemove", "1200", "900"}));
        QVERIFY(xdotool({"key", "super+alt+c"}));
        // The player holds no grab: this client gets the key...
        KcGlobalShortcut other;
        QVERIFY(other.setShortcut(SuperAltC));
        QSignalSpy pressed(&other, &KcGlobalShortcut::activated);
        QVERIFY(xdotool({"key", "super+alt+c"}));
        QTRY_COMPARE(pressed.size(), 1);
        // ...and the player, still shown, never had it.
        QByteArray id;
        QVERIFY(!playerWindow(&id).isNull());
        QCOMPARE(folder.quit(20000), 0);
    }
};

QTEST_MAIN(TestPlayerHotkeys)
#include "tst_x11_playerhotkeys.moc"
