// The playlist manager: playlists, items, storage across restarts, the play
// order and the track model over it.
#include "playlistfixture.h"

#include "library/audio/kcaudioartisttraits.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/audio/kcaudiotracktraits.h"
#include "library/playlist/kcplaylist.h"
#include "library/playlist/kcplaylistitemtraits.h"
#include "library/playlist/kcplaylistmanager.h"
#include "library/playlist/kcplaylisttraits.h"
#include "library/playlist/kctrackmodel.h"
#include "library/playlist/ketrackrole.h"
#include "tests/fixtures/kctesttime.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace playlist;
using ItemPointer = QSharedPointer<sdk::playlist::KiPlaylistItem>;

namespace
{

// The largest ulong, compared below with the answers that stand for no playlist: the next selected
// one before a load, and the id of a creation the database refused.
const ulong none = ulong(-1);

} // namespace

// Each test, and each data row, runs between init() and cleanup() on a database file of its own.
// Tests write their rows straight into the database with the store helpers, then call
// loadPlaylists() so that the manager reads them; rows stored after that call stay unknown to it
// until the next load. restart() swaps the manager but keeps the database, which separates what
// was really stored from what was only held in memory.
class TestKcPlaylistManager : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Counts up before each use, so the first test opens "db1", the next "db2", and no rows carry
    // over although the directory is shared by the whole run.
    int m_files = 0;
    // Declared before the manager, so that the manager, which works on this fixture's database, is
    // destroyed first if cleanup() has not already done it.
    std::unique_ptr<PlaylistFixture> m_fixture;
    std::unique_ptr<KcPlaylistManager> m_manager;

    // Stores a playlist whose items have the given titles (a title ending
    // in "-" gives a disabled item) by artist "Nina".
    quint32 storePlaylist(const QString &name, const QStringList &titles, bool temporary = false)
    {
        // Each call makes its own artist and tracks, so two playlists stored with the same titles
        // share no track. storeOneTrackTwice() is the helper for a shared one.
        auto stored = QSharedPointer<KcPlaylist>::create();
        stored->setName(name);
        stored->setType(1);
        stored->setTemporary(temporary);
        auto artist = QSharedPointer<library::audio::KcAudioArtist>::create();
        artist->setName(QStringLiteral("Nina"));
        // One transaction covers the artist, tracks, items and playlist, so a large list (250
        // items in one test) costs a single commit.
        kdb::KcTransaction transaction(m_fixture->db);
        m_fixture->db->persist(artist);
        // The title is taken by value because the marker is cut off below: "B-" becomes a disabled
        // item titled "B" with the file /music/B.mp3.
        for (QString title : titles) {
            auto item = QSharedPointer<KcPlaylistItem>::create();
            if (title.endsWith(QLatin1Char('-'))) {
                title.chop(1);
                item->setEnabled(false);
            }
            auto track = QSharedPointer<library::audio::KcAudioTrack>::create();
            track->setTitle(title);
            track->setFile(QStringLiteral("/music/%1.mp3").arg(title));
            track->setExists(true);
            track->setArtist(artist);
            // Objects are persisted from the inside out, the track before the item that refers to
            // it and the playlist after all its items, so that a reference points to something
            // already stored.
            m_fixture->db->persist(track);
            item->setEntity(track);
            m_fixture->db->persist(item);
            stored->addItem(item);
        }
        m_fixture->db->persist(stored);
        transaction.commit();
        return stored->id();
    }
    // Stores one track "Song" in two rows: the first item of playlist "A"
    // and, with twoPlaylists, the only item of playlist "B", else the second
    // item of "A". Answers the ids of the playlists holding the two rows.
    QPair<ulong, ulong> storeOneTrackTwice(bool twoPlaylists)
    {
        kdb::KcTransaction transaction(m_fixture->db);
        auto track = QSharedPointer<library::audio::KcAudioTrack>::create();
        track->setTitle(QStringLiteral("Song"));
        track->setFile(QStringLiteral("/music/song.mp3"));
        track->setExists(true);
        track->setLength(200);
        m_fixture->db->persist(track);
        QList<QSharedPointer<KcPlaylist>> lists;
        for (const char *name : {"A", "B"}) {
            // Without a second playlist the loop ends after "A", and the list then holds one
            // entry.
            if (!twoPlaylists && !lists.isEmpty())
                break;
            auto list = QSharedPointer<KcPlaylist>::create();
            list->setName(QLatin1String(name));
            list->setType(1);
            lists.append(list);
        }
        for (int row = 0; row < 2; ++row) {
            auto item = QSharedPointer<KcPlaylistItem>::create();
            item->setEntity(track);
            m_fixture->db->persist(item);
            // Row 0 goes to "A". Row 1 goes to "B" if there is one; otherwise value() falls back
            // to its default, the first list, and "A" gets both items.
            lists.value(row, lists.first())->addItem(item);
        }
        for (const QSharedPointer<KcPlaylist> &list : std::as_const(lists))
            m_fixture->db->persist(list);
        transaction.commit();
        // With a single playlist first and last are the same entry, so both ids are equal and the
        // caller must tell the rows apart by index.
        return {lists.first()->id(), lists.last()->id()};
    }
    static bool store(const ItemPointer &item)
    {
        // Saves the track behind the item, not the item itself, so ratings, titles and play counts
        // are stored this way while enabled flags and queue numbers are not.
        return library::audio::KcAudioLibrary::instance()->saveTrack(
            qSharedPointerDynamicCast<sdk::library::audio::KiAudioTrack>(item->entity()));
    }
    // A new manager over the same database, as after a restart.
    void restart()
    {
        // The old manager is destroyed before the new one is built. A single reset(new ...) would
        // construct the second while the first was still alive. The new manager has loaded nothing
        // yet; the caller calls loadPlaylists().
        m_manager.reset();
        m_manager.reset(new KcPlaylistManager);
    }
    ItemPointer byTitle(const QString &title)
    {
        // Searches the active playlist alone and answers the first match, so tests that use it
        // need distinct titles. An unknown title gives a null pointer.
        for (const ItemPointer &item : m_manager->items(m_manager->activePlaylist()))
            if (item->title() == title)
                return item;
        return {};
    }
    // A null item becomes "-", the same sign the play order steps use for "no answer".
    static QString titleOf(const ItemPointer &item) { return item ? item->title() : QStringLiteral("-"); }

private Q_SLOTS:
    // Runs once, before the first init(). Qt can carry an argument through a queued connection
    // only if its type is registered.
    void initTestCase() { qRegisterMetaType<Qt::HANDLE>("Qt::HANDLE"); }
    void init()
    {
        // The manager and the audio library are given the same database, so a track saved through
        // the library is what the manager reads after a restart. Both are set before the manager
        // is constructed.
        m_fixture.reset(new PlaylistFixture(m_dir.filePath(QStringLiteral("db%1").arg(++m_files))));
        KcPlaylistManager::setDatabase(m_fixture->db);
        library::audio::KcAudioLibrary::setDatabase(m_fixture->db);
        m_manager.reset(new KcPlaylistManager);
    }
    void cleanup()
    {
        // The manager goes first because the fixture owns the database it was given.
        m_manager.reset();
        m_fixture.reset();
    }

    void emptyDatabaseGetsDefaultAndTemporaryPlaylistsGo()
    {
        // Nothing has been loaded yet, so there is no playlist to answer.
        QCOMPARE(m_manager->nextSelectedPlaylist(), none);
        // More items than one deletion statement takes.
        QStringList titles;
        for (int i = 0; i < 250; ++i)
            titles << QString::number(i);
        storePlaylist(QStringLiteral("Scratch"), titles, true);
        // The temporary playlist is dropped during the load, which leaves none, so one is created;
        // the answer 1 counts that new playlist.
        QCOMPARE(m_manager->loadPlaylists(), 1);
        QCOMPARE(m_manager->playlists().values(), QStringList{QStringLiteral("Default")});
        QCOMPARE(m_manager->activePlaylist(), m_manager->playlists().firstKey());
        QCOMPARE(m_manager->selectedPlaylist(), m_manager->activePlaylist());
        // Both the item rows and the rows linking items to the playlist must go with it; a link
        // left behind would point to a deleted item.
        QCOMPARE(m_fixture->count("SELECT count(*) FROM \"KcPlaylistItem\""), 0);
        QCOMPARE(m_fixture->count("SELECT count(*) FROM \"KcPlaylist_items\""), 0);
        QCOMPARE(m_fixture->count("SELECT count(*) FROM \"KcPlaylist\" WHERE type=1 AND name='Default'"), 1);
    }

    // A temporary playlist selected and active when the player quit is gone
    // after a restart: the playlist shown and walked is one that exists, so
    // an addition to the selected playlist lands in it.
    void theSelectedPlaylistExistsAfterARestart()
    {
        // The permanent playlist that the selection has to fall back to once the temporary one is
        // gone.
        const quint32 music = storePlaylist(QStringLiteral("Music"), {QStringLiteral("a")});
        QCOMPARE(m_manager->loadPlaylists(), 1);
        QCOMPARE(m_manager->selectedPlaylist(), ulong(music));
        const ulong temp = m_manager->createAudioPlaylist(QStringLiteral("Temp"), true);
        QVERIFY(m_manager->setActivePlaylist(temp));
        // The new playlist is both selected and active here, so the load that follows has to
        // replace both.
        QCOMPARE(m_manager->selectedPlaylist(), temp);
        // Loading again on the same manager drops the temporary playlist just as a fresh start
        // does, and ids held in memory must not survive it.
        m_manager->loadPlaylists();
        QCOMPARE(m_manager->playlists().keys(), QList<ulong>{music});
        QCOMPARE(m_manager->activePlaylist(), ulong(music));
        QCOMPARE(m_manager->selectedPlaylist(), ulong(music));
        // A second load by a new manager shows that the corrected selection also holds with
        // nothing left in memory.
        restart();
        m_manager->loadPlaylists();
        QCOMPARE(m_manager->selectedPlaylist(), ulong(music));
    }

    void createSelectAndRemove()
    {
        const ulong a = m_manager->createAudioPlaylist(QStringLiteral("A"));
        const ulong b = m_manager->createAudioPlaylist(QStringLiteral("B"));
        const ulong c = m_manager->createFilesystemPlaylist(QStringLiteral("C"));
        // The first playlist created became the active one and stayed so, while the selection
        // moved on to the latest, C.
        QCOMPARE(m_manager->activePlaylist(), a);
        QCOMPARE(m_manager->selectedPlaylist(), c);
        // C is the last of the three, so next stays on it instead of wrapping round to A; previous
        // steps back to B.
        QCOMPARE(m_manager->nextSelectedPlaylist(), c);
        QCOMPARE(m_manager->previousSelectedPlaylist(), b);
        // An empty name is refused.
        QVERIFY(!m_manager->renamePlaylist(b, QString()));
        QVERIFY(m_manager->renamePlaylist(b, QStringLiteral("Bee")));
        // B is made both active and selected so that its removal below has to move both.
        QVERIFY(m_manager->setActivePlaylist(b));
        QVERIFY(m_manager->setSelectedPlaylist(b));
        QVERIFY(!m_manager->setSelectedPlaylist(4242));

        // The handlers are connected after the setup, so the list holds the signals of the removal
        // alone. The flags in the texts are 1 when the id is the expected one: A for active and
        // selected, B for removed.
        QStringList order;
        connect(m_manager.get(), &KcPlaylistManager::activePlaylistChanged, this,
                [&](ulong id) { order << QStringLiteral("active %1").arg(id == a); });
        connect(m_manager.get(), &KcPlaylistManager::selectedPlaylistChanged, this,
                [&](ulong id) { order << QStringLiteral("selected %1").arg(id == a); });
        connect(m_manager.get(), &KcPlaylistManager::playlistsChanged, this, [&](QMap<ulong, QString> names) {
            order << QStringLiteral("playlists %1").arg(names.size());
        });
        connect(m_manager.get(), &KcPlaylistManager::playlistRemoved, this,
                [&](ulong id) { order << QStringLiteral("removed %1").arg(id == b); });
        QVERIFY(m_manager->removePlaylist(b));
        // The active and selected playlists have already moved to A when the shorter list of names
        // is announced, and the removal itself comes last. A listener to playlistsChanged
        // therefore never has B as its last known active playlist.
        QCOMPARE(order, (QStringList{"active 1", "selected 1", "playlists 2", "removed 1"}));
        QCOMPARE(m_fixture->count("SELECT count(*) FROM \"KcPlaylist\""), 2);
    }

    // The last playlist removed: "Default" takes its place as the active and
    // selected playlist, so playback has a playlist to walk.
    void removingTheLastPlaylist()
    {
        storePlaylist(QStringLiteral("P"), {QStringLiteral("a"), QStringLiteral("b")});
        m_manager->loadPlaylists();
        const ulong only = m_manager->activePlaylist();
        QSignalSpy active(m_manager.get(), &KcPlaylistManager::activePlaylistChanged);
        QVERIFY(m_manager->removePlaylist(only));
        const ulong created = m_manager->playlists().firstKey();
        QCOMPARE(m_manager->playlists().value(created), QStringLiteral("Default"));
        QCOMPARE(m_manager->activePlaylist(), created);
        QCOMPARE(m_manager->selectedPlaylist(), created);
        // A single signal that carries the new id: listeners are not told of a state without an
        // active playlist in between.
        QCOMPARE(active.count(), 1);
        QCOMPARE(active[0][0].value<ulong>(), created);
        QCOMPARE(m_fixture->count("SELECT count(*) FROM \"KcPlaylistItem\""), 0);
    }

    // Every row starts from seven items with the current index at 5. The expected index is 5 minus
    // the number of different removed rows up to and including 5. For {5, 0, 3} that is 5 - 3 = 2;
    // for {6, 1, 6, 1} just row 1 counts, which gives 4. When the current row itself goes, the
    // index lands on the row before it: removing 5 and 4 leaves a b c d g with the index on d, so
    // g still comes next.
    void removeItemsMovesTheCurrentIndex_data()
    {
        QTest::addColumn<QList<int>>("indexes");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("remaining");
        // The current row among those removed: the same place whatever the
        // order of the rows.
        QTest::newRow("5, 4") << QList<int>{5, 4} << 3 << 5;
        QTest::newRow("4, 5") << QList<int>{4, 5} << 3 << 5;
        QTest::newRow("3, 5, 6") << QList<int>{3, 5, 6} << 3 << 4;
        QTest::newRow("6, 5, 3") << QList<int>{6, 5, 3} << 3 << 4;
        QTest::newRow("5, 0, 3") << QList<int>{5, 0, 3} << 2 << 4;
        QTest::newRow("after current") << QList<int>{6} << 5 << 6;
        // A view's selection gives one index per column.
        QTest::newRow("repeated") << QList<int>{4, 4, 4} << 4 << 6;
        QTest::newRow("repeated, mixed") << QList<int>{6, 1, 6, 1} << 4 << 5;
    }
    // Removes the same rows from an inactive and from the active playlist, then compares the
    // current index, the model's signals, the sharing of the list and the stored rows.
    void removeItemsMovesTheCurrentIndex()
    {
        QFETCH(QList<int>, indexes);
        QFETCH(int, current);
        QFETCH(int, remaining);
        const QStringList titles{"a", "b", "c", "d", "e", "f", "g"};
        storePlaylist(QStringLiteral("P"), titles);
        storePlaylist(QStringLiteral("Q"), titles);
        m_manager->loadPlaylists();
        const ulong p = m_manager->activePlaylist();
        // The map is ordered by id, and Q was stored after P, so the last key is Q.
        const ulong q = m_manager->playlists().lastKey();
        QVERIFY(m_manager->setCurrentIndex(5));
        // The model shows the selected playlist, so P has to be selected for its row signals to be
        // seen.
        QVERIFY(m_manager->setSelectedPlaylist(p));
        KcTrackModel model(m_manager.get());
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy removedRows(&model, &QAbstractItemModel::rowsRemoved);
        // Seven rows end at index 6, so 7 is out of range and the whole call is refused. Row 1
        // stays too, otherwise the counts below would be one short.
        QVERIFY(!m_manager->removeItems(p, {1, 7}));
        // Q is not the active playlist, so its removals leave the current index alone.
        QVERIFY(m_manager->removeItems(q, indexes));
        QCOMPARE(m_manager->currentIndex(), 5);
        // constData() reads the address without detaching the shared list. The same address after
        // the removal means that no copy was made.
        const auto *const shared = m_manager->items(p).constData();
        QVERIFY(m_manager->removeItems(p, indexes));
        QCOMPARE(m_manager->currentIndex(), current);
        QCOMPARE(m_manager->itemCount(p), remaining);
        QCOMPARE(m_manager->itemCount(q), remaining);
        // The view shows the rows left, removed run by run without a reset,
        // and the playlist and the manager still hold one list, uncopied.
        QCOMPARE(reset.count(), 0);
        QCOMPARE(model.rowCount(), remaining);
        int removedCount = 0;
        // Arguments 1 and 2 of rowsRemoved are the first and last row of a run, both inclusive.
        // Summing the lengths accepts any split into runs: removing 4 and 5 may come as one run of
        // two or two runs of one.
        for (const QList<QVariant> &run : std::as_const(removedRows))
            removedCount += run[2].toInt() - run[1].toInt() + 1;
        QCOMPARE(removedCount, titles.size() - remaining);
        for (int row = 0; row < remaining; ++row)
            QCOMPARE(model.data(model.index(row, 0), int(KeTrackRole::Title)),
                     QVariant(m_manager->item(p, row)->title()));
        QCOMPARE(m_manager->playlist(p)->items().constData(), m_manager->items(p).constData());
        // Taking elements off the front of a QList may move its start without a copy, so the
        // address says nothing when row 0 was removed.
        if (!indexes.contains(0))
            QCOMPARE(m_manager->items(p).constData(), shared);
        restart();
        m_manager->loadPlaylists();
        QCOMPARE(m_manager->itemCount(p), remaining);
        // Both playlists lost the same rows, and their items must be deleted from the item table,
        // not just unlinked.
        QCOMPARE(m_fixture->count("SELECT count(*) FROM \"KcPlaylistItem\""), 2 * remaining);
    }

    // A drag moves the playing item: it stays the current one (what Next goes
    // on from, what the view marks and what a restart resumes), wherever it
    // went. A removed current item is marked on no row.
    void theCurrentItemFollowsMovesAndRemovals()
    {
        storePlaylist(QStringLiteral("P"), {"a", "b", "c", "d", "e", "f", "g"});
        m_manager->loadPlaylists();
        const ulong p = m_manager->activePlaylist();
        QVERIFY(m_manager->setSelectedPlaylist(p));
        QVERIFY(m_manager->setCurrentIndex(5));
        // The pointer identifies the item wherever it goes; an index would be stale after the
        // first move.
        const auto playing = m_manager->currentItem();
        QSignalSpy changed(m_manager.get(), &KcPlaylistManager::currentItemChanged);
        KcTrackModel model(m_manager.get());
        // Answers the first row the model marks as playing, or -1 if no row is marked.
        const auto playingRow = [&model] {
            for (int row = 0; row < model.rowCount(); ++row)
                if (model.data(model.index(row, 0), int(KeTrackRole::Playing)).toBool())
                    return row;
            return -1;
        };

        // a b c d e f g becomes f a b c d e g, so the current index goes from 5 to 0. The signal's
        // second argument is the new index.
        QVERIFY(m_manager->moveItems(p, {playing}, 0));
        QCOMPARE(m_manager->currentIndex(), 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed[0][1].toInt(), 0);
        // The last row, g, moves in front of the playing item: g f a b c d e, and the index
        // follows from 0 to 1.
        QVERIFY(m_manager->moveItems(p, {m_manager->item(p, 6)}, 0));
        QCOMPARE(m_manager->currentIndex(), 1);
        // A target past the end means the end: b, at row 3, goes last and gives g f a c d e b.
        // Nothing crosses the playing item, so the index stays 1.
        QVERIFY(m_manager->moveItems(p, {m_manager->item(p, 3)}, 99));
        QCOMPARE(m_manager->currentIndex(), 1);
        QCOMPARE(m_manager->item(p, 1), playing);
        QCOMPARE(playingRow(), 1);

        QVERIFY(m_manager->removeItem(p, 1));
        QCOMPARE(playingRow(), -1);
        // The index and the mark are separate: no row is marked once the playing item is gone, but
        // listeners must still have been told the index that the manager now reports.
        QCOMPARE(changed.last()[1].toInt(), m_manager->currentIndex());
    }

    // Writes the database refuses (here as if the disk were full) are logged
    // with the operation and SQLite's words, and the operation reports that
    // nothing was stored.
    void refusedWritesAreLoggedAndReported()
    {
        storePlaylist(QStringLiteral("P"), {QStringLiteral("a"), QStringLiteral("b")});
        m_manager->loadPlaylists();
        const ulong p = m_manager->activePlaylist();
        // The triggers abort any insert into and any update of the playlist table with SQLite's
        // text for a full disk. The insert trigger stops the creation below, the update trigger
        // the removal, which also writes the playlist's row. They are added after the load so that
        // the setup can still write.
        for (const char *sql : {"CREATE TRIGGER fullOnInsert BEFORE INSERT ON \"KcPlaylist\" "
                                "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END",
                                "CREATE TRIGGER fullOnUpdate BEFORE UPDATE ON \"KcPlaylist\" "
                                "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"})
            m_fixture->execute(sql);
        QSignalSpy changed(m_manager.get(), &KcPlaylistManager::playlistsChanged);
        // Has to be announced before the call that logs it. Qt Test also fails the test if the
        // announced message never comes, so this checks the log as well.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("^KcPlaylistManager::savePlaylist: "
                                                            "database or disk is full \\(SQLite \\d+\\)$")));
        QCOMPARE(m_manager->createAudioPlaylist(QStringLiteral("Q")), none);
        // A playlist that was not stored must not be announced to listeners either.
        QCOMPARE(changed.count(), 0);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "^KcPlaylistManager::removeItems: database or disk is full")));
        QVERIFY(m_manager->setSelectedPlaylist(p));
        KcTrackModel model(m_manager.get());
        // The deletion of the item belongs to the same failed operation, so both item rows must
        // still be there afterwards.
        QVERIFY(!m_manager->removeItems(p, {0}));
        QCOMPARE(m_fixture->count("SELECT count(*) FROM \"KcPlaylistItem\""), 2);
        // A view let go of the list while the removal was tried: it shows
        // the rows of the list again.
        QCOMPARE(model.rowCount(), m_manager->itemCount(p));
        QCOMPARE(model.data(model.index(0, 0), int(KeTrackRole::Title)),
                 QVariant(m_manager->item(p, 0)->title()));
    }

    void setCurrentIndexOutOfRange()
    {
        storePlaylist(QStringLiteral("P"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        m_manager->loadPlaylists();
        QVERIFY(m_manager->setCurrentIndex(1));
        QSignalSpy changed(m_manager.get(), &KcPlaylistManager::currentItemChanged);
        // An index outside the three rows is refused, yet it does not leave the old one in place:
        // the current index becomes -1 and there is no current item.
        QVERIFY(!m_manager->setCurrentIndex(7));
        QCOMPARE(m_manager->currentIndex(), -1);
        QVERIFY(!m_manager->currentItem());
        // The arguments are the old index and then the new one.
        QCOMPARE(changed.takeFirst(), (QList<QVariant>{1, -1}));
    }

    // Order, enabled flags, queue numbers and the active playlist survive a
    // restart.
    void saveAndReload()
    {
        storePlaylist(QStringLiteral("P"), {"1", "2", "3", "4", "5"});
        m_manager->loadPlaylists();
        const ulong p = m_manager->activePlaylist();
        // A copy of the list in its first order, so items[4] remains the item "5" however the
        // playlist is rearranged below.
        const QList<ItemPointer> items = m_manager->items(p);
        items[1]->setEnabled(false);
        QVERIFY(m_manager->savePlaylistItem(items[1]));
        // Queues the item "4". Disabling and enabling it again, with a save each time, must not
        // cost it its queue number.
        QVERIFY(m_manager->enqueueItem(3));
        items[3]->setEnabled(false);
        QVERIFY(m_manager->savePlaylistItem(items[3]));
        items[3]->setEnabled(true);
        QVERIFY(m_manager->savePlaylistItem(items[3]));
        // The moves go 1 2 3 4 5, then 5 1 2 3 4, then 5 2 3 4 1, then 5 1 2 3 4. The last two
        // cancel out, but they cover a target past the end and one in the middle.
        QVERIFY(m_manager->moveItems(p, {items[4]}, 0));
        QVERIFY(m_manager->moveItems(p, {items[0]}, 99));
        QVERIFY(m_manager->moveItems(p, {items[0]}, 1));

        restart();
        QCOMPARE(m_manager->loadPlaylists(), 1);
        QCOMPARE(m_manager->activePlaylist(), p);
        QStringList titles;
        for (const ItemPointer &item : m_manager->items(p))
            titles << item->title();
        QCOMPARE(titles, (QStringList{"5", "1", "2", "3", "4"}));
        // Row 2 is now the item "2", disabled above, and row 4 is "4" with its queue number.
        QVERIFY(!m_manager->item(p, 2)->enabled());
        QCOMPARE(m_manager->item(p, 4)->queue(), 1);
        QList<uint> ids;
        for (const ItemPointer &item : m_manager->items(p))
            ids << item->id();
        // The ids kept by the playlist must be in the same order as the items shown, or the stored
        // order and the visible one would part.
        QCOMPARE(m_manager->playlist(p)->itemIds(), ids);
        QCOMPARE(m_fixture->contents(quint32(p)).size(), 5);
    }

    // Items read at start-up tell the manager of their own changes and of
    // their tracks' changes, however the change is made.
    void changesOfLoadedItemsReachTheManager()
    {
        storePlaylist(QStringLiteral("P"), {"1", "2", "3"});
        m_manager->loadPlaylists();
        const ulong p = m_manager->activePlaylist();
        QVERIFY(m_manager->setSelectedPlaylist(p));
        QVERIFY(m_manager->setCurrentIndex(2));
        const QList<ItemPointer> items = m_manager->items(p);
        // Each signal carries the set of changed rows. The checks below take signals off as they
        // go, so the final isEmpty() proves that each change was announced once.
        QSignalSpy rows(m_manager.get(), &KcPlaylistManager::signalItemsChanged);
        QSignalSpy current(m_manager.get(), &KcPlaylistManager::currentItemDataChanged);
        QSignalSpy third(items[2].data(), &sdk::playlist::KiPlaylistItem::signalChanged);

        items[1]->setEnabled(false);
        QCOMPARE(rows.takeFirst().at(0).value<QSet<int>>(), QSet<int>{1});
        items[0]->setTitle(QStringLiteral("One"));
        QCOMPARE(rows.takeFirst().at(0).value<QSet<int>>(), QSet<int>{0});
        // This change is made on the track, past the item, and has to come back through the item's
        // own signal to the manager.
        const auto track = qSharedPointerDynamicCast<sdk::library::audio::KiAudioTrack>(items[2]->entity());
        track->setComment(QStringLiteral("live"));
        QCOMPARE(third.count(), 1);
        QCOMPARE(rows.takeFirst().at(0).value<QSet<int>>(), QSet<int>{2});
        // Row 2 is the current one, so its change is announced as current item data too. The count
        // of 1 also shows that the changes to rows 0 and 1 were not.
        QCOMPARE(current.count(), 1);
        QVERIFY(rows.isEmpty());

        // A new track adds its relay; the first track's stays.
        const QSharedPointer<sdk::library::KiLibraryEntity> first = m_manager->items(p)[0]->entity();
        items[0]->setEntity(QSharedPointer<library::audio::KcAudioTrack>::create());
        first->setYear(1999);
        items[0]->setYear(2001);
        // The first track is held by a local pointer, so it can still be changed after the item
        // got another. Two signals are expected from these three calls.
        QCOMPARE(rows.count(), 2);
    }

    // One stored track shown in two rows is one object: what the user
    // stores through one row (a rating, a rename) shows at once in the
    // other, and a play through the other keeps it, across restarts.
    void oneTrackInTwoRows_data()
    {
        // The two cases differ in where the second row lives: row 0 of another playlist, or row 1
        // of the same one.
        QTest::addColumn<bool>("twoPlaylists");
        QTest::newRow("in two playlists") << true;
        QTest::newRow("twice in one playlist") << false;
    }
    void oneTrackInTwoRows()
    {
        QFETCH(bool, twoPlaylists);
        const auto [first, second] = storeOneTrackTwice(twoPlaylists);
        QCOMPARE(m_manager->loadPlaylists(), twoPlaylists ? 2 : 1);
        for (int run = 1; run <= 2; ++run) {
            {
                // Each run rates and renames through one row and plays
                // through the other, the other way round the second time.
                ItemPointer rows[] = {m_manager->item(first, 0),
                                      m_manager->item(second, twoPlaylists ? 0 : 1)};
                // Run 1 edits through row 0 and plays through row 1; run 2 swaps them. The inner
                // block releases these pointers before restart(), so no item from the old manager
                // is held while the new one loads.
                const ItemPointer &edited = rows[run - 1];
                const ItemPointer &played = rows[2 - run];
                QVERIFY(edited && played);
                edited->setRating(run + 3);
                edited->setTitle(QStringLiteral("Song %1").arg(run));
                QVERIFY(store(edited));
                // Checked before any reload: the other row shows the new rating because it reads
                // the same track object. The ratings are 4 and then 5, so a value left from the
                // first run would show.
                QCOMPARE(played->rating(), run + 3);
                QCOMPARE(played->title(), QStringLiteral("Song %1").arg(run));
                played->setPlaysCount(played->playsCount() + 1);
                played->setLastPlays(QDateTime::currentDateTime());
                // Saves the track through the row that was not edited. If that row had a copy of
                // its own, this would write the old rating and title back over the new ones.
                QVERIFY(store(played));
            }
            restart();
            QCOMPARE(m_manager->loadPlaylists(), twoPlaylists ? 2 : 1);
            for (const ItemPointer &row :
                 {m_manager->item(first, 0), m_manager->item(second, twoPlaylists ? 0 : 1)}) {
                QVERIFY(row);
                QCOMPARE(row->rating(), run + 3);
                QCOMPARE(row->title(), QStringLiteral("Song %1").arg(run));
                // One play per run, each added to the stored count, makes the total equal to the
                // run number.
                QCOMPARE(row->playsCount(), run);
                QVERIFY(row->lastPlays().isValid());
            }
        }
        // Loading and saving through two rows must not have split the track into two stored ones.
        QCOMPARE(m_fixture->count("SELECT count(*) FROM \"KcAudioTrack\""), 1);
    }

    // Steps: "S:X" makes X current; "N:X"/"P:X" commit next/previous and
    // make the answer current ("-" for none); "n:X"/"p:X" look ahead;
    // "Q:X2" checks a queue number; "M:2" sets the play mode; "T:X" counts X
    // as tried by a pass over failing items, which next steps over; "R:X"
    // removes X from the playlist and "t:X" checks that the next button's
    // tooltip names X.
    void playOrder_data()
    {
        // Two step letters are not in the list above: "E:X" puts X in the queue and "D:X" disables
        // it in place. Item titles are single letters because "Q" splits its argument after the
        // first character.
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("steps");
        const QStringList abc{"A", "B", "C"};
        QTest::newRow("sequential") << abc << 1 << "S:A N:B N:C N:-";
        // There is nothing before the first row in this mode, so previous answers the first item
        // itself instead of none.
        QTest::newRow("sequential previous at the start") << abc << 1 << "S:A P:A p:A";
        QTest::newRow("repeat wraps") << abc << 2 << "S:C N:A S:A P:C";
        QTest::newRow("disabled skipped") << QStringList{"A", "B-", "C"} << 1 << "S:A N:C P:A";
        // C is queued first and gets 1, B gets 2. The look-ahead n:C leaves both numbers alone.
        // Committing C sets it to 0 and moves B up to 1, and B then plays although it is disabled.
        QTest::newRow("queue first, disabled too")
            << QStringList{"A", "B-", "C"} << 1 << "S:A E:C E:B n:C Q:C1 Q:B2 N:C Q:C0 Q:B1 N:B Q:B0";
        QTest::newRow("history walk") << abc << 1 << "S:A N:B N:C P:B P:A n:B N:B N:C";
        // The two look-aheads give the same answer, so they do not move the place in the history;
        // B lies between C and A there but is passed over.
        QTest::newRow("history skips disabled items")
            << QStringList{"A", "B", "C"} << 1 << "S:A S:B S:C D:B p:A p:A P:A";
        // The history first gives C as the item before A, against the row order. Setting a mode,
        // even the same one, empties it, and previous then falls back to the rows, where A is the
        // first.
        QTest::newRow("play mode clears the history") << abc << 1 << "S:C S:A p:C M:1 P:A";
        // Even a mode that wraps must end its search when no item is enabled.
        QTest::newRow("nothing enabled") << QStringList{"A-", "B-"} << 2 << "n:- N:- p:- P:-";
        // After A and B are tried C is left, and once C is tried too the answer is none, which
        // ends the pass.
        QTest::newRow("a pass steps over what it tried") << abc << 1 << "S:A T:A T:B N:C T:C N:-";
        QTest::newRow("a pass wraps once") << abc << 2 << "S:B T:B T:C N:A T:A N:-";
        // With two of three items tried a single candidate remains, so the draw has a result that
        // can be checked.
        QTest::newRow("a pass draws what it has not tried") << abc << 3 << "S:A T:A T:B N:C T:C N:-";
        // B is first in the queue but already tried, so its turn passes to C. Both leave the
        // queue: B is not kept waiting for a later call.
        QTest::newRow("a pass gives a tried item's queue turn on")
            << abc << 1 << "S:A E:B E:C T:A T:B N:C Q:B0 Q:C0";
        // C has 1 and D has 2. With C removed D must move up to 1, or the queue would have no item
        // at its head.
        QTest::newRow("removing the queue's head closes the queue")
            << QStringList{"A", "B", "C", "D"} << 1 << "S:A E:C E:D R:C Q:D1 t:D n:D N:D Q:D0";
        // B, C and D are numbered 1 to 3. Removing C turns D's 3 into 2 and leaves B at 1.
        QTest::newRow("removing inside the queue closes it")
            << QStringList{"A", "B", "C", "D"} << 1 << "S:A E:B E:C E:D R:C Q:B1 Q:D2 N:B N:D";
        // Walking back to A leaves B and C ahead in the history. Next goes forward through it,
        // passes B as tried and answers C.
        QTest::newRow("a pass walks the history past what it tried")
            << QStringList{"A", "B", "C", "D"} << 1 << "S:A S:B S:C P:B P:A T:A T:B N:C";
    }
    // Runs the steps one by one: the first character chooses the action, and the text from the
    // third on is its argument.
    void playOrder()
    {
        QFETCH(QStringList, titles);
        QFETCH(int, mode);
        QFETCH(QString, steps);
        storePlaylist(QStringLiteral("P"), titles);
        m_manager->loadPlaylists();
        m_manager->setPlaybackMode(KePlaybackMode(mode));
        // Handed to the committed next call alone; look-aheads and previous do not take tried
        // items into account.
        QSet<ItemPointer> tried;
        for (const QString &step : steps.split(QLatin1Char(' '))) {
            const QString what = step.mid(2);
            switch (step[0].toLatin1()) {
            case 'S':
                QVERIFY(m_manager->setCurrentItem(byTitle(what)));
                break;
            case 'E':
                QVERIFY(
                    m_manager->enqueueItem(m_manager->indexOf(m_manager->activePlaylist(), byTitle(what))));
                break;
            case 'D':
                byTitle(what)->setEnabled(false);
                break;
            case 'M':
                m_manager->setPlaybackMode(KePlaybackMode(what.toInt()));
                break;
            case 'T':
                tried << byTitle(what);
                break;
            case 'R': {
                const ulong active = m_manager->activePlaylist();
                QVERIFY(m_manager->removeItem(active, m_manager->indexOf(active, byTitle(what))));
                break;
            }
            case 't': {
                // The spy starts after the preceding step has finished, so the tooltip must be
                // announced later, from the event loop that wait() runs.
                QSignalSpy tip(m_manager.get(), &playlist::KcPlaylistManager::signalNextToolTipChanged);
                QVERIFY(tip.wait(kctest::waitMs(5000)) || !tip.isEmpty());
                // The tooltip puts a quotation mark straight before the title, so searching for
                // the mark plus the title matches its start and not a letter elsewhere in the
                // text.
                QVERIFY2(tip.last().first().toString().contains("\"" + what),
                         qPrintable(tip.last().first().toString()));
                break;
            }
            case 'Q':
                QCOMPARE(byTitle(what.left(1))->queue(), what.mid(1).toInt());
                break;
            case 'n':
                QCOMPARE(titleOf(m_manager->nextItem(false)), what);
                break;
            case 'p':
                QCOMPARE(titleOf(m_manager->previousItem(false)), what);
                break;
            default: {
                const ItemPointer answer = step[0] == QLatin1Char('N') ? m_manager->nextItem(true, tried)
                                                                       : m_manager->previousItem(true);
                QVERIFY2(titleOf(answer) == what, qPrintable(step + " gave " + titleOf(answer)));
                // The caller makes the answer current, since the next call goes on from there.
                // With no answer the current item stays as it was.
                if (answer)
                    m_manager->setCurrentItem(answer);
            }
            }
        }
    }

    // A look-ahead and the following committed call agree in shuffle, and
    // the tooltips neither walk the history nor change queue numbers.
    void shuffleLookAheadAndTooltips()
    {
        storePlaylist(QStringLiteral("P"), {"A", "B", "C", "D", "E", "F", "G"});
        m_manager->loadPlaylists();
        m_manager->setPlaybackMode(KePlaybackMode::Shuffle);
        QVERIFY(m_manager->setCurrentIndex(0));
        // Seven items would let two independent draws agree now and then by chance; thirty rounds
        // in a row make that practically impossible.
        for (int round = 0; round < 30; ++round) {
            const ItemPointer peeked = m_manager->nextItem(false);
            // Called between the look-ahead and the commit, because a tooltip that drew an item of
            // its own would break the agreement.
            m_manager->updateToolTips();
            const ItemPointer committed = m_manager->nextItem(true);
            QCOMPARE(committed, peeked);
            m_manager->setCurrentItem(committed);
        }
        QVERIFY(m_manager->enqueueItem(2));
        QSignalSpy next(m_manager.get(), &KcPlaylistManager::signalNextToolTipChanged);
        m_manager->updateToolTips();
        m_manager->updateToolTips();
        // One signal per call, sent at once, and the same queued item named both times: naming C
        // must not take it out of the queue.
        QCOMPARE(next.count(), 2);
        QCOMPARE(next[1][0].toString(), QStringLiteral("Next track\n\"C - Nina\""));
        QCOMPARE(m_manager->item(m_manager->activePlaylist(), 2)->queue(), 1);
    }

    // The item the next-track tooltip names is the one that plays next,
    // after an edit of the list between the two: one that moves rows or
    // removes others keeps it; one that removes or disables it draws again.
    void shuffleLookAheadSurvivesEdits_data()
    {
        // The edit made between two look-ahead calls, and whether the second must still answer the
        // item of the first.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("kept");
        QTest::newRow("rows moved") << "move" << true;
        QTest::newRow("another row removed") << "remove other" << true;
        QTest::newRow("the drawn row removed") << "remove drawn" << false;
        QTest::newRow("the drawn row disabled") << "disable drawn" << false;
    }
    void shuffleLookAheadSurvivesEdits()
    {
        QFETCH(QString, edit);
        QFETCH(bool, kept);
        storePlaylist(QStringLiteral("P"), {"A", "B", "C", "D", "E", "F", "G"});
        m_manager->loadPlaylists();
        m_manager->setPlaybackMode(KePlaybackMode::Shuffle);
        QVERIFY(m_manager->setCurrentIndex(0));
        const ulong id = m_manager->activePlaylist();
        for (int round = 0; round < 3; ++round) {
            const ItemPointer drawn = m_manager->nextItem(false);
            const int at = m_manager->indexOf(id, drawn);
            // Moving the last row to the front shifts the index of every item, so the drawn item
            // is kept only if it is remembered as an item and not as a row.
            if (edit == QLatin1String("move"))
                QVERIFY(m_manager->moveItems(id, {m_manager->item(id, m_manager->itemCount(id) - 1)}, 0));
            else if (edit == QLatin1String("remove other"))
                QVERIFY(m_manager->removeItem(id, at == 0 ? m_manager->itemCount(id) - 1 : 0));
            else if (edit == QLatin1String("remove drawn"))
                QVERIFY(m_manager->removeItem(id, at));
            else
                drawn->setEnabled(false);
            // Looks ahead again after the edit. A new draw must give an enabled item, and the
            // committed call must then agree with it. Three rounds take at most three of the seven
            // items away, so there is always one left to draw.
            const ItemPointer shown = m_manager->nextItem(false);
            QCOMPARE(shown == drawn, kept);
            QVERIFY(shown && shown->enabled());
            QCOMPARE(m_manager->nextItem(true), shown);
            QVERIFY(m_manager->setCurrentItem(shown));
        }
    }

    // Queuing an item that is queued already keeps its number: the queue
    // has no gap.
    void enqueueNumbering()
    {
        storePlaylist(QStringLiteral("P"), {"A", "B", "C"});
        m_manager->loadPlaylists();
        // Three items end at index 2, so 3 is refused.
        QVERIFY(!m_manager->enqueueItem(3));
        QVERIFY(m_manager->enqueueItem(0));
        QVERIFY(m_manager->enqueueItem(1));
        // The second request for B succeeds but changes nothing. If it moved B to the end, B would
        // get 3 and leave no number 2.
        QVERIFY(m_manager->enqueueItem(1));
        QVERIFY(m_manager->enqueueItem(2));
        QCOMPARE(byTitle("A")->queue(), 1);
        QCOMPARE(byTitle("B")->queue(), 2);
        QCOMPARE(byTitle("C")->queue(), 3);
    }

    // Covers the model's roles for tracks and for a station, then which changes reach the view and
    // with which signals.
    void trackModel()
    {
        storePlaylist(QStringLiteral("P"), {"A", "B"});
        storePlaylist(QStringLiteral("Q"), {"X"});
        m_manager->loadPlaylists();
        const ulong p = m_manager->activePlaylist();
        const ulong q = m_manager->playlists().lastKey();
        QVERIFY(m_manager->setSelectedPlaylist(p));
        // The station becomes row 2, after the two stored tracks. It has no artist, so its first
        // line below is the name alone.
        QVERIFY(m_manager->addStation(p, QStringLiteral("Radio One"),
                                      QStringLiteral("http://radio.example/one")));
        KcTrackModel model(m_manager.get());
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.data(model.index(0, 0), int(KeTrackRole::FirstLine)).toString(),
                 QStringLiteral("A - Nina"));
        QCOMPARE(model.data(model.index(2, 0), int(KeTrackRole::FirstLine)).toString(),
                 QStringLiteral("Radio One"));
        // The model answers its own roles only; the standard display role gives an invalid value,
        // and so does a row past the end.
        QVERIFY(!model.data(model.index(0, 0), Qt::DisplayRole).isValid());
        QVERIFY(!model.data(model.index(7, 0), int(KeTrackRole::File)).isValid());
        m_manager->item(p, 1)->setExists(false);
        QCOMPARE(model.data(model.index(1, 0), int(KeTrackRole::SecondLine)).toString(),
                 QStringLiteral("[ not found ]"));
        QCOMPARE(model.data(model.index(0, 0), int(KeTrackRole::Artist)).toString(), QStringLiteral("Nina"));
        // Invalid, not an empty string: a view can tell that there is no artist from one whose
        // name is empty.
        QVERIFY(!model.data(model.index(2, 0), int(KeTrackRole::Artist)).isValid());
        m_manager->setCurrentIndex(1);
        QVERIFY(model.data(model.index(1, 0), int(KeTrackRole::Playing)).toBool());

        QStringList emitted;
        connect(&model, &QAbstractItemModel::layoutAboutToBeChanged, this, [&] { emitted << "about"; });
        connect(&model, &QAbstractItemModel::layoutChanged, this, [&] { emitted << "changed"; });
        QSignalSpy data(&model, &QAbstractItemModel::dataChanged);
        model.relayout();
        QCOMPARE(emitted, (QStringList{"about", "changed"}));
        // Q is not the playlist shown, so removing its item must not make the view lay itself out
        // again.
        QVERIFY(m_manager->removeItem(q, 0));
        QCOMPARE(emitted.size(), 2);
        m_manager->item(p, 0)->setEnabled(false);
        QCOMPARE(data.count(), 1);
        QCOMPARE(data[0][0].value<QModelIndex>().row(), 0);

        // A playing station learns its title and format: its row shows them
        // at once, and no length.
        QVERIFY(!model.data(model.index(2, 0), int(KeTrackRole::Length)).isValid());
        // A track whose length was never set gives a valid 0, unlike the station, which gives no
        // value at all.
        QCOMPARE(model.data(model.index(0, 0), int(KeTrackRole::Length)).toInt(), 0);
        const auto station = m_manager->item(p, 2)->entity().dynamicCast<library::audio::KcAudioTrack>();
        // Changed on the track object itself; the change has to pass through the item and the
        // manager to reach the model as one dataChanged for row 2.
        station->setTitle(QStringLiteral("Song"));
        QCOMPARE(data.count(), 2);
        QCOMPARE(data[1][0].value<QModelIndex>().row(), 2);
        QCOMPARE(model.data(model.index(2, 0), int(KeTrackRole::Title)).toString(), QStringLiteral("Song"));
    }
};

// Starts the tests with a QCoreApplication and no GUI, which still provides the event loop that
// the tooltip step waits in.
QTEST_GUILESS_MAIN(TestKcPlaylistManager)
#include "tst_kcplaylistmanager.moc"
