// Additions into playlists through the library jobs: the chain from files to
// stored items, concurrent additions, stops, and edits while items are
// still waiting for their save.
#include "faketagprovider.h"
#include "playlistfixture.h"

#include "library/audio/kcaudiolibrary.h"
#include "library/playlist/kcplaylistmanager.h"
#include "library/playlist/kcplaylistmanagerworker.h"
#include "library/playlist/kctrackmodel.h"
#include "library/playlist/ketrackrole.h"
#include "sdk/kclocalfilename.h"
#include "tests/fixtures/kctesttime.h"

#include <QAbstractItemModelTester>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <thread>

#include <unistd.h>

using namespace playlist;
using ItemPointer = QSharedPointer<sdk::playlist::KiPlaylistItem>;

class TestKcPlaylistJobs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_files = 0;
    FakeTagProvider m_provider;
    std::unique_ptr<PlaylistFixture> m_fixture;
    std::unique_ptr<KcPlaylistManager> m_manager;

    QString folder(const QString &name)
    {
        return m_dir.filePath(QStringLiteral("%1-%2").arg(m_files).arg(name));
    }
    bool waitIdle(int ms = kctest::waitMs(30000))
    {
        return QTest::qWaitFor([this] { return !m_manager->isProcessing(); }, ms);
    }
    QStringList titles(ulong id)
    {
        QStringList result;
        for (const ItemPointer &item : m_manager->items(id))
            result << item->title();
        return result;
    }
    QList<quint32> ids(ulong id)
    {
        QList<quint32> result;
        for (const ItemPointer &item : m_manager->items(id))
            result << item->id();
        return result;
    }
    void restart()
    {
        m_manager.reset(new KcPlaylistManager);
        m_manager->loadPlaylists();
    }

private Q_SLOTS:
    void initTestCase()
    {
        library::audio::KcAudioLibrary::instance()->setTrackProviders(
            [this](QAtomicInt *) { return QList<KiPlugin *>{&m_provider}; }, [](QAtomicInt *) {});
    }
    void init()
    {
        m_fixture.reset(new PlaylistFixture(m_dir.filePath(QStringLiteral("db%1").arg(++m_files))));
        KcPlaylistManager::setDatabase(m_fixture->db);
        library::audio::KcAudioLibrary::setDatabase(m_fixture->db);
        m_provider.sleepMs = 0;
        m_provider.gate = nullptr;
        m_manager.reset(new KcPlaylistManager);
    }
    void cleanup()
    {
        m_manager.reset();
        library::audio::KcAudioLibrary::instance()->stopAllThreads();
        // The next test has a database of its own: no cached entity may
        // carry an id of this one (a stopped addition stored what it read).
        QMetaObject::invokeMethod(library::audio::KcAudioLibrary::instance(), "onUpdateTimerTimeout");
        m_fixture.reset();
    }

    void additionChain()
    {
        const ulong p = m_manager->createAudioPlaylist(QStringLiteral("P"));
        const QStringList files = FakeTagProvider::makeFiles(folder("a"), QStringLiteral("a"), 25);
        QSignalSpy added(m_manager.get(), &KcPlaylistManager::playlistItemAdded);
        QSignalSpy additionFinished(m_manager.get(), &KcPlaylistManager::tracksAdditionFinished);
        QSignalSpy itemsSaved(m_manager.get(), &KcPlaylistManager::itemsSaveFinished);
        QSignalSpy progress(m_manager.get(), &KcPlaylistManager::progress);
        QVERIFY(m_manager->addFiles(p, files));
        QVERIFY(m_manager->isProcessing());
        QVERIFY(waitIdle());
        QCOMPARE(added.count(), 25);
        QCOMPARE(additionFinished.count(), 1);
        QCOMPARE(itemsSaved.count(), 1);
        QCOMPARE(itemsSaved[0][0].value<ulong>(), p);
        bool savingReported = false;
        for (const QList<QVariant> &call : progress) {
            QCOMPARE(call[0].value<ulong>(), p);
            savingReported |= call[3].toString() == QLatin1String("Saving items...");
        }
        QVERIFY(savingReported);
        QCOMPARE(m_fixture->contents(quint32(p)), ids(p));
        QVERIFY(!ids(p).contains(0));
        QVERIFY(m_manager->jobs().isEmpty());

        const QStringList before = titles(p);
        restart();
        QCOMPARE(titles(p), before);
        QCOMPARE(m_fixture->count("SELECT count(*) FROM \"KcAudioArtist\""), 1);
    }

    // A file whose name is not UTF-8 is added from its folder, stored, and
    // read back after a restart under the name's bytes.
    void nameThatIsNotUtf8()
    {
        const ulong p = m_manager->createAudioPlaylist(QStringLiteral("P"));
        const QString made = FakeTagProvider::makeFiles(folder("latin1"), QStringLiteral("n"), 1).value(0);
        const QByteArray raw = QFile::encodeName(folder("latin1")) + "/caf\xe9.kfake";
        QCOMPARE(::rename(QFile::encodeName(made).constData(), raw.constData()), 0);
        QVERIFY(m_manager->addDirs(p, {folder("latin1")}, true));
        QVERIFY(waitIdle());
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(titles(p), QStringList{"n 0"});
            QCOMPARE(KcLocalFileName::encode(m_manager->item(p, 0)->file()), raw);
            QVERIFY(m_manager->item(p, 0)->exists());
            if (round == 0)
                restart();
        }
        QCOMPARE(::unlink(raw.constData()), 0); // QTemporaryDir cannot list it
    }

    // An .m3u of three files beside it and a station adds four rows: the
    // files through the job, the station at once.
    void aPlaylistFileAddsItsEntries()
    {
        const ulong p = m_manager->createAudioPlaylist(QStringLiteral("P"));
        const QStringList files = FakeTagProvider::makeFiles(folder("list"), QStringLiteral("m"), 3);
        const QString list = folder("list") + QStringLiteral("/list.m3u");
        QFile m3u(list);
        QVERIFY(m3u.open(QIODevice::WriteOnly));
        m3u.write("#EXTM3U\n#EXTINF:-1,Radio\nhttp://radio.example/live\n");
        for (const QString &file : files)
            m3u.write(QFileInfo(file).fileName().toUtf8() + "\n");
        m3u.close();
        QVERIFY(m_manager->addFile(p, list));
        QVERIFY(waitIdle());
        QCOMPARE(titles(p), QStringList({"", "m 0", "m 1", "m 2"}));
        QCOMPARE(m_manager->item(p, 0)->file(), QStringLiteral("http://radio.example/live"));
        QCOMPARE(m_fixture->contents(quint32(p)), ids(p));
    }

    // Two additions into each of two playlists at once: every chain keeps
    // its playlist busy until it has stored its items, and the second
    // request's items follow all of the first's.
    void concurrentAdditions()
    {
        const ulong p = m_manager->createAudioPlaylist(QStringLiteral("P"));
        const ulong q = m_manager->createAudioPlaylist(QStringLiteral("Q"));
        m_provider.sleepMs = 2;
        QVERIFY(m_manager->addFiles(p, FakeTagProvider::makeFiles(folder("p1"), QStringLiteral("p1-"), 40)));
        QVERIFY(m_manager->addFiles(q, FakeTagProvider::makeFiles(folder("q1"), QStringLiteral("q1-"), 40)));
        QVERIFY(m_manager->addFiles(p, FakeTagProvider::makeFiles(folder("p2"), QStringLiteral("p2-"), 40)));
        QVERIFY(m_manager->addFiles(q, FakeTagProvider::makeFiles(folder("q2"), QStringLiteral("q2-"), 40)));
        QVERIFY(waitIdle());
        QCOMPARE(m_manager->itemCount(p), 80);
        QCOMPARE(m_manager->itemCount(q), 80);
        for (const auto &[id, name] :
             {std::pair{p, QStringLiteral("p")}, std::pair{q, QStringLiteral("q")}}) {
            const QStringList added = titles(id);
            QCOMPARE(added.mid(0, 40)
                         .filter(QRegularExpression(QLatin1Char('^') + name + QStringLiteral("1-")))
                         .size(),
                     40);
            QCOMPARE(added.mid(40)
                         .filter(QRegularExpression(QLatin1Char('^') + name + QStringLiteral("2-")))
                         .size(),
                     40);
        }
        QVERIFY(!ids(p).contains(0));
        QVERIFY(!ids(q).contains(0));
        QCOMPARE(m_fixture->contents(quint32(p)), ids(p));
        QCOMPARE(m_fixture->contents(quint32(q)), ids(q));
        QCOMPARE(m_fixture->count("SELECT count(*) FROM \"KcPlaylistItem\""), 160);
        QCOMPARE(m_fixture->count("SELECT count(*) FROM \"KcAudioArtist\""), 1);
        QCOMPARE(m_fixture->count("SELECT count(*) FROM \"KcAudioAlbum\""), 10);
    }

    // Each addition's end is told once, by its id, with whether any of its
    // tracks arrived: one that reads tracks, one that reads none, and two
    // cut short by a clear (the reading one and the one waiting behind it)
    // before anything of them arrived.
    void additionEndsAreTold()
    {
        qRegisterMetaType<playlist::KcJobId>();
        const ulong p = m_manager->createAudioPlaylist(QStringLiteral("P"));
        QSignalSpy queued(m_manager.get(), &KcPlaylistManager::additionQueued);
        QSignalSpy ended(m_manager.get(), &KcPlaylistManager::additionEnded);
        const auto ids = [](const QSignalSpy &spy) {
            QList<playlist::KcJobId> result;
            for (const QList<QVariant> &call : spy)
                result << call[1].value<playlist::KcJobId>();
            return result;
        };
        const auto arrived = [&ended] {
            QList<bool> result;
            for (const QList<QVariant> &call : std::as_const(ended))
                result << call[2].toBool();
            return result;
        };
        QVERIFY(m_manager->addFiles(p, FakeTagProvider::makeFiles(folder("e"), QStringLiteral("e"), 5)));
        QVERIFY(m_manager->addFiles(p, {folder("e") + QStringLiteral("/missing.kfake")}));
        QCOMPARE(queued.count(), 2);
        QVERIFY(waitIdle());
        QCOMPARE(ids(ended), ids(queued));
        QCOMPARE(arrived(), QList<bool>({true, false}));
        for (const QList<QVariant> &call : std::as_const(ended))
            QCOMPARE(call[0].value<ulong>(), p);

        // The next reading waits in its first file until the gate opens;
        // the clear comes before this thread has heard of anything it read.
        QSemaphore gate;
        m_provider.gate = &gate;
        // A stop does not wait for the job: its readers still pass the gate.
        const auto stopped =
            qScopeGuard([] { library::audio::KcAudioLibrary::instance()->stopAllThreads(); });
        QVERIFY(m_manager->addFiles(p, FakeTagProvider::makeFiles(folder("f"), QStringLiteral("f"), 10)));
        QVERIFY(m_manager->addFiles(p, FakeTagProvider::makeFiles(folder("g"), QStringLiteral("g"), 3)));
        gate.release(100);
        QVERIFY(m_manager->clearPlaylist(p));
        // Told from the event loop, not inside the clear.
        QCOMPARE(ended.count(), 2);
        QTRY_COMPARE(ended.count(), 4);
        QCOMPARE(ids(ended), ids(queued));
        QCOMPARE(arrived(), QList<bool>({true, false, false, false}));
        QTest::qWait(50);
        QCOMPARE(ended.count(), 4);
    }

    void playlistTypes()
    {
        const ulong folders = m_manager->createFilesystemPlaylist(QStringLiteral("F"));
        const QStringList files = FakeTagProvider::makeFiles(folder("f"), QStringLiteral("f"), 2);
        QVERIFY(m_manager->addDirs(folders, {folder("f")}, true));
        QVERIFY(m_manager->addFiles(folders, files));
        QVERIFY(!m_manager->isProcessing());
        QVERIFY(!m_manager->addFiles(4242, files));
        QVERIFY(m_manager->addFile(folders, files[0]));
        QVERIFY(m_manager->isProcessing());
        QVERIFY(waitIdle());
        QCOMPARE(m_fixture->contents(quint32(folders)), ids(folders));
        QCOMPARE(ids(folders).size(), 1);
    }

    // The database fills up once the library has stored the tracks: the
    // items wait, the user is told once which playlist and why, and once
    // there is room every row shown is stored; a quit meanwhile is prompt.
    void fullDatabaseDuringAnAddition_data()
    {
        QTest::addColumn<bool>("fullFromTheStart");
        QTest::addColumn<bool>("quit");
        QTest::newRow("items wait") << false << false;
        QTest::newRow("tracks wait") << true << false;
        QTest::newRow("quit while full") << false << true;
    }
    void fullDatabaseDuringAnAddition()
    {
        QFETCH(bool, fullFromTheStart);
        QFETCH(bool, quit);
        const ulong p = m_manager->createAudioPlaylist(QStringLiteral("P"));
        QSignalSpy failed(m_manager.get(), &KcPlaylistManager::saveFailed);
        QSignalSpy recovered(m_manager.get(), &KcPlaylistManager::saveRecovered);
        if (fullFromTheStart)
            m_fixture->setFull(true);
        else
            connect(m_manager.get(), &KcPlaylistManager::tracksSaveFinished, this,
                    [this] { m_fixture->setFull(true); });
        QVERIFY(
            m_manager->addFiles(p, FakeTagProvider::makeFiles(folder("full"), QStringLiteral("f"), 1200)));
        QVERIFY(failed.wait(kctest::waitMs(30000)));
        QCOMPARE(failed[0][0].value<ulong>(), p);
        QCOMPARE(failed[0][1].toString(),
                 QStringLiteral("The playlist \"P\" could not be saved: the disk is full"));
        QVERIFY(m_manager->isProcessing());
        QTRY_COMPARE_WITH_TIMEOUT(m_manager->itemCount(p), 1200, kctest::waitMs(30000));
        if (quit) {
            QElapsedTimer stop;
            stop.start();
            m_manager.reset();
            QVERIFY2(stop.elapsed() < kctest::waitMs(1000), qPrintable(QString::number(stop.elapsed())));
            m_fixture->setFull(false);
            restart();
            QCOMPARE(m_manager->itemCount(p), 0);
            return;
        }
        QTest::qWait(3 * KcPlaylistManagerWorker::firstRetryMs);
        QCOMPARE(failed.count(), 1);
        m_fixture->setFull(false);
        QVERIFY(waitIdle());
        QCOMPARE(recovered.count(), 1);
        QCOMPARE(m_manager->itemCount(p), 1200);
        QVERIFY(!ids(p).contains(0));
        QCOMPARE(m_fixture->contents(quint32(p)), ids(p));
        const QStringList shown = titles(p);
        restart();
        QCOMPARE(titles(p), shown);
    }

    // Writes of the GUI thread that fail say so once per playlist, until
    // one of that playlist commits: a write of another playlist that
    // commits says nothing of it.
    void failedEditsAreToldOncePerPlaylist()
    {
        const ulong p = m_manager->createAudioPlaylist(QStringLiteral("P"));
        const ulong q = m_manager->createAudioPlaylist(QStringLiteral("Q"));
        const ulong r = m_manager->createAudioPlaylist(QStringLiteral("R"));
        QSignalSpy failed(m_manager.get(), &KcPlaylistManager::saveFailed);
        QSignalSpy recovered(m_manager.get(), &KcPlaylistManager::saveRecovered);
        m_fixture->setFull(true);
        // New playlists fill the pages the file has.
        int created = 0;
        while (created < 1000 && m_manager->createAudioPlaylist(QStringLiteral("N")) != ulong(-1))
            ++created;
        QCOMPARE(failed.count(), 1);
        QCOMPARE(m_manager->createAudioPlaylist(QStringLiteral("N")), ulong(-1));
        // Names that need pages of their own.
        const QString longP = QStringLiteral("P").repeated(5000);
        const QString longQ = QStringLiteral("Q").repeated(5000);
        for (int attempt = 0; attempt < 2; ++attempt) {
            QVERIFY(!m_manager->renamePlaylist(p, longP));
            QVERIFY(!m_manager->renamePlaylist(q, longQ));
        }
        QCOMPARE(failed.count(), 3);
        QCOMPARE(failed[0][1].toString(),
                 QStringLiteral("The playlist \"N\" could not be saved: the disk is full"));
        QCOMPARE(failed[1][0].value<ulong>(), p);
        QCOMPARE(failed[1][1].toString(),
                 QStringLiteral("The playlist \"%1\" could not be saved: the disk is full").arg(longP));
        QCOMPARE(failed[2][0].value<ulong>(), q);

        m_fixture->setFull(false);
        QVERIFY(m_manager->renamePlaylist(r, QStringLiteral("R2")));
        QCOMPARE(recovered.count(), 0);
        QVERIFY(m_manager->renamePlaylist(q, QStringLiteral("Q3")));
        QCOMPARE(recovered.count(), 1);
        QCOMPARE(recovered[0][0].value<ulong>(), q);
        QVERIFY(m_manager->renamePlaylist(p, QStringLiteral("P3")));
        QCOMPARE(recovered.count(), 2);
        QCOMPARE(recovered[1][0].value<ulong>(), p);
        QCOMPARE(failed.count(), 3);
    }

    // Items removed or moved while they wait for their save: removed ones
    // never reach the database, and the stored order ends as shown.
    void editsDuringAnAddition()
    {
        const ulong p = m_manager->createAudioPlaylist(QStringLiteral("P"));
        m_provider.sleepMs = 5;
        QVERIFY(m_manager->addFiles(p, FakeTagProvider::makeFiles(folder("e"), QStringLiteral("e"), 60)));
        QVERIFY(QTest::qWaitFor([&] { return m_manager->itemCount(p) >= 10; }, kctest::waitMs(10000)));
        const ItemPointer moved = m_manager->item(p, 5);
        QVERIFY(m_manager->removeItems(p, {0, 1}));
        QVERIFY(m_manager->moveItems(p, {moved}, 0));
        QVERIFY(waitIdle());
        QCOMPARE(m_manager->itemCount(p), 58);
        QCOMPARE(m_manager->item(p, 0), moved);
        QVERIFY(!ids(p).contains(0));
        QCOMPARE(m_fixture->contents(quint32(p)), ids(p));
        QCOMPARE(m_fixture->count("SELECT count(*) FROM \"KcPlaylistItem\""), 58);
        const QStringList shown = titles(p);
        restart();
        QCOMPARE(titles(p), shown);
    }

    // A file added again while its rows are shown: the new rows show the
    // track the interface shows already, with what the user stored while
    // the addition read (a rename), and what the file says now (a longer
    // recording) reaches the rows shown before; a play through either row
    // then stores both, across a restart.
    void aFileAddedAgainIsTheTrackShown_data()
    {
        QTest::addColumn<bool>("renameDuring");
        QTest::addColumn<int>("newLength");
        QTest::newRow("renamed while read") << true << 120;
        QTest::newRow("replaced by a longer file") << false << 300;
    }
    void aFileAddedAgainIsTheTrackShown()
    {
        QFETCH(bool, renameDuring);
        QFETCH(int, newLength);
        const ulong p = m_manager->createAudioPlaylist(QStringLiteral("P"));
        // a00000 first alone; with a00001 again, whose reading waits at
        // the gate until the first file was read.
        const QStringList files = FakeTagProvider::makeFiles(folder("again"), QStringLiteral("a"), 2);
        QVERIFY(m_manager->addFiles(p, {files.first()}));
        QVERIFY(waitIdle());
        QCOMPARE(m_manager->itemCount(p), 1);
        const QString title = renameDuring ? QStringLiteral("Renamed") : QStringLiteral("a 0");
        {
            const ItemPointer shown = m_manager->item(p, 0);
            QCOMPARE(shown->length(), 120);
            if (newLength != 120) {
                QFile file(files.first());
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(QStringLiteral("title=a 0\nartist=Nina\nalbum=Album 0\nlength=%1\n")
                               .arg(newLength)
                               .toUtf8());
            }
            QSemaphore gate;
            m_provider.gate = &gate;
            m_provider.gatedFrom = 1;
            const auto open = qScopeGuard([&] {
                gate.release(10);
                m_provider.gate = nullptr;
            });
            const int begun = m_provider.calls.loadRelaxed();
            QVERIFY(m_manager->addFiles(p, files));
            // Without the event loop: what the addition read of the first
            // file waits, unseen, until the rename was stored.
            QDeadlineTimer deadline(kctest::waitMs(10000));
            while (m_provider.calls.loadRelaxed() < begun + 2 && !deadline.hasExpired())
                QThread::msleep(5);
            QCOMPARE(m_provider.calls.loadRelaxed(), begun + 2);
            if (renameDuring) {
                shown->setTitle(title);
                QVERIFY(library::audio::KcAudioLibrary::instance()->saveTrack(
                    qSharedPointerDynamicCast<sdk::library::audio::KiAudioTrack>(shown->entity())));
            }
            gate.release(10);
            QVERIFY(waitIdle());
            QCOMPARE(m_manager->itemCount(p), 3);
            const ItemPointer added = m_manager->item(p, 1);
            QCOMPARE(added->file(), shown->file());
            for (const ItemPointer &row : {shown, added}) {
                QCOMPARE(row->title(), title);
                QCOMPARE(row->length(), newLength);
            }
            // The play: through the new row after a rename, through the old
            // one after a new length.
            const ItemPointer played = renameDuring ? added : shown;
            played->setPlaysCount(played->playsCount() + 1);
            QVERIFY(library::audio::KcAudioLibrary::instance()->saveTrack(
                qSharedPointerDynamicCast<sdk::library::audio::KiAudioTrack>(played->entity())));
            QCOMPARE((renameDuring ? shown : added)->playsCount(), 1);
        }
        restart();
        for (int row : {0, 1}) {
            const ItemPointer item = m_manager->item(p, row);
            QCOMPARE(item->title(), title);
            QCOMPARE(item->length(), newLength);
            QCOMPARE(item->playsCount(), 1);
        }
        QCOMPARE(m_fixture->count("SELECT count(*) FROM \"KcAudioTrack\""), 2);
    }

    // The totals, asked while an addition appends items (as the window
    // asks), match a walk over the list after every edit.
    void totalsFollowTheList_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::newRow("appends only") << QString();
        QTest::newRow("remove") << QStringLiteral("remove");
        QTest::newRow("clear") << QStringLiteral("clear");
    }
    void totalsFollowTheList()
    {
        QFETCH(QString, edit);
        const ulong p = m_manager->createAudioPlaylist(QStringLiteral("P"));
        const auto matchesWalk = [&] {
            int length = 0;
            qint64 size = 0;
            for (const ItemPointer &item : m_manager->items(p)) {
                length += item->length();
                size += quint32(item->fileSize());
            }
            return m_manager->playlistLength(p) == length && m_manager->playlistFileSize(p) == size;
        };
        m_provider.sleepMs = 5;
        QVERIFY(m_manager->addFiles(p, FakeTagProvider::makeFiles(folder("t"), QStringLiteral("t"), 60)));
        QVERIFY(QTest::qWaitFor([&] { return m_manager->itemCount(p) >= 10; }, kctest::waitMs(10000)));
        QVERIFY(matchesWalk());
        QVERIFY(m_manager->playlistLength(p) > 0);
        if (edit == QLatin1String("remove"))
            QVERIFY(m_manager->removeItems(p, {0, 3}));
        else if (edit == QLatin1String("clear"))
            QVERIFY(m_manager->clearPlaylist(p));
        QVERIFY(matchesWalk());
        // Clearing stopped the addition: another one grows the list.
        if (edit == QLatin1String("clear"))
            QVERIFY(m_manager->addFiles(p, FakeTagProvider::makeFiles(folder("u"), QStringLiteral("u"), 30)));
        QVERIFY(QTest::qWaitFor([&] { return m_manager->itemCount(p) >= 20; }, kctest::waitMs(10000)));
        QVERIFY(matchesWalk());
        QVERIFY(waitIdle());
        QVERIFY(matchesWalk());
    }

    // The library deletes the finished addition's worker on its tick while
    // the chain still saves; a later job may get the same address, so that
    // handle must no longer count for the playlist.
    void deletedWorkerLeavesNoHandle()
    {
        const ulong p = m_manager->createAudioPlaylist(QStringLiteral("P"));
        {
            // Another writer holds the database from the addition's end on
            // (the addition stores its tracks as it reads), so the chain
            // waits at its save of the items until this block ends.
            QSemaphore held;
            QSemaphore done;
            std::thread writer;
            const auto release = qScopeGuard([&] {
                done.release();
                if (writer.joinable())
                    writer.join();
            });
            QObject holder;
            connect(
                m_manager.get(), &KcPlaylistManager::tracksAdditionFinished, &holder,
                [&] {
                    writer = std::thread([&] {
                        kdb::KcTransaction hold(m_fixture->db);
                        held.release();
                        done.acquire();
                    });
                    held.acquire();
                },
                Qt::DirectConnection);
            QSignalSpy additionFinished(m_manager.get(), &KcPlaylistManager::tracksAdditionFinished);
            QVERIFY(m_manager->addFiles(p, FakeTagProvider::makeFiles(folder("h"), QStringLiteral("h"), 20)));
            const Qt::HANDLE addition = m_manager->jobs().firstKey();
            const QPointer<QThread> worker = static_cast<QThread *>(addition);
            QVERIFY(additionFinished.wait(kctest::waitMs(60000)));
            QTRY_VERIFY_WITH_TIMEOUT(worker.isNull(), kctest::waitMs(7000));
            QVERIFY(m_manager->isProcessing());
            QVERIFY(!m_manager->jobs().contains(addition));
        }
        QVERIFY(waitIdle());
        QCOMPARE(m_manager->itemCount(p), 20);
        QCOMPARE(m_fixture->contents(quint32(p)), ids(p));
        QVERIFY(m_manager->jobs().isEmpty());
    }

    // Removing a playlist in the middle of an addition stops its jobs and
    // leaves nothing of it behind.
    void removeDuringAnAddition()
    {
        const ulong p = m_manager->createAudioPlaylist(QStringLiteral("P"));
        const ulong q = m_manager->createAudioPlaylist(QStringLiteral("Q"));
        m_provider.sleepMs = 5;
        QVERIFY(m_manager->addFiles(p, FakeTagProvider::makeFiles(folder("r"), QStringLiteral("r"), 200)));
        QVERIFY(QTest::qWaitFor([&] { return m_manager->itemCount(p) >= 20; }, kctest::waitMs(10000)));
        QVERIFY(m_manager->removePlaylist(p));
        QVERIFY(!m_manager->isProcessing());
        QVERIFY(m_manager->jobs().isEmpty());
        QTest::qWait(100);
        QCOMPARE(m_fixture->count("SELECT count(*) FROM \"KcPlaylistItem\""), 0);
        QCOMPARE(m_fixture->count("SELECT count(*) FROM \"KcPlaylist_items\""), 0);
        QCOMPARE(m_manager->playlists().keys(), QList<ulong>{q});
    }

    // Tracks a worker reported just before its playlist was cleared arrive
    // after the stop: they go nowhere, and no playlist 0 appears.
    void reportsAfterAStopAreDropped()
    {
        const ulong p = m_manager->createAudioPlaylist(QStringLiteral("P"));
        QSemaphore gate;
        m_provider.gate = &gate;
        // A stop does not wait for the job: its readers still pass the gate.
        const auto ended = qScopeGuard([] { library::audio::KcAudioLibrary::instance()->stopAllThreads(); });
        m_provider.calls.storeRelaxed(0);
        QSignalSpy added(m_manager.get(), &KcPlaylistManager::playlistItemAdded);
        QVERIFY(m_manager->addFiles(p, FakeTagProvider::makeFiles(folder("c"), QStringLiteral("c"), 10)));
        // Three files read, and those of them first in the list reported,
        // while this thread handles no event; the job's readers wait in
        // further files.
        gate.release(3);
        QDeadlineTimer deadline(kctest::waitMs(60000));
        while (m_provider.calls.loadAcquire() < 4 && !deadline.hasExpired())
            QThread::msleep(1);
        QVERIFY(m_provider.calls.loadAcquire() >= 4);
        gate.release(100);
        QVERIFY(m_manager->clearPlaylist(p));
        QCoreApplication::processEvents();
        QCOMPARE(added.count(), 0);
        QCOMPARE(m_manager->itemCount(p), 0);
        QCOMPARE(m_manager->itemCount(0), 0);
        QVERIFY(m_manager->jobs().isEmpty());
    }

    // Destroying the manager while a chain runs stops and waits for it.
    void destroyDuringAnAddition()
    {
        const ulong p = m_manager->createAudioPlaylist(QStringLiteral("P"));
        QVERIFY(m_manager->addFiles(p, FakeTagProvider::makeFiles(folder("d"), QStringLiteral("d"), 300)));
        QVERIFY(QTest::qWaitFor([&] { return m_manager->itemCount(p) >= 1; }, kctest::waitMs(10000)));
        m_manager.reset();
        QTest::qWait(50);
        restart();
        QCOMPARE(m_fixture->contents(quint32(p)), ids(p));
    }

    // The track model follows an addition with row insertions announced
    // together, the follow-up job's changes of the new tracks with one
    // change of every row, and edits with removals and moves of exactly the
    // rows concerned; the model tester checks every signal against the rows.
    void trackModelFollowsTheList()
    {
        const ulong p = m_manager->createAudioPlaylist(QStringLiteral("P"));
        KcTrackModel model(m_manager.get());
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy announced(m_manager.get(), &KcPlaylistManager::playlistDataChanged);
        QSignalSpy tracksChanged(m_manager.get(), &KcPlaylistManager::playlistTracksChanged);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        QVERIFY(m_manager->addFiles(p, FakeTagProvider::makeFiles(folder("m"), QStringLiteral("m"), 60)));
        // Every report of the reading job waits in the queue: they are taken
        // in one pass and announced once.
        const QList<Qt::HANDLE> jobs = m_manager->jobs().keys();
        QCOMPARE(jobs.size(), 1);
        QVERIFY(static_cast<QThread *>(jobs.first())->wait(kctest::waitMs(30000)));
        QVERIFY(waitIdle());
        QTRY_COMPARE(model.rowCount(), 60);
        QCOMPARE(announced.count(), 1);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(inserted[0][1].toInt(), 0);
        QCOMPARE(inserted[0][2].toInt(), 59);
        QCOMPARE(reset.count(), 0);
        // The new items relay nothing of their tracks until needed: the
        // addition's follow-up job, which changes tracks, ends with the
        // playlist's tracks announced as changed, every row of it.
        // Whether that announcement found the rows already in the model
        // depends on the timing of the two jobs: count from a fresh one.
        QVERIFY(!tracksChanged.isEmpty());
        QCOMPARE(tracksChanged.last()[0].value<ulong>(), p);
        changed.clear();
        Q_EMIT m_manager->playlistTracksChanged(p);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed[0][0].toModelIndex().row(), 0);
        QCOMPARE(changed[0][1].toModelIndex().row(), 59);

        const QStringList before = titles(p);
        QVERIFY(m_manager->removeItems(p, {5, 20, 6}));
        QCOMPARE(removed.count(), 2);
        QCOMPARE(removed[0][1].toInt(), 20);
        QCOMPARE(removed[0][2].toInt(), 20);
        QCOMPARE(removed[1][1].toInt(), 5);
        QCOMPARE(removed[1][2].toInt(), 6);
        QCOMPARE(model.rowCount(), 57);
        QCOMPARE(model.data(model.index(5, 0), int(KeTrackRole::Title)).toString(), before[7]);

        const QPersistentModelIndex first = model.index(0, 0);
        QVERIFY(m_manager->moveItems(p, {m_manager->item(p, 0)}, 10));
        QCOMPARE(first.row(), 10);
        QCOMPARE(model.data(first, int(KeTrackRole::Title)).toString(), before[0]);

        QVERIFY(m_manager->clearPlaylist(p));
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(removed.count(), 3);
        QCOMPARE(reset.count(), 0);
    }

    // A long list's change of tracks reaches views a slice of rows per turn:
    // the first slice at once, the rest later, every row once (the model
    // tester checks each range).
    // A long addition's items reach the playlist over several turns of the
    // event loop, a bounded number each, and every one of them, in order,
    // before its end is told.
    void longAdditionsArriveInTurns()
    {
        const ulong p = m_manager->createAudioPlaylist(QStringLiteral("Turns"));
        const QStringList files = FakeTagProvider::makeFiles(folder("turns"), QStringLiteral("t"), 1500);
        // A call that queues itself again runs once in each turn of the loop.
        QObject scope;
        qsizetype inTurn = 0;
        qsizetype most = 0;
        bool adding = true;
        std::function<void()> mark = [&] {
            inTurn = 0;
            if (adding)
                QMetaObject::invokeMethod(&scope, mark, Qt::QueuedConnection);
        };
        connect(m_manager.get(), &KcPlaylistManager::playlistItemAdded, &scope,
                [&] { most = std::max(most, ++inTurn); });
        QStringList atTheEnd;
        connect(m_manager.get(), &KcPlaylistManager::tracksAdditionFinished, &scope,
                [&] { atTheEnd = titles(p); });
        mark();
        QVERIFY(m_manager->addFiles(p, files));
        QVERIFY(waitIdle());
        adding = false;
        QCOMPARE(atTheEnd.size(), files.size());
        QCOMPARE(atTheEnd, titles(p));
        // A turn takes 256 tracks at most; twice that when the last call of
        // one transaction and the first of the next fall in one turn.
        QCOMPARE_LE(most, 512);
    }

    void trackModelRefreshesLongListsInSlices()
    {
        const ulong p = m_manager->createAudioPlaylist(QStringLiteral("Long"));
        QVERIFY(
            m_manager->addFiles(p, FakeTagProvider::makeFiles(folder("long"), QStringLiteral("l"), 4001)));
        QVERIFY(waitIdle());
        KcTrackModel model(m_manager.get());
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 4001);
        // Single rows change on their own as their tracks are read.
        QList<std::pair<int, int>> slices;
        connect(&model, &QAbstractItemModel::dataChanged, this,
                [&](const QModelIndex &first, const QModelIndex &last) {
                    if (last.row() > first.row())
                        slices.append({first.row(), last.row()});
                });
        Q_EMIT m_manager->playlistTracksChanged(p);
        QCOMPARE(slices, (QList<std::pair<int, int>>{{0, 1999}}));
        QTRY_COMPARE(slices.size(), 2);
        QCOMPARE(slices.last(), std::make_pair(2000, 3999));
    }
};

QTEST_GUILESS_MAIN(TestKcPlaylistJobs)
#include "tst_kcplaylistjobs.moc"
