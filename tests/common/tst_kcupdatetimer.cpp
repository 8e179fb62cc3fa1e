// The tick thread's cadence, where its ticks arrive, and that any number of
// stop requests stops it.
#include "common/kcupdatetimer.h"
#include "tests/fixtures/kctesttime.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

class TestUpdateTimer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cadence();
    void busyReceiverGetsNoBurst();
    void stops_data();
    void stops();
};

void TestUpdateTimer::cadence()
{
    KcUpdateTimer timer;
    timer.addTimer(1);
    timer.addTimer(3);
    // The core engine connects by the text "timeout(unsigned long)".
    QSignalSpy spy(&timer, SIGNAL(timeout(unsigned long)));
    QVERIFY(spy.isValid());
    // Ticks are emitted on the owner's thread, so even a direct receiver
    // runs there.
    QSet<QThread *> emitters;
    connect(
        &timer, &KcUpdateTimer::timeout, this, [&] { emitters.insert(QThread::currentThread()); },
        Qt::DirectConnection);
    const auto ones = [&] {
        return std::count_if(spy.begin(), spy.end(),
                             [](const QList<QVariant> &args) { return args.at(0).value<ulong>() == 33; });
    };
    QElapsedTimer clock;
    clock.start();
    timer.start(QThread::InheritPriority);
    QTRY_VERIFY_WITH_TIMEOUT(ones() >= 30, kctest::waitMs(60000));
    // Thirty ticks never come sooner than 30 x 33 ms.
    QVERIFY2(clock.elapsed() >= 30 * 33, qPrintable(QString::number(clock.elapsed())));
    timer.interrupt();
    QVERIFY(timer.wait(kctest::waitMs(60000)));
    QCOMPARE(emitters, QSet<QThread *>{thread()});

    int threes = 0;
    for (const QList<QVariant> &args : spy) {
        const ulong interval = args.at(0).value<ulong>();
        QVERIFY(interval == 33 || interval == 99);
        threes += interval == 99;
    }
    // A 99 with every third 33.
    QVERIFY2(threes >= ones() / 3 - 1 && threes <= ones() / 3 + 1,
             qPrintable(QStringLiteral("%1 vs %2").arg(threes).arg(ones())));
    // Ascending key order within one tick: every 99 directly follows a 33.
    for (int i = 0; i < spy.size(); ++i) {
        if (spy.at(i).at(0).value<ulong>() == 99)
            QCOMPARE(spy.at(i - 1).at(0).value<ulong>(), 33ul);
    }
}

// While the receiving thread is busy the clock does not pile ticks up: the
// receiver gets one when it is free again, not a burst.
void TestUpdateTimer::busyReceiverGetsNoBurst()
{
    KcUpdateTimer timer;
    timer.addTimer(1);
    QObject receiver;
    int handled = 0;
    connect(&timer, &KcUpdateTimer::timeout, &receiver, [&] { ++handled; });
    timer.start();
    QTRY_VERIFY_WITH_TIMEOUT(handled > 0, kctest::waitMs(60000));
    // Busy for thirty ticks or more.
    const int before = handled;
    QThread::msleep(30 * 33);
    QCoreApplication::processEvents();
    QVERIFY2(handled - before <= 2, qPrintable(QString::number(handled - before)));
    QTRY_VERIFY_WITH_TIMEOUT(handled > before + 2, kctest::waitMs(60000));
    timer.interrupt();
    QVERIFY(timer.wait(kctest::waitMs(60000)));
}

void TestUpdateTimer::stops_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("one request before start") << 1 << 0;
    QTest::newRow("two requests before start") << 2 << 0;
    QTest::newRow("one request while running") << 0 << 1;
    QTest::newRow("two requests while running") << 0 << 2;
    QTest::newRow("twice before and twice after start") << 2 << 2;
}

void TestUpdateTimer::stops()
{
    QFETCH(int, before);
    QFETCH(int, after);

    KcUpdateTimer timer;
    timer.addTimer(1);
    QSignalSpy ticks(&timer, &KcUpdateTimer::timeout);
    QSignalSpy finished(&timer, &QThread::finished);
    for (int i = 0; i < before; ++i)
        timer.interrupt();
    timer.start();
    if (after > 0) {
        QTest::qWait(100);
        for (int i = 0; i < after; ++i)
            timer.interrupt();
    }
    QVERIFY(timer.wait(kctest::waitMs(60000)));
    if (before > 0 && after == 0)
        QCOMPARE(ticks.size(), 0); // returned before its first sleep
    QTRY_COMPARE(finished.size(), 1);
    const int count = ticks.size();
    QTest::qWait(100);
    QCOMPARE(ticks.size(), count);
}

QTEST_MAIN(TestUpdateTimer)
#include "tst_kcupdatetimer.moc"
