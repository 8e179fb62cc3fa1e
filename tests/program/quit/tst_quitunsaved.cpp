// SIGTERM (a logout, a shutdown, kill) ends the player within seconds while
// a disk that stays full keeps what it could not save unsaved: the log names
// what is lost, and no box waits for an answer nobody gives.
#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/fixtures/programfolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <signal.h>

class TestQuitUnsaved : public QObject
{
    Q_OBJECT

    ProgramFolder folder;

private Q_SLOTS:
    void sigtermWithWhatCouldNotBeSavedEndsSoon()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the preloaded full disk makes no save of a player built with AddressSanitizer fail");
#endif
        QVERIFY(folder.make(
            {kctree::testPlugins("/fake_soundengine.so"), kctree::bin("/plugins/tagprovider.so")}, true));
        // The first start makes the database, which the full disk then
        // keeps at its size.
        QVERIFY(folder.start());
        QVERIFY(folder.waitFor([this] { return folder.printedSoFar().contains("Interface built"); }, 30000));
        QCOMPARE(folder.quit(20000), 0);

        // Tracks with long file names: their rows need pages the disk has
        // no room for.
        for (int i = 0; i < 40; ++i)
            QVERIFY(ProgramFolder::writeSilence(
                folder.path(QStringLiteral("music/%1 %2.wav").arg(QString(180, QLatin1Char('n'))).arg(i)),
                1));
        folder.environment.insert(QStringLiteral("LD_PRELOAD"),
                                  kctree::testPlugins("/kc_full_disk_preload.so"));
        // Real boxes: one that waited would hold the quit.
        folder.environment.insert(QStringLiteral("KESTRELLA_MODAL_BOX_LOG"), QString());
        QVERIFY(folder.start({QStringLiteral(".")}));
        QVERIFY2(
            folder.waitFor([this] { return folder.logText().contains("KcFailureNotices::report:"); }, 60000),
            folder.logText().constData());

        QElapsedTimer clock;
        clock.start();
        ::kill(pid_t(folder.player()->processId()), SIGTERM);
        const bool ended = folder.player()->waitForFinished(kctest::waitMs(5000));
        qInfo("quit_ms: %lld", clock.elapsed());
        QVERIFY2(ended, "the player still waits");
        QCOMPARE(folder.player()->exitStatus(), QProcess::NormalExit);
        QVERIFY2(folder.logText().contains(
                     "KcStartupSequence::shutdown: quitting without what could not be saved:"),
                 folder.logText().constData());
    }
};

QTEST_GUILESS_MAIN(TestQuitUnsaved)
#include "tst_quitunsaved.moc"
