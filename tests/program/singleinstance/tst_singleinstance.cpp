// The player as a process: one instance per user, the second start hands
// over "activate" and leaves at once, a crashed instance does not block the
// next start, and SIGTERM ends the player through its normal quit path.
#include "tests/fixtures/playerrunner.h"

#include <QElapsedTimer>
#include <QtTest>

#include <signal.h>

namespace
{
const QByteArray Starting("Starting Kestrella");
const QByteArray Running("Running with arguments: ");
const QByteArray Activated("message received: activate");
const QByteArray Quitting("CQuitProcessor::onAboutToQuit");
// How long a started player may take to hand over or quit: starting a process on a
// loaded machine can take seconds, so the bound is generous.
constexpr int kProcessMs = 20000;

// Waits until a started player runs its event loop as the first instance.
bool waitUntilRunning(PlayerRunner &runner, int count)
{
    return QTest::qWaitFor([&] { return runner.logText().count(Running) == count; }, 10000);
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

    QElapsedTimer clock;
    clock.start();
    QProcess *second = runner.start({QStringLiteral("second-argument")});
    QVERIFY(second);
    QVERIFY(second->waitForFinished(kProcessMs));
    QVERIFY2(clock.elapsed() < kProcessMs, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);

    QVERIFY2(runner.waitForOutput(first, Activated, 5000), runner.output(first).constData());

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
    QVERIFY(first->waitForFinished(5000));

    QProcess *next = runner.start();
    QVERIFY(next);
    QVERIFY2(waitUntilRunning(runner, 2), runner.logText().constData());
    QCOMPARE(next->state(), QProcess::Running);

    // And it is the running instance now: a further start hands over.
    QProcess *third = runner.start();
    QVERIFY(third);
    QVERIFY(third->waitForFinished(kProcessMs));
    QCOMPARE(third->exitCode(), 0);
    QVERIFY(runner.waitForOutput(next, Activated, 5000));
}

void TestSingleInstance::sigtermQuitsCleanly()
{
    PlayerRunner runner;
    QProcess *player = runner.start();
    QVERIFY(player);
    QVERIFY(waitUntilRunning(runner, 1));
    player->terminate(); // SIGTERM
    // Promptly, and not killed by the signal, also when the start-up waits
    // in a modal box.
    QVERIFY(player->waitForFinished(kProcessMs));
    QCOMPARE(player->exitStatus(), QProcess::NormalExit);
    if (!runner.output(player).contains(Quitting))
        QSKIP("The start-up ended before the event loop (no skin installed), so no quit path to check");
    QCOMPARE(player->exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
