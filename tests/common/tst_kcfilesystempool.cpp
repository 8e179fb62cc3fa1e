// The file-system pool: jobs of one key one at a time, jobs that stall in
// the kernel holding no others, and a mount that does not answer holding
// only its own paths (a real one: a FUSE mount nobody answers, seen by this
// test run again in the mount's namespace).
#include "common/kcfilesystempool.h"
#include "common/kcmounttable.h"
#include "tests/fixtures/kcdeadmount.h"
#include "tests/fixtures/kctesttime.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <future>

#include <sys/stat.h>
#include <unistd.h>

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

// Mount points of this process other than the one local paths lie on:
// jobs keyed below them stand for paths on other mounts.
QStringList otherMounts(int count)
{
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return {};
    const QString local = KcMountTable::mountInProcess(QStringLiteral("/home"));
    QSet<QString> seen{local};
    QStringList points;
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5 || fields[4].contains('\\'))
            continue;
        const QString point = QString::fromUtf8(fields[4]);
        if (!seen.contains(point) && KcMountTable::mountInProcess(point + "/x") == point &&
            points.size() < count) {
            seen << point;
            points << point;
        }
    }
    return points;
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
        const QStringList mounts = otherMounts(1);
        QCOMPARE(mounts.size(), 1);
        for (int job = 0; job < 5; ++job) {
            pool.start(mounts[0] + QStringLiteral("/share"), [&, gate, job] {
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
        // A path on another mount is not held by it.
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

    // Jobs that have stalled (on as many mounts) no longer count against
    // the number that runs at once: others start once they have run
    // StallTime.
    void stalledJobsHoldNoOthers()
    {
        KcFileSystemPool &pool = KcFileSystemPool::instance();
        auto gate = std::make_shared<Gate>();
        const auto release = qScopeGuard([&] {
            gate->release();
            QVERIFY(waitUntilIdle());
        });
        std::atomic<int> started{0};
        const QStringList mounts = otherMounts(KcFileSystemPool::MaxRunning);
        QCOMPARE(mounts.size(), KcFileSystemPool::MaxRunning);
        for (int job = 0; job < KcFileSystemPool::MaxRunning; ++job) {
            pool.start(mounts[job] + QStringLiteral("/dead"), [gate, &started] {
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

    // Paths on a mount that does not answer: the first one tried holds a
    // thread; the others wait for it without one, even once it has
    // stalled, while paths on other mounts go on.
    void aStuckMountTakesOneThread()
    {
        KcFileSystemPool &pool = KcFileSystemPool::instance();
        auto gate = std::make_shared<Gate>();
        const auto release = qScopeGuard([&] {
            gate->release();
            QVERIFY(waitUntilIdle());
        });
        // A mount no other test has used: one that answered a moment ago
        // runs several jobs at once.
        const QStringList mounts = otherMounts(KcFileSystemPool::MaxRunning + 1);
        QCOMPARE(mounts.size(), KcFileSystemPool::MaxRunning + 1);
        std::atomic<int> started{0};
        constexpr int Paths = KcFileSystemPool::MaxThreads + 4;
        for (int job = 0; job < Paths; ++job) {
            pool.start(mounts.last() + QStringLiteral("/share/%1").arg(job), [gate, &started] {
                ++started;
                gate->wait();
            });
        }
        QTRY_COMPARE_WITH_TIMEOUT(started.load(), 1, kctest::waitMs(5000));
        // Local paths after the first has stalled, then again.
        QTest::qWait(int(KcFileSystemPool::StallTime.count()) * 3 / 2);
        for (int round = 0; round < 2; ++round) {
            std::promise<void> local;
            pool.start(QStringLiteral("/home/%1").arg(round), [&local] { local.set_value(); });
            QCOMPARE(local.get_future().wait_for(std::chrono::milliseconds(kctest::waitMs(5000))),
                     std::future_status::ready);
        }
        QCOMPARE(started.load(), 1);
        // The last local job is counted until it has returned, a moment after
        // it answered.
        QTRY_COMPARE_WITH_TIMEOUT(pool.pendingJobs(), Paths, kctest::waitMs(5000));
        // Once it answers, the rest run.
        gate->release();
        QVERIFY(waitUntilIdle());
        QCOMPARE(started.load(), Paths);
    }

    // The same on a real mount nobody answers: 20 files looked at on it,
    // half of them named through a link on the local disk (a music
    // folder's link to a share), then a local file beside the link, which
    // is looked at: the paths through the link are the share's.
    void aDeadMountHoldsOnlyItsPaths()
    {
        KC_RUN_INSIDE_DEAD_MOUNT(kctest::waitMs(60000));
        const QString dead = KcDeadMount::insidePath();
        KcFileSystemPool &pool = KcFileSystemPool::instance();
        QTemporaryDir music;
        QVERIFY(music.isValid());
        const QString link = music.filePath(QStringLiteral("nas"));
        QVERIFY(QFile::link(dead, link));
        // Taken away unfollowed: the folder's removal would look through it.
        const auto unlink = qScopeGuard([&link] { ::unlink(QFile::encodeName(link).constData()); });
        QCOMPARE(KcMountTable::mountInProcess(dead + QStringLiteral("/a.mp3")), dead);
        QCOMPARE(KcMountTable::mountInProcess(link + QStringLiteral("/a.mp3")), dead);
        for (int job = 0; job < 20; ++job) {
            const QString share = job % 2 ? link : dead;
            const QByteArray path = QFile::encodeName(share + QStringLiteral("/%1.mp3").arg(job));
            // Stays in the kernel until the process ends.
            pool.start(QFile::decodeName(path), [path] {
                struct stat status;
                ::stat(path.constData(), &status);
            });
        }
        QTemporaryFile local(music.filePath(QStringLiteral("local")));
        QVERIFY(local.open());
        const QByteArray path = QFile::encodeName(local.fileName());
        auto looked = std::make_shared<std::promise<bool>>();
        pool.start(local.fileName(), [path, looked] {
            struct stat status;
            looked->set_value(::stat(path.constData(), &status) == 0 && S_ISREG(status.st_mode));
        });
        auto answer = looked->get_future();
        QCOMPARE(answer.wait_for(std::chrono::milliseconds(kctest::waitMs(20000))),
                 std::future_status::ready);
        QVERIFY(answer.get());
    }
};

QTEST_GUILESS_MAIN(TestKcFileSystemPool)
#include "tst_kcfilesystempool.moc"
