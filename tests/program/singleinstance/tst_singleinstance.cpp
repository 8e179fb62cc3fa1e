// The player as a process: one instance per user, the second start hands
// over "activate" and leaves at once, a crashed instance does not block the
// next start, and SIGTERM ends the player through its normal quit path.
#include "tests/fixtures/playerrunner.h"

#include <QtTest>

#include <signal.h>

namespace
{
const QByteArray Starting("Starting Kestrella");
const QByteArray Running("Running with arguments: ");
const QByteArray Activated("message received: activate");
const QByteArray Quitting("CQuitProcessor::onAboutToQuit");

// Waits until a started player runs its event loop as the first instance.
bool waitUntilRunning(PlayerRunner &runner, int count)
{
    return QTest::qWaitFor([&] { return runner.logText().count(Running) == count; }, 60000);
}
} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void secondStartActivatesFirst();
    void staleLockAfterKill();
    void sigtermQuitsCleanly();
};

void TestSingleInstance::secondStartActivatesFirst()
{
    PlayerRunner runner;
    QVERIFY(runner.isValid());
    QProcess *first = runner.start({QStringLiteral("first-argument")});
    QVERIFY(first);
    QVERIFY(waitUntilRunning(runner, 1));

    // The second start leaves on its own once it handed over.
    QProcess *second = runner.start({QStringLiteral("second-argument")});
    QVERIFY(second);
    QVERIFY(second->waitForFinished(60000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);

    QVERIFY2(runner.waitForOutput(first, Activated, 60000), runner.output(first).constData());

    // The very first start is logged too; the second logs its start only.
    const QByteArray log = runner.logText();
    QCOMPARE(log.count(Starting), 2);
    QCOMPARE(log.count(Running), 1);
    QVERIFY(log.contains("first-argument"));
    QVERIFY(!log.contains("second-argument"));
}

void TestSingleInstance::staleLockAfterKill()
{
    PlayerRunner runner;
    QProcess *first = runner.start();
    QVERIFY(first);
    QVERIFY(waitUntilRunning(runner, 1));
    ::kill(pid_t(first->processId()), SIGKILL);
    QVERIFY(first->waitForFinished(60000));

    QProcess *next = runner.start();
    QVERIFY(next);
    QVERIFY2(waitUntilRunning(runner, 2), runner.logText().constData());
    QCOMPARE(next->state(), QProcess::Running);

    // And it is the running instance now: a further start hands over.
    QProcess *third = runner.start();
    QVERIFY(third);
    QVERIFY(third->waitForFinished(60000));
    QCOMPARE(third->exitCode(), 0);
    QVERIFY(runner.waitForOutput(next, Activated, 60000));
}

void TestSingleInstance::sigtermQuitsCleanly()
{
    PlayerRunner runner;
    QProcess *player = runner.start();
    QVERIFY(player);
    QVERIFY(waitUntilRunning(runner, 1));
    player->terminate(); // SIGTERM
    // Not killed by the signal, also when the start-up waits in a modal box:
    // a signal during the start-up is handled once the event loop runs.
    QVERIFY(player->waitForFinished(60000));
    QCOMPARE(player->exitStatus(), QProcess::NormalExit);
    QVERIFY2(runner.output(player).contains(Quitting), runner.output(player).constData());
    QCOMPARE(player->exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
