// Calls handed from other threads to a target's thread: they run there, in
// each sender's order, with what the sender made before; they are dropped
// once the target goes; a call may post again.
#include "common/kchandovertarget.h"
#include "tests/fixtures/kctesttime.h"

#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class TestHandOverTarget : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void callsRunOnTheTargetsThreadInOrder();
    void callsAreDroppedOnceTheTargetGoes();
    void aCallMayPostAgain();
};

void TestHandOverTarget::callsRunOnTheTargetsThreadInOrder()
{
    constexpr int senders = 4;
    constexpr int callsEach = 500;
    KcHandOverTarget target;
    const KcHandOver handOver = target.handOver();
    // Read and written on this thread only, by the calls.
    std::vector<std::vector<int>> received(senders);
    int elsewhere = 0;
    std::atomic<int> refused = 0;
    std::vector<std::thread> threads;
    for (int sender = 0; sender < senders; ++sender) {
        threads.emplace_back([&, sender] {
            for (int index = 0; index < callsEach; ++index) {
                // Written here before the post, read there without a lock.
                auto made = std::make_shared<std::vector<int>>(8, index);
                const bool posted = handOver.post([&, sender, made] {
                    if (QThread::currentThread() != thread())
                        ++elsewhere;
                    received[size_t(sender)].push_back(made->back());
                });
                refused += !posted;
            }
        });
    }
    for (std::thread &sender : threads)
        sender.join();
    QCOMPARE(refused.load(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(
        std::all_of(received.cbegin(), received.cend(),
                    [](const std::vector<int> &calls) { return calls.size() == callsEach; }),
        kctest::waitMs(10000));
    QCOMPARE(elsewhere, 0);
    for (const std::vector<int> &calls : received) {
        for (int index = 0; index < callsEach; ++index)
            QCOMPARE(calls[size_t(index)], index);
    }
}

void TestHandOverTarget::callsAreDroppedOnceTheTargetGoes()
{
    auto target = std::make_unique<KcHandOverTarget>();
    const KcHandOver handOver = target->handOver();
    int ran = 0;
    bool posted = false;
    std::thread([&] { posted = handOver.post([&] { ++ran; }); }).join();
    QVERIFY(posted);
    target.reset();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(ran, 0);
    std::thread([&] { posted = handOver.post([&] { ++ran; }); }).join();
    QVERIFY(!posted);
    QVERIFY(!KcHandOver().post([&] { ++ran; }));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(ran, 0);
}

void TestHandOverTarget::aCallMayPostAgain()
{
    KcHandOverTarget target;
    int ran = 0;
    target.post([&] {
        ++ran;
        target.post([&] { ++ran; });
    });
    QTRY_COMPARE(ran, 2);
}

QTEST_GUILESS_MAIN(TestHandOverTarget)
#include "tst_kchandovertarget.moc"
