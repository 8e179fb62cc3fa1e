/*
 * Starts the built update program as a separate process and checks it from outside: its exit
 * codes, its window on the X display and how several instances behave together. The processes
 * share one temporary runtime directory, which lets a later instance meet an earlier one. The
 * window is found by its title and measured with X command line tools, while a stub HTTP server
 * plays the update service.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "kcstubhttpserver.h"
#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/fixtures/runtool.h"

namespace
{
const QString Updater = kctree::bin("/updater");
const QString Version = QStringLiteral("2012.1-1 build 80");

// Builds on the environment of the test, so DISPLAY is passed on. The xcb platform is forced
// because the X tools can only find an X window. Without a valid address the service variable is
// not set by this function.
QProcessEnvironment environment(const QString &runtime, const QUrl &service = QUrl())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    if (service.isValid())
        env.insert(QStringLiteral("KESTRELLA_UPDATE_URL"), service.toString());
    return env;
}

// The X window of the update program, waited for by its title.
QString waitForWindow()
{
    // With --sync xdotool waits until a match appears, so timeout ends it after 15 seconds. The
    // pattern is anchored at both ends to leave out windows that merely contain the title.
    return runTool(QStringLiteral("timeout"),
                   {QStringLiteral("15"), QStringLiteral("xdotool"), QStringLiteral("search"),
                    QStringLiteral("--sync"), QStringLiteral("--name"),
                    QStringLiteral("^Kestrella Updater$")})
        .trimmed();
}
} // namespace

class TestUpdaterProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wrongArgumentCount_data();
    void wrongArgumentCount();
    void windowAndSingleInstance();

private:
    QTemporaryDir runtime;
};

void TestUpdaterProgram::wrongArgumentCount_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("withDisplay");
    // The program expects exactly one argument, the version, so both none and two are wrong.
    QTest::newRow("none") << QStringList() << true;
    QTest::newRow("two") << QStringList{Version, QStringLiteral("x")} << true;
    // No display to connect to: exit 2 proves no application object is made.
    QTest::newRow("none without a display") << QStringList() << false;
}

void TestUpdaterProgram::wrongArgumentCount()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, withDisplay);
    QProcessEnvironment env = environment(runtime.path());
    if (!withDisplay)
        env.remove(QStringLiteral("DISPLAY"));
    QProcess updater;
    updater.setProcessEnvironment(env);
    updater.start(Updater, arguments);
    QVERIFY(updater.waitForFinished(kctest::waitMs(10000)));
    // An exit code means something only after a normal exit, so a crash is ruled out first.
    QCOMPARE(updater.exitStatus(), QProcess::NormalExit);
    QCOMPARE(updater.exitCode(), 2);
}

void TestUpdaterProgram::windowAndSingleInstance()
{
    KcStubHttpServer server;
    server.setReply({200, "<r><name>2012.1-1</name><build>81</build></r>"});

    QProcess first;
    first.setProcessEnvironment(environment(runtime.path(), server.url(QString())));
    first.start(Updater, {Version});
    QVERIFY(first.waitForStarted());

    const QString window = waitForWindow();
    // xdotool prints one window id per line; a line break would mean more than one match.
    QVERIFY2(!window.isEmpty() && !window.contains('\n'), qPrintable(window));
    const QString info = runTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Width: 350\\b"))), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Height: 130\\b"))), qPrintable(info));
    // Reads the size limits given to the window manager; equal minimum and maximum keep the window
    // at 350 by 130.
    const QString hints =
        runTool(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("WM_NORMAL_HINTS")});
    QVERIFY2(hints.contains(QStringLiteral("minimum size: 350 by 130")) &&
                 hints.contains(QStringLiteral("maximum size: 350 by 130")),
             qPrintable(hints));
    QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, kctest::waitMs(15000));
    QCOMPARE(server.requests.first().target, QByteArray("/lastVersion/?format=xml"));

    // A picture of the window with its answer, for a person to look at.
    QTest::qWait(500);
    // The picture decides nothing: the result of the import call is not checked.
    const QString shots = kctree::bin("/../screenshots");
    QDir().mkpath(shots);
    runTool(QStringLiteral("import"),
            {QStringLiteral("-window"), window, shots + QStringLiteral("/updater.png")});

    QProcess second;
    second.setProcessEnvironment(environment(runtime.path(), server.url(QString())));
    QElapsedTimer clock;
    // Started before the process, so launching it counts as well. The wait above the limit lets a
    // slow exit be reported by the time check.
    clock.start();
    second.start(Updater, {Version});
    QVERIFY(second.waitForFinished(kctest::waitMs(20000)));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(clock.elapsed() < kctest::waitMs(6000));
    // The second instance must leave with 0 and without disturbing the first one.
    QCOMPARE(first.state(), QProcess::Running);

    // A lock left by a killed instance does not keep the next one out.
    first.kill();
    // Wait until the killed process is gone, or the search below might still find its window.
    QVERIFY(first.waitForFinished(kctest::waitMs(10000)));
    QProcess third;
    third.setProcessEnvironment(environment(runtime.path(), server.url(QString())));
    third.start(Updater, {Version});
    QVERIFY(third.waitForStarted());
    QVERIFY(!waitForWindow().isEmpty());
    // An instance that took the old lock as valid would have ended by itself, as the second one
    // did.
    QCOMPARE(third.state(), QProcess::Running);
    third.terminate();
    // Asks the program to end first and uses force only if it does not stop in time.
    if (!third.waitForFinished(kctest::waitMs(10000)))
        third.kill();
}

QTEST_MAIN(TestUpdaterProgram)
#include "tst_x11_updater.moc"
