// The worker that stores the items of newly added tracks.
#include "playlistfixture.h"

#include "library/playlist/kcplaylist.h"
#include "library/playlist/kcplaylistitemtraits.h"
#include "library/playlist/kcplaylistmanagerworker.h"
#include "library/playlist/kcplaylistsaves.h"
#include "library/playlist/kcplaylisttraits.h"
#include "tests/fixtures/kctesttime.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <numeric>

using namespace playlist;
using ItemPointer = QSharedPointer<sdk::playlist::KiPlaylistItem>;

class TestKcPlaylistManagerWorker : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_files = 0;
    std::unique_ptr<PlaylistFixture> m_fixture;
    QSharedPointer<KcPlaylist> m_playlist;
    QSharedPointer<KcPlaylistItem> m_first; // stored before the worker runs

    // New unsaved items over stored tracks.
    QList<ItemPointer> newItems(int count)
    {
        QList<ItemPointer> items;
        for (int i = 0; i < count; ++i) {
            auto item = QSharedPointer<KcPlaylistItem>::create();
            item->setEntity(m_fixture->track(QStringLiteral("/music/%1.mp3").arg(i)));
            items << item;
        }
        return items;
    }
    // The worker's failures as this thread receives them, queued: a spy
    // would record them on the worker's thread while this one reads it.
    QList<kdb::KeDbCause> m_failures;
    const QList<kdb::KeDbCause> &receivedFailures(KcPlaylistManagerWorker &worker)
    {
        m_failures.clear();
        connect(
            &worker, &KcPlaylistManagerWorker::saveFailed, this,
            [this](kdb::KeDbCause cause) { m_failures.append(cause); }, Qt::QueuedConnection);
        return m_failures;
    }
    static QList<quint32> ids(const QList<ItemPointer> &items)
    {
        QList<quint32> result;
        for (const auto &item : items)
            result.append(item->id());
        return result;
    }

private Q_SLOTS:
    void initTestCase() { qRegisterMetaType<Qt::HANDLE>("Qt::HANDLE"); }
    void init()
    {
        m_fixture.reset(new PlaylistFixture(m_dir.filePath(QStringLiteral("db%1").arg(++m_files))));
        m_first = m_fixture->item(QStringLiteral("/music/first.mp3"));
        m_playlist = QSharedPointer<KcPlaylist>::create();
        m_playlist->setItems({m_first});
        kdb::KcTransaction transaction(m_fixture->db);
        m_fixture->db->persist(m_playlist);
        transaction.commit();
    }
    void cleanup()
    {
        m_playlist.reset();
        m_first.reset();
        m_fixture.reset();
    }

    void storesEveryItemInOrder()
    {
        const QList<ItemPointer> items = newItems(230);
        KcPlaylistManagerWorker worker(m_fixture->db, items, m_playlist);
        QSignalSpy progress(&worker, &KcPlaylistManagerWorker::progress);
        QSignalSpy finished(&worker, &KcPlaylistManagerWorker::saveFinished);
        worker.start();
        QVERIFY(worker.wait(kctest::waitMs(20000)));
        worker.joined();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished[0][0].value<Qt::HANDLE>(), Qt::HANDLE(&worker));
        QCOMPARE(progress.count(), 230);
        QCOMPARE(progress[229][0].toInt(), 230);
        QCOMPARE(progress[229][1].toInt(), 230);
        QCOMPARE(progress[0][2].toString(), QStringLiteral("Saving items..."));
        QCOMPARE(m_fixture->contents(m_playlist->id()), QList<quint32>{m_first->id()} + ids(items));
    }

    // The launcher passes every report on, in order, before the end, though
    // it gathers them on the worker's thread.
    void savesPassEveryReportOnBeforeTheEnd()
    {
        const int total = 2 * KcPlaylistManagerWorker::batchSize + 50;
        KcPlaylistSaves saves;
        QList<int> reported;
        bool finished = false;
        bool reportAfterEnd = false;
        Qt::HANDLE reporter = nullptr;
        connect(&saves, &KcPlaylistSaves::progress, this,
                [&](int all, int processed, const QString &, Qt::HANDLE handle) {
                    QCOMPARE(all, total);
                    reported.append(processed);
                    reporter = handle;
                    reportAfterEnd |= finished;
                });
        connect(&saves, &KcPlaylistSaves::saveFinished, this, [&] { finished = true; });
        const Qt::HANDLE handle = saves.start(m_fixture->db, newItems(total), m_playlist);
        QTRY_VERIFY_WITH_TIMEOUT(finished, kctest::waitMs(20000));
        saves.stop(handle);
        QList<int> expected(total);
        std::iota(expected.begin(), expected.end(), 1);
        QCOMPARE(reported, expected);
        QCOMPARE(reporter, handle);
        QVERIFY(!reportAfterEnd);
    }

    // A worker stopped once it stored every item is not waited for (it may
    // still be giving memory back) and goes once it ends.
    void stoppedSavedWorkerGoesOnceEnded()
    {
        KcPlaylistSaves saves;
        bool finished = false;
        connect(&saves, &KcPlaylistSaves::saveFinished, this, [&] { finished = true; });
        const Qt::HANDLE handle = saves.start(m_fixture->db, newItems(20), m_playlist);
        const QPointer<QThread> worker(static_cast<KcPlaylistManagerWorker *>(handle));
        QTRY_VERIFY_WITH_TIMEOUT(finished, kctest::waitMs(20000));
        saves.stop(handle);
        QVERIFY(!saves.owns(handle));
        QTRY_VERIFY_WITH_TIMEOUT(worker.isNull(), kctest::waitMs(20000));
    }

    // Interrupted once the first batch is reported: that batch is stored,
    // nothing after it, and no end is announced.
    void interruptionKeepsWhatWasCommitted()
    {
        const int total = 2 * KcPlaylistManagerWorker::batchSize + 50;
        const QList<ItemPointer> items = newItems(total);
        KcPlaylistManagerWorker worker(m_fixture->db, items, m_playlist);
        QSignalSpy progress(&worker, &KcPlaylistManagerWorker::progress);
        QSignalSpy finished(&worker, &KcPlaylistManagerWorker::saveFinished);
        connect(
            &worker, &KcPlaylistManagerWorker::progress, &worker,
            [&worker](int, int done) {
                if (done == KcPlaylistManagerWorker::batchSize)
                    worker.interrupt();
            },
            Qt::DirectConnection);
        worker.start();
        QVERIFY(worker.wait(kctest::waitMs(20000)));
        worker.joined();
        QCOMPARE(finished.count(), 0);
        QCOMPARE(progress.count(), KcPlaylistManagerWorker::batchSize);
        QCOMPARE(progress.last()[0].toInt(), total);
        QCOMPARE(m_fixture->contents(m_playlist->id()),
                 QList<quint32>{m_first->id()} + ids(items.mid(0, KcPlaylistManagerWorker::batchSize)));
        QCOMPARE(items[KcPlaylistManagerWorker::batchSize]->id(), 0u);
    }

    // An item whose track never reached the database fails only itself;
    // a discarded item is skipped; an unsaved item the user moved into the
    // list is stored where it stands.
    void badDiscardedAndMovedItems()
    {
        QList<ItemPointer> items = newItems(5);
        auto orphan = QSharedPointer<KcPlaylistItem>::create();
        orphan->setEntity(QSharedPointer<library::audio::KcAudioTrack>::create());
        items.insert(2, orphan);
        m_playlist->insertItems({items[4]}, 0);
        KcPlaylistManagerWorker worker(m_fixture->db, items, m_playlist);
        QSignalSpy finished(&worker, &KcPlaylistManagerWorker::saveFinished);
        worker.discard({items[1]});
        worker.start();
        QVERIFY(worker.wait(kctest::waitMs(20000)));
        worker.joined();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(orphan->id(), 0u);
        QCOMPARE(items[1]->id(), 0u);
        QCOMPARE(
            m_fixture->contents(m_playlist->id()),
            (QList<quint32>{items[4]->id(), m_first->id(), items[0]->id(), items[3]->id(), items[5]->id()}));
        QCOMPARE(m_fixture->count("SELECT count(*) FROM \"KcPlaylistItem\""), 5);
    }

    // The list holds the new items while they wait, as an addition leaves
    // them. One row the database refuses rolls its batch back; the batch is
    // stored again item by item, each in its place and once. The list then
    // lets go of every stored item's waiting mark, and keeps the refused
    // item's.
    void storedItemsStopWaiting()
    {
        const QList<ItemPointer> items = newItems(6);
        m_playlist->addItems(items);
        const auto refused = qSharedPointerObjectCast<KcPlaylistItem>(items[2]);
        const QByteArray trigger =
            "CREATE TRIGGER refused BEFORE INSERT ON \"KcPlaylist_items\" WHEN NEW.\"value\" IN "
            "(SELECT \"id\" FROM \"KcPlaylistItem\" WHERE \"audioTrack\" = " +
            QByteArray::number(refused->entity()->id()) + ") BEGIN SELECT RAISE(ABORT, 'refused'); END";
        m_fixture->execute(trigger.constData());
        KcPlaylistManagerWorker worker(m_fixture->db, items, m_playlist);
        QSignalSpy finished(&worker, &KcPlaylistManagerWorker::saveFinished);
        worker.start();
        QVERIFY(worker.wait(kctest::waitMs(20000)));
        worker.joined();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(refused->id(), 0u);
        QList<ItemPointer> stored = items;
        stored.removeAt(2);
        QCOMPARE(m_fixture->contents(m_playlist->id()), QList<quint32>{m_first->id()} + ids(stored));
        QCOMPARE(m_playlist->itemIds(), QList<uint>{m_first->id()} + ids(items));
        for (const ItemPointer &item : std::as_const(stored))
            QVERIFY(!m_playlist->holdsUnsaved(item));
        QVERIFY(m_playlist->holdsUnsaved(refused));
    }

    // A database that cannot grow stores nothing: the batch waits, the
    // failure is told once with its cause, and once there is room again
    // every item is stored in order, as if nothing had happened.
    void fullDatabaseKeepsEveryItem()
    {
        const QList<ItemPointer> items = newItems(1500);
        m_playlist->addItems(items);
        m_fixture->setFull(true);
        KcPlaylistManagerWorker worker(m_fixture->db, items, m_playlist);
        const QList<kdb::KeDbCause> &failures = receivedFailures(worker);
        QSignalSpy recovered(&worker, &KcPlaylistManagerWorker::saveRecovered);
        QSignalSpy finished(&worker, &KcPlaylistManagerWorker::saveFinished);
        worker.start();
        QTRY_VERIFY_WITH_TIMEOUT(!failures.isEmpty(), kctest::waitMs(10000));
        // Further tries fail without a word.
        QTest::qWait(3 * KcPlaylistManagerWorker::firstRetryMs);
        QCOMPARE(failures, QList{kdb::KeDbCause::DiskFull});
        QCOMPARE(finished.count(), 0);
        QCOMPARE(m_fixture->count("SELECT count(*) FROM \"KcPlaylistItem\""), 1);
        m_fixture->setFull(false);
        QVERIFY(worker.wait(kctest::waitMs(20000)));
        worker.joined();
        QCOMPARE(recovered.count(), 1);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(m_fixture->contents(m_playlist->id()), QList<quint32>{m_first->id()} + ids(items));
    }

    // A stop while the database is full ends the worker at once, however
    // long its wait between tries, and at normal priority.
    void stopWhileFullIsPrompt()
    {
        const QList<ItemPointer> items = newItems(1500);
        m_fixture->setFull(true);
        KcPlaylistManagerWorker worker(m_fixture->db, items, m_playlist);
        const QList<kdb::KeDbCause> &failures = receivedFailures(worker);
        QSignalSpy finished(&worker, &KcPlaylistManagerWorker::saveFinished);
        worker.start();
        QTRY_VERIFY_WITH_TIMEOUT(!failures.isEmpty(), kctest::waitMs(10000));
        QTest::qWait(KcPlaylistManagerWorker::firstRetryMs * 7); // into a long wait
        QElapsedTimer stop;
        stop.start();
        worker.interrupt();
        QVERIFY(worker.wait(kctest::waitMs(500)));
        worker.joined();
        QVERIFY2(stop.elapsed() < kctest::waitMs(500), qPrintable(QString::number(stop.elapsed())));
        QCOMPARE(finished.count(), 0);
        QCOMPARE(m_fixture->count("SELECT count(*) FROM \"KcPlaylistItem\""), 1);
    }
};

QTEST_GUILESS_MAIN(TestKcPlaylistManagerWorker)
#include "tst_kcplaylistmanagerworker.moc"
