// A start while the running player quits: its hand-over is refused, not
// acknowledged and dropped, and it runs in place of the quitting player once
// that has let go of the instance lock, with its own arguments. This test is
// the quitting instance (the single-instance layer in its own process, with
// the player's id); the second start is the real player. A quit that
// outlasts the start's wait ends the start, which logs what to start again
// with, passwords masked.
#include "platform/singleapplication/kcsingleapplication.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/fixtures/playerrunner.h"
#include "tests/fixtures/programfolder.h"

#include <QtTest>

#include <memory>

class TestHandOverDuringQuit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aStartDuringTheQuitRunsInItsPlace()
    {
        PlayerRunner runner;
        QVERIFY(runner.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runner.homePath() + QStringLiteral("/.runtime")));
        const QString file = runner.homePath() + QStringLiteral("/one.wav");
        QVERIFY(ProgramFolder::writeSilence(file, 1));

        int argc = 1;
        char name[] = "tst_handoverduringquit";
        char *argv[] = {name, nullptr};
        auto quitting = std::make_unique<KcSingleApplication>(QStringLiteral("Kestrella"), argc, argv);
        QVERIFY(!quitting->isRunning());

        QProcess *second = nullptr;
        bool waited = false;
        // The quit's saves: the event loop has ended, the lock is still held.
        connect(quitting.get(), &QCoreApplication::aboutToQuit, quitting.get(), [&] {
            second = runner.start({file});
            waited = second && runner.waitForLog("The running instance quits", 30000);
        });
        QTimer::singleShot(0, quitting.get(), &QCoreApplication::quit);
        quitting->exec();
        QVERIFY(second);
        QVERIFY2(waited, runner.output(second).constData());
        QCOMPARE(second->state(), QProcess::Running);
        quitting.reset();

        QVERIFY2(runner.waitForLog("Running with arguments: ", 60000), runner.logText().constData());
        const QByteArray log = runner.logText();
        const qsizetype running = log.indexOf("Running with arguments: ");
        QVERIFY2(
            log.mid(running, log.indexOf('\n', running) - running).endsWith(' ' + QFile::encodeName(file)),
            log.constData());
        second->terminate();
        QVERIFY(second->waitForFinished(kctest::waitMs(30000)));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
    }

    // A quit that outlasts the start's wait: the start ends and logs what to
    // start again with, a station's password masked as on every other line.
    void aStartThatCannotWaitMasksPasswords()
    {
        PlayerRunner runner;
        QVERIFY(runner.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runner.homePath() + QStringLiteral("/.runtime")));
        int argc = 1;
        char name[] = "tst_handoverduringquit";
        char *argv[] = {name, nullptr};
        auto quitting = std::make_unique<KcSingleApplication>(QStringLiteral("Kestrella"), argc, argv);
        QVERIFY(!quitting->isRunning());

        QProcessEnvironment environment = runner.environment();
        const QString boxes = runner.homePath() + QStringLiteral("/boxes.txt");
        environment.insert(QStringLiteral("KESTRELLA_MODAL_BOX_LOG"), boxes);
        QProcess *second = nullptr;
        bool ended = false;
        // The claim is held until the start has given up.
        connect(quitting.get(), &QCoreApplication::aboutToQuit, quitting.get(), [&] {
            second =
                runner.start({QStringLiteral("http://alice:S3cretPw@radio.invalid/stream")}, environment);
            ended = second && second->waitForFinished(kctest::waitMs(60000));
        });
        QTimer::singleShot(0, quitting.get(), &QCoreApplication::quit);
        quitting->exec();
        quitting.reset();
        QVERIFY(second);
        QVERIFY2(ended, runner.output(second).constData());
        QCOMPARE(second->exitCode(), 0);
        const QByteArray log = runner.logText();
        QVERIFY2(log.contains("start again to open http://alice:***@radio.invalid/stream"), log.constData());
        QVERIFY2(!log.contains("S3cretPw"), log.constData());
        // The user is told in a box, not only in the log.
        QFile told(boxes);
        QVERIFY(told.open(QIODevice::ReadOnly));
        QVERIFY(told.readAll().contains("Kestrella is still quitting and did not end within 15 seconds"));
    }
};

QTEST_APPLESS_MAIN(TestHandOverDuringQuit)
#include "tst_handoverduringquit.moc"
