// The tick thread's cadence, and that any number of stop requests stops it.
#include "common/kcupdatetimer.h"

#include <QSignalSpy>
#include <QtTest>

class TestUpdateTimer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cadence();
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
    timer.start(QThread::InheritPriority);
    QTest::qWait(1000);
    timer.interrupt();
    QVERIFY(timer.wait(1000));

    int ones = 0;
    int threes = 0;
    for (const QList<QVariant> &args : spy) {
        const ulong interval = args.at(0).value<ulong>();
        QVERIFY(interval == 33 || interval == 99);
        (interval == 33 ? ones : threes)++;
    }
    // About 30 ticks in a second (33 ms plus scheduling), a third as many 99s.
    QVERIFY2(ones >= 10 && ones <= 31, qPrintable(QString::number(ones)));
    QVERIFY2(threes >= ones / 3 - 1 && threes <= ones / 3 + 1,
             qPrintable(QStringLiteral("%1 vs %2").arg(threes).arg(ones)));
    // Ascending key order within one tick: every 99 directly follows a 33.
    for (int i = 0; i < spy.size(); ++i) {
        if (spy.at(i).at(0).value<ulong>() == 99)
            QCOMPARE(spy.at(i - 1).at(0).value<ulong>(), 33ul);
    }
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
    QVERIFY(timer.wait(1000));
    if (before > 0 && after == 0)
        QCOMPARE(ticks.size(), 0); // returned before its first sleep
    QTRY_COMPARE(finished.size(), 1);
    const int count = ticks.size();
    QTest::qWait(100);
    QCOMPARE(ticks.size(), count);
}

QTEST_MAIN(TestUpdateTimer)
#include "tst_kcupdatetimer.moc"
