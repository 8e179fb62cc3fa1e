// The read-ahead of an addition: files read on several threads come back in
// the list's order, no reader runs more than the window ahead of the job,
// the tracks belong to the owner's thread, runs of files are prepared before
// they are read, a file that takes long holds back no file read before it,
// readers run at the background class, a stop interrupts and waits only for
// the files being read, and a file whose read does not answer is passed over.
#include "library/audio/kcaudiotrack.h"
#include "library/audio/kctrackreadahead.h"
#include "tests/fixtures/kctesttime.h"

#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QSet>
#include <QTest>

#include <sched.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

using namespace library::audio;
using sdk::library::audio::KdAudioTracks;

class TestKcTrackReadAhead : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void order_data()
    {
        QTest::addColumn<int>("readers");
        QTest::addColumn<int>("window");
        QTest::newRow("one reader") << 1 << 4;
        QTest::newRow("four readers, small window") << 4 << 2;
        QTest::newRow("four readers") << 4 << 64;
    }

    void order()
    {
        QFETCH(int, readers);
        QFETCH(int, window);
        QStringList files;
        for (int i = 0; i < 300; ++i)
            files << QStringLiteral("/music/%1.mp3").arg(i);
        QAtomicInt started;
        QAtomicInt taken;
        QAtomicInt farthest;
        KcTrackReadAhead ahead(
            files,
            [&](const QString &file) {
                // How far past the job's next file a reader got.
                const int lead = started.fetchAndAddOrdered(1) - taken.loadAcquire();
                if (lead > farthest.loadRelaxed())
                    farthest.storeRelaxed(lead);
                QThread::usleep(QRandomGenerator::global()->bounded(200));
                auto track = QSharedPointer<KcAudioTrack>::create();
                track->setFile(file);
                return KdAudioTracks{track};
            },
            thread(), readers, window);
        for (const QString &file : std::as_const(files)) {
            const KdAudioTracks tracks = ahead.take();
            QCOMPARE(tracks.size(), 1);
            QCOMPARE(tracks.first()->file(), file);
            QCOMPARE(tracks.first()->thread(), thread());
            taken.ref();
        }
        QVERIFY(ahead.take().isEmpty());
        QVERIFY2(farthest.loadRelaxed() <= window, qPrintable(QString::number(farthest.loadRelaxed())));
    }

    // A reader prepares the run of neighbouring files it takes before it
    // reads them: every file is in one run, and none is read unprepared.
    void runsArePreparedBeforeTheyAreRead()
    {
        QStringList files;
        for (int i = 0; i < 300; ++i)
            files << QStringLiteral("/music/%1.mp3").arg(i);
        std::mutex mutex;
        QSet<QString> prepared;
        QList<QStringList> runs;
        QAtomicInt unprepared;
        KcTrackReadAhead ahead(
            files,
            [&](const QString &file) {
                const std::lock_guard locker(mutex);
                if (!prepared.contains(file))
                    unprepared.ref();
                return KdAudioTracks();
            },
            thread(), 4, 64,
            [&](const QStringList &run) {
                const std::lock_guard locker(mutex);
                runs.append(run);
                for (const QString &file : run)
                    prepared.insert(file);
            });
        for (qsizetype i = 0; i <= files.size(); ++i)
            ahead.take();
        ahead.stop();
        QCOMPARE(unprepared.loadRelaxed(), 0);
        QStringList all;
        for (const QStringList &run : std::as_const(runs)) {
            QVERIFY(!run.isEmpty());
            QCOMPARE(run, files.mid(files.indexOf(run.first()), run.size()));
            all += run;
        }
        all.sort();
        QStringList expected = files;
        expected.sort();
        QCOMPARE(all, expected);
    }

    // The job gets the files read before one that takes long while that one
    // is still being read, though they are of its run (runs of 8 here).
    void aSlowFileHoldsBackOnlyTheFilesAfterIt()
    {
        QStringList files;
        for (int i = 0; i < 64; ++i)
            files << QStringLiteral("/music/%1.mp3").arg(i);
        const QString slow = files.at(20);
        QSemaphore gate;
        QSemaphore beforeIt;
        QAtomicInt opened;
        KcTrackReadAhead ahead(
            files,
            [&](const QString &file) {
                if (file == slow)
                    gate.acquire();
                auto track = QSharedPointer<KcAudioTrack>::create();
                track->setFile(file);
                return KdAudioTracks{track};
            },
            thread(), 2, 256);
        // Opens the gate should the job wait for the slow file.
        std::thread opener([&] {
            if (!beforeIt.tryAcquire(1, kctest::waitMs(60000)))
                opened.storeRelease(1);
            gate.release();
        });
        QStringList taken;
        for (int i = 0; i < 20; ++i)
            taken << ahead.take().value(0)->file();
        const bool heldBack = opened.loadAcquire() != 0;
        beforeIt.release();
        opener.join();
        QVERIFY(!heldBack);
        QCOMPARE(taken, files.mid(0, 20));
        for (int i = 20; i < files.size(); ++i)
            QCOMPARE(ahead.take().first()->file(), files.at(i));
    }

    void stopWaitsForTheFilesBeingRead()
    {
        QStringList files;
        for (int i = 0; i < 1000; ++i)
            files << QStringLiteral("/music/%1.mp3").arg(i);
        QAtomicInt reading;
        QAtomicInt read;
        auto ahead = std::make_unique<KcTrackReadAhead>(
            files,
            [&](const QString &) {
                reading.ref();
                QThread::msleep(20);
                read.ref();
                reading.deref();
                return KdAudioTracks();
            },
            thread(), 3, 8);
        QTRY_VERIFY(read.loadAcquire() >= 3);
        ahead->stop();
        QCOMPARE(reading.loadAcquire(), 0);
        QVERIFY(read.loadAcquire() <= 8);
        QVERIFY(ahead->take().isEmpty());
    }

    // Providers give up a file when their thread is asked to end; a reader
    // that does not see the request would hold the stop for its whole file.
    void stopInterruptsIdleReaders()
    {
        QAtomicInt reading;
        QAtomicInt background;
        QAtomicInt interrupted;
        KcTrackReadAhead ahead(
            QStringList(10, QStringLiteral("/music/long.mp3")),
            [&](const QString &) {
                if (sched_getscheduler(0) == SCHED_BATCH)
                    background.ref();
                reading.ref();
                const QDeadlineTimer giveUp(kctest::waitMs(30000));
                while (!QThread::currentThread()->isInterruptionRequested() && !giveUp.hasExpired())
                    QThread::msleep(1);
                if (!giveUp.hasExpired())
                    interrupted.ref();
                return KdAudioTracks();
            },
            thread(), 2, 4);
        QTRY_COMPARE(reading.loadAcquire(), 2);
        ahead.stop();
        QCOMPARE(interrupted.loadAcquire(), 2);
        QCOMPARE(background.loadAcquire(), 2);
    }

    // Reads that do not answer, as on a share that stopped answering: one
    // file alone, or every file from one on. Each is passed over once the
    // answer time is up and named; the others come in order; the files of
    // a share whose second read hangs are passed over unread, so only a few
    // readers are left stuck, not one per file. A stuck read that answers
    // after all hands on nothing.
    void filesThatDoNotAnswerArePassedOver_data()
    {
        QTest::addColumn<int>("firstDead");
        QTest::addColumn<int>("lastDead");
        QTest::newRow("one file") << 50 << 50;
        QTest::newRow("a share from the 100th file on") << 100 << 299;
    }
    void filesThatDoNotAnswerArePassedOver()
    {
        QFETCH(int, firstDead);
        QFETCH(int, lastDead);
        constexpr int readers = 4;
        QStringList files;
        for (int i = 0; i < 300; ++i)
            files << QStringLiteral("/music/%1.mp3").arg(i);
        const QStringList dead = files.mid(firstDead, lastDead - firstDead + 1);
        // Outlives the test: a reader given up ends whenever its read does.
        struct Share {
            std::mutex mutex;
            std::condition_variable answers;
            bool back = false;
            QAtomicInt stuck;
        };
        const auto share = std::make_shared<Share>();
        const QSet<QString> silent(dead.cbegin(), dead.cend());
        auto ahead = std::make_unique<KcTrackReadAhead>(
            files,
            [share, silent](const QString &file) {
                if (silent.contains(file)) {
                    share->stuck.ref();
                    std::unique_lock locker(share->mutex);
                    share->answers.wait(locker, [&] { return share->back; });
                }
                auto track = QSharedPointer<KcAudioTrack>::create();
                track->setFile(file);
                return KdAudioTracks{track};
            },
            thread(), readers, 16, KcTrackReadAhead::Prepare(),
            std::chrono::milliseconds(kctest::waitMs(300)));
        for (const QString &file : std::as_const(files)) {
            const KdAudioTracks tracks = ahead->take();
            if (silent.contains(file)) {
                QVERIFY2(tracks.isEmpty(), qPrintable(file));
            } else {
                QCOMPARE(tracks.size(), 1);
                QCOMPARE(tracks.first()->file(), file);
            }
        }
        QVERIFY(ahead->take().isEmpty());
        QCOMPARE(ahead->unanswered(), dead);
        QVERIFY2(share->stuck.loadAcquire() <= readers + 2,
                 qPrintable(QString::number(share->stuck.loadAcquire())));
        {
            const std::lock_guard locker(share->mutex);
            share->back = true;
        }
        share->answers.notify_all();
        ahead->stop();
        QCOMPARE(ahead->unanswered(), dead);
    }

    // Reads that answer late but answer: a disk that wakes for the first
    // read of its mount (every read of the file waits until it is awake),
    // a share slow to answer one file after others answered, which the
    // second try reads, and a reader that works on the processor, as over
    // a large tag on a busy machine, longer than the answer time. Each file
    // is read, none passed over, with as many tries as the row says.
    void filesThatAnswerLateAreRead_data()
    {
        QTest::addColumn<int>("readers");
        QTest::addColumn<int>("slowFile");
        QTest::addColumn<double>("late"); // in answer times
        QTest::addColumn<bool>("working");
        QTest::addColumn<int>("tries");
        QTest::newRow("a disk that wakes for its first read") << 1 << 0 << 1.7 << false << 1;
        QTest::newRow("a share slow with one file") << 4 << 50 << 1.6 << false << 2;
        QTest::newRow("a reader at work") << 4 << 50 << 3.0 << true << 1;
    }
    void filesThatAnswerLateAreRead()
    {
        QFETCH(int, readers);
        QFETCH(int, slowFile);
        QFETCH(double, late);
        QFETCH(bool, working);
        QFETCH(int, tries);
        const std::chrono::milliseconds answerTime(kctest::waitMs(300));
        QStringList files;
        for (int i = 0; i < 100; ++i)
            files << QStringLiteral("/music/%1.mp3").arg(i);
        const QString slow = files.at(slowFile);
        // Outlives the test, with a reader given up.
        struct Disk {
            std::mutex mutex;
            std::optional<std::chrono::steady_clock::time_point> awake;
            QAtomicInt tries;
        };
        const auto disk = std::make_shared<Disk>();
        const auto lateBy = std::chrono::duration_cast<std::chrono::nanoseconds>(answerTime * late);
        KcTrackReadAhead ahead(
            files,
            [disk, slow, lateBy, working](const QString &file) {
                if (file == slow) {
                    disk->tries.ref();
                    std::chrono::steady_clock::time_point until;
                    {
                        const std::lock_guard locker(disk->mutex);
                        if (!disk->awake)
                            disk->awake = std::chrono::steady_clock::now() + lateBy;
                        until = *disk->awake;
                    }
                    if (working) {
                        while (std::chrono::steady_clock::now() < until) {
                        }
                    } else {
                        std::this_thread::sleep_until(until);
                    }
                }
                auto track = QSharedPointer<KcAudioTrack>::create();
                track->setFile(file);
                return KdAudioTracks{track};
            },
            thread(), readers, 16, KcTrackReadAhead::Prepare(), answerTime);
        for (const QString &file : std::as_const(files)) {
            const KdAudioTracks tracks = ahead.take();
            QCOMPARE(tracks.size(), 1);
            QCOMPARE(tracks.first()->file(), file);
        }
        QVERIFY(ahead.unanswered().isEmpty());
        QCOMPARE(disk->tries.loadAcquire(), tries);
        ahead.stop();
    }

    // What the reading holds (a provider, in an addition) lives as long as
    // a reader given up inside it: past the read-ahead, until its read
    // comes back.
    void aReaderGivenUpKeepsTheReading()
    {
        struct Share {
            std::mutex mutex;
            std::condition_variable answers;
            bool back = false;
        };
        const auto share = std::make_shared<Share>();
        std::weak_ptr<int> watch;
        {
            auto held = std::make_shared<int>(0);
            watch = held;
            KcTrackReadAhead ahead(
                {QStringLiteral("/music/a.mp3"), QStringLiteral("/music/b.mp3")},
                [share, held = std::move(held)](const QString &file) {
                    if (file.endsWith(QLatin1String("b.mp3"))) {
                        std::unique_lock locker(share->mutex);
                        share->answers.wait(locker, [&] { return share->back; });
                    }
                    return KdAudioTracks{};
                },
                thread(), 1, 4, KcTrackReadAhead::Prepare(), std::chrono::milliseconds(kctest::waitMs(100)));
            ahead.take();
            ahead.take();
            QCOMPARE(ahead.unanswered(), QStringList{QStringLiteral("/music/b.mp3")});
        }
        QVERIFY(!watch.expired());
        {
            const std::lock_guard locker(share->mutex);
            share->back = true;
        }
        share->answers.notify_all();
        QTRY_VERIFY_WITH_TIMEOUT(watch.expired(), kctest::waitMs(10000));
    }
};

QTEST_GUILESS_MAIN(TestKcTrackReadAhead)
#include "tst_kctrackreadahead.moc"
