// A failure that repeats in the background is told once per kind, in the
// GUI thread, and again only after the kind worked in between.
#include "core/kcfailurenotices.h"

#include "tests/fixtures/kctesttime.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

// Each test drives a KcFailureNotices of its own instead of the shared instance(), so a failure
// left standing in one test cannot silence a notice in the next. Reports go in by kind, some with
// a source as well, and their effect is read from the signals, the log and outstanding(). The QTRY
// checks run the event loop until the expected signals have arrived, and the fixed waits after
// them give a surplus signal time to show up.
class TestKcFailureNotices : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void toldOncePerKindUntilResolved();
    // Two failing playlists are told apart; one that recovers leaves the
    // other standing, and what stands is named for the quit. A repeat is
    // logged when it says something new.
    void sourcesAreToldAndResolvedApart();
    void workerReportArrivesInGuiThread();
    // A recovered save withdraws the text it told, however it was reported
    // since; a failure merely resolved, or never told, withdraws nothing.
    void recoveredSaveWithdrawsWhatWasTold();
};

void TestKcFailureNotices::recoveredSaveWithdrawsWhatWasTold()
{
    using Kind = KcFailureNotices::Kind;
    KcFailureNotices notices;
    QSignalSpy withdrawn(&notices, &KcFailureNotices::signalWithdrawn);
    // QtTest fails a test whose announced message never comes, so these lines also check that both
    // Settings texts are logged, although only the first is told.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("disk full"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("disk still full"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("recording stopped"));
    notices.report(Kind::Settings, QStringLiteral("disk full"));
    notices.report(Kind::Settings, QStringLiteral("disk still full"));
    notices.report(Kind::Capture, QStringLiteral("recording stopped"));
    // Neither this nor the next call may emit signalWithdrawn: Capture is only resolved, and
    // playlist 7 was never reported. The single withdrawal expected below therefore belongs to
    // Settings.
    notices.resolved(Kind::Capture);
    notices.recovered(Kind::Playlist, QStringLiteral("7"));
    notices.recovered(Kind::Settings);
    QTRY_COMPARE(withdrawn.count(), 1);
    QCOMPARE(withdrawn.at(0).at(0).value<Kind>(), Kind::Settings);
    // The withdrawal carries the text of the first report, not the later "disk still full", so a
    // listener can match it to the notice it received.
    QCOMPARE(withdrawn.at(0).at(1).toString(), QStringLiteral("disk full"));
    QVERIFY(notices.outstanding().isEmpty());
    QTest::qWait(20);
    QCOMPARE(withdrawn.count(), 1);
}

void TestKcFailureNotices::toldOncePerKindUntilResolved()
{
    KcFailureNotices notices;
    QSignalSpy spy(&notices, &KcFailureNotices::signalNotice);
    // Five reports of one kind give one notice, with the text of attempt 0. The Settings report
    // adds the second, since each kind is held back separately.
    for (int attempt = 0; attempt < 5; ++attempt)
        notices.report(KcFailureNotices::Kind::Playlist, QStringLiteral("playlist %1").arg(attempt));
    notices.report(KcFailureNotices::Kind::Settings, QStringLiteral("settings"));
    QTRY_COMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("playlist 0"));
    QCOMPARE(spy.at(1).at(0).value<KcFailureNotices::Kind>(), KcFailureNotices::Kind::Settings);

    // Only Playlist is resolved, so "again" becomes the third notice while "settings again" stays
    // silent.
    notices.resolved(KcFailureNotices::Kind::Playlist);
    notices.report(KcFailureNotices::Kind::Playlist, QStringLiteral("again"));
    notices.report(KcFailureNotices::Kind::Settings, QStringLiteral("settings again"));
    QTRY_COMPARE(spy.count(), 3);
    QTest::qWait(50);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(2).at(1).toString(), QStringLiteral("again"));
}

void TestKcFailureNotices::sourcesAreToldAndResolvedApart()
{
    using Kind = KcFailureNotices::Kind;
    KcFailureNotices notices;
    QSignalSpy spy(&notices, &KcFailureNotices::signalNotice);
    // Six reports follow but five messages are announced: the second "P full" repeats its source's
    // last text and is not expected in the log. "Q still full" is logged as new text, yet not
    // told, which leaves four notices.
    QTest::ignoreMessage(QtWarningMsg, "KcFailureNotices::report: P full");
    QTest::ignoreMessage(QtWarningMsg, "KcFailureNotices::report: Q full");
    QTest::ignoreMessage(QtWarningMsg, "KcFailureNotices::report: Q still full");
    QTest::ignoreMessage(QtWarningMsg, "KcFailureNotices::report: recording 1 stopped");
    QTest::ignoreMessage(QtWarningMsg, "KcFailureNotices::report: recording 2 stopped");
    notices.report(Kind::Playlist, QStringLiteral("1"), QStringLiteral("P full"));
    notices.report(Kind::Playlist, QStringLiteral("2"), QStringLiteral("Q full"));
    notices.report(Kind::Playlist, QStringLiteral("1"), QStringLiteral("P full"));
    notices.report(Kind::Playlist, QStringLiteral("2"), QStringLiteral("Q still full"));
    notices.report(Kind::Capture, QStringLiteral("/tmp/a"), QStringLiteral("recording 1 stopped"));
    // The first recording is discarded: the next one's failure is told.
    notices.resolved(Kind::Capture, QStringLiteral("/tmp/a"));
    notices.report(Kind::Capture, QStringLiteral("/tmp/b"), QStringLiteral("recording 2 stopped"));
    QTRY_COMPARE(spy.count(), 4);
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("P full"));
    QCOMPARE(spy.at(1).at(1).toString(), QStringLiteral("Q full"));
    QCOMPARE(spy.at(3).at(1).toString(), QStringLiteral("recording 2 stopped"));

    notices.resolved(Kind::Playlist, QStringLiteral("2"));
    // Resolving source 2 removes only its own entry; source 1 of the same kind still stands.
    QCOMPARE(notices.outstanding(), QStringList({"P full", "recording 2 stopped"}));
    notices.resolved(Kind::Capture, QStringLiteral("/tmp/b"));
    notices.resolved(Kind::Playlist, QStringLiteral("1"));
    QVERIFY(notices.outstanding().isEmpty());
    QTest::qWait(50);
    QCOMPARE(spy.count(), 4);
}

void TestKcFailureNotices::workerReportArrivesInGuiThread()
{
    KcFailureNotices notices;
    QThread *received = nullptr;
    connect(&notices, &KcFailureNotices::signalNotice, this,
            [&received] { received = QThread::currentThread(); });
    std::unique_ptr<QThread> worker(QThread::create(
        [&notices] { notices.report(KcFailureNotices::Kind::Library, QStringLiteral("disk full")); }));
    worker->start();
    // wait() blocks this thread without running its event loop, so the notice is delivered only
    // once QTRY_VERIFY processes events.
    QVERIFY(worker->wait(kctest::waitMs(5000)));
    QTRY_VERIFY(received);
    QCOMPARE(received, QThread::currentThread());
}

// A QCoreApplication is enough here: the tests need an event loop but no windows, and the main
// thread stands for the GUI thread.
QTEST_GUILESS_MAIN(TestKcFailureNotices)
#include "tst_kcfailurenotices.moc"
