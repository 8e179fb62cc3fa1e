// The file-system pool: jobs of one key one at a time, and jobs that stall
// in the kernel holding no others.
#include "common/kcfilesystempool.h"
#include "tests/fixtures/kctesttime.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTest>

#include <future>

namespace
{

// Blocks the jobs that wait on it until released, as a mount that does not
// answer holds them in the kernel.
class Gate
{
public:
    void wait() const { opened.wait(); }
    void release()
    {
        std::call_once(once, [this] { promise.set_value(); });
    }

private:
    std::once_flag once;
    std::promise<void> promise;
    std::shared_future<void> opened = promise.get_future().share();
};

bool waitUntilIdle()
{
    QElapsedTimer waited;
    waited.start();
    while (KcFileSystemPool::instance().pendingJobs() > 0) {
        if (waited.elapsed() > kctest::waitMs(30000))
            return false;
        QTest::qSleep(5);
    }
    return true;
}

} // namespace

class TestKcFileSystemPool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A path that does not answer is touched once however often it is asked
    // for; the jobs asked for meanwhile run in order once it answers.
    void oneJobOfAKeyAtATime()
    {
        KcFileSystemPool &pool = KcFileSystemPool::instance();
        auto gate = std::make_shared<Gate>();
        std::atomic<int> inside{0};
        std::atomic<int> most{0};
        std::mutex mutex;
        QList<int> order;
        const auto release = qScopeGuard([&] {
            gate->release();
            QVERIFY(waitUntilIdle());
        });
        for (int job = 0; job < 5; ++job) {
            pool.start(QStringLiteral("/mnt/share"), [&, gate, job] {
                most = std::max(most.load(), ++inside);
                if (job == 0)
                    gate->wait();
                {
                    std::lock_guard lock(mutex);
                    order.append(job);
                }
                --inside;
            });
        }
        // Another path is not held by it.
        std::promise<void> other;
        pool.start(QStringLiteral("/home"), [&other] { other.set_value(); });
        QCOMPARE(other.get_future().wait_for(std::chrono::milliseconds(kctest::waitMs(5000))),
                 std::future_status::ready);
        QTRY_COMPARE_WITH_TIMEOUT(pool.pendingJobs(), 5, kctest::waitMs(5000));
        gate->release();
        QVERIFY(waitUntilIdle());
        QCOMPARE(order, (QList<int>{0, 1, 2, 3, 4}));
        QCOMPARE(most.load(), 1);
    }

    // Jobs that have stalled no longer count against the number that runs
    // at once: others start once they have run StallTime.
    void stalledJobsHoldNoOthers()
    {
        KcFileSystemPool &pool = KcFileSystemPool::instance();
        auto gate = std::make_shared<Gate>();
        const auto release = qScopeGuard([&] {
            gate->release();
            QVERIFY(waitUntilIdle());
        });
        std::atomic<int> started{0};
        for (int job = 0; job < KcFileSystemPool::MaxRunning; ++job) {
            pool.start(QStringLiteral("/mnt/dead/%1").arg(job), [gate, &started] {
                ++started;
                gate->wait();
            });
        }
        QTRY_COMPARE_WITH_TIMEOUT(started.load(), KcFileSystemPool::MaxRunning, kctest::waitMs(5000));
        QElapsedTimer waited;
        waited.start();
        std::promise<void> later;
        pool.start(QStringLiteral("/home"), [&later] { later.set_value(); });
        QCOMPARE(later.get_future().wait_for(KcFileSystemPool::StallTime * 3 * kctest::timeFactor()),
                 std::future_status::ready);
        // It waited for them to stall, a little early on a busy machine.
        QVERIFY2(waited.elapsed() >= KcFileSystemPool::StallTime.count() / 2,
                 qPrintable(QString::number(waited.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestKcFileSystemPool)
#include "tst_kcfilesystempool.moc"
