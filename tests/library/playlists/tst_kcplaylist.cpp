// Playlists and items in memory and as stored rows.
#include "playlistfixture.h"

#include "library/audio/kcaudioalbumtraits.h"
#include "library/audio/kcaudiotracktraits.h"
#include "library/playlist/kcplaylist.h"
#include "library/playlist/kcplaylistitemtraits.h"
#include "library/playlist/kcplaylisttraits.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

using namespace playlist;
using ItemPointer = QSharedPointer<sdk::playlist::KiPlaylistItem>;

namespace
{

// Turns an expected failure into a value to compare. An operation that throws nothing ends the
// whole test program through qFatal, and an exception of another type passes through to the
// caller.
kdb::KeDbError failureOf(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const kdb::KexDbException &e) {
        return e.error();
    }
    qFatal("the operation did not fail");
}

} // namespace

// Each test function works on a database file of its own, opened by init and dropped by cleanup.
// The helpers stand outside the slots section because QTest runs private slots as tests.
class TestKcPlaylist : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Counts up over the whole run, giving "db1", "db2" and so on in the one temporary directory,
    // so that no test sees rows of an earlier one.
    int m_files = 0;
    std::unique_ptr<PlaylistFixture> m_fixture;

    QSharedPointer<kdb::KcDatabase> db() { return m_fixture->db; }
    // An id of 0 means not stored yet, so the first save inserts and later ones update. When
    // either call throws, the commit is skipped and the transaction is rolled back; the tests of
    // refused saves rely on that.
    void save(const QSharedPointer<KcPlaylist> &target)
    {
        kdb::KcTransaction transaction(db());
        if (target->id())
            db()->update(target);
        else
            db()->persist(target);
        transaction.commit();
    }
    // Takes the ids as they are at the time of the call, so items must have been persisted before
    // their ids are compared with rows.
    QList<quint32> ids(const QList<QSharedPointer<KcPlaylistItem>> &items)
    {
        QList<quint32> result;
        for (const auto &item : items)
            result.append(item->id());
        return result;
    }
    // The read transaction ends before the playlist is returned. Its name and itemIds() can still
    // be used, but items() needs a new transaction around it.
    QSharedPointer<KcPlaylist> reload(quint32 id)
    {
        kdb::KcTransaction transaction(db(), kdb::KcTransaction::Mode::Read);
        auto loaded = db()->load<KcPlaylist>(id);
        transaction.commit();
        return loaded;
    }

private Q_SLOTS:
    void init()
    {
        m_fixture.reset(new PlaylistFixture(m_dir.filePath(QStringLiteral("db%1").arg(++m_files))));
    }
    void cleanup() { m_fixture.reset(); }

    // The title belongs to the track, so without one setTitle keeps nothing and emits nothing.
    // Enabled and queue belong to the item itself and work without a track.
    void itemWithoutTrack()
    {
        KcPlaylistItem item;
        QSignalSpy changed(&item, &sdk::playlist::KiPlaylistItem::signalChanged);
        item.setTitle(QStringLiteral("x"));
        QVERIFY(!item.entity());
        QCOMPARE(item.title(), QString());
        QCOMPARE(item.type(), 1);
        QVERIFY(item.lastPlays().isNull());
        QVERIFY(!item.extraFlag(0));
        // An item starts enabled, so this changes nothing and the count stays 0; the two real
        // changes below bring it to 2.
        item.setEnabled(true);
        QCOMPARE(changed.count(), 0);
        item.setEnabled(false);
        item.setQueue(2);
        QCOMPARE(changed.count(), 2);
    }

    // The title set through one item is held by the shared track, so the other item reads it too,
    // and each item passes the track's change on exactly once.
    void sharedTrackChangeReachesBothItems()
    {
        auto track = QSharedPointer<library::audio::KcAudioTrack>::create();
        KcPlaylistItem first;
        KcPlaylistItem second;
        first.setEntity(track);
        second.setEntity(track);
        QSignalSpy firstChanged(&first, &sdk::playlist::KiPlaylistItem::signalChanged);
        QSignalSpy secondChanged(&second, &sdk::playlist::KiPlaylistItem::signalChanged);
        first.setTitle(QStringLiteral("Intro"));
        QCOMPARE(second.title(), QStringLiteral("Intro"));
        QCOMPARE(firstChanged.count(), 1);
        QCOMPARE(secondChanged.count(), 1);
    }

    // Put-off connections reach the receiver each item was given, also
    // when several receivers wait, and none once that receiver is gone.
    void putOffConnectionsReachTheirOwnReceiver()
    {
        // Looked up by its full signature, because QTimer also has start overloads that take an
        // interval. A timer serves as receiver since isActive() shows whether the signal arrived,
        // with no event loop running.
        const QMetaMethod start =
            QTimer::staticMetaObject.method(QTimer::staticMetaObject.indexOfSlot("start()"));
        auto gone = std::make_unique<QTimer>();
        QTimer first;
        QTimer second;
        KcPlaylistItem toGone, toFirst, toSecond;
        toGone.connectWhenNeeded(gone.get(), start);
        toFirst.connectWhenNeeded(&first, start);
        toSecond.setEntityWhenNeeded(QSharedPointer<library::audio::KcAudioTrack>::create(), &second, start);
        // The receiver dies while its connection is still waiting. The change on the next line has
        // no result to compare: it only must not reach the deleted timer.
        gone.reset();
        toGone.setEnabled(false);

        toSecond.setTitle(QStringLiteral("Intro")); // through the track
        QVERIFY(second.isActive());
        // All three connections were waiting together, so this shows that the change of toSecond
        // did not start the receiver meant for toFirst.
        QVERIFY(!first.isActive());
        toFirst.setQueue(1);
        QVERIFY(first.isActive());

        // A connection put off after earlier ones were already made must work as well, so a new
        // item and timer go through the same steps.
        QTimer later;
        KcPlaylistItem toLater;
        toLater.connectWhenNeeded(&later, start);
        toLater.setEnabled(false);
        QVERIFY(later.isActive());
    }

    void listOperations()
    {
        const ItemPointer a = QSharedPointer<KcPlaylistItem>::create();
        const ItemPointer b = QSharedPointer<KcPlaylistItem>::create();
        const ItemPointer x = QSharedPointer<KcPlaylistItem>::create();
        const ItemPointer y = QSharedPointer<KcPlaylistItem>::create();
        KcPlaylist list;
        QSignalSpy changed(&list, &sdk::playlist::KiPlaylist::signalChanged);
        // Adding an empty list still emits the signal once.
        list.addItems({});
        QCOMPARE(changed.count(), 1);
        list.setItems({x, y});
        // Index 1 lies between x and y, and the inserted items keep their own order: x, a, b, y.
        list.insertItems({a, b}, 1);
        QCOMPARE(list.items(), (QList<ItemPointer>{x, a, b, y}));
        list.setItems({x, y});
        // Index 5 is past the end of a list of two, so the items are appended instead of being
        // refused.
        list.insertItems({a, b}, 5);
        QCOMPARE(list.items(), (QList<ItemPointer>{x, y, a, b}));
        // The item stands in the list twice and is named twice in the removal, so both entries go
        // and only x is left.
        list.setItems({a, x, a});
        list.removeItems({a, a});
        QCOMPARE(list.items(), QList<ItemPointer>{x});
        // Removing a single item, inserting and clearing emit no signalChanged, so the count taken
        // here still holds after all three.
        const int emitted = changed.count();
        list.removeItem(x);
        list.insertItems({a}, 0);
        list.clearItems();
        QCOMPARE(changed.count(), emitted);
        // Only the first call changes the name; setting the same name again emits nothing, hence
        // one more signal and not two.
        list.setName(QStringLiteral("P"));
        list.setName(QStringLiteral("P"));
        QCOMPARE(changed.count(), emitted + 1);
    }

    // The rows follow the list through a first save, an appended tail and a
    // reorder; loading gives the stored order without reading any item.
    void contentsFollowTheList()
    {
        const auto a = m_fixture->item(QStringLiteral("/music/a.mp3"));
        const auto b = m_fixture->item(QStringLiteral("/music/b.mp3"));
        const auto c = m_fixture->item(QStringLiteral("/music/c.mp3"));
        const auto d = m_fixture->item(QStringLiteral("/music/d.mp3"));
        auto stored = QSharedPointer<KcPlaylist>::create();
        stored->setName(QStringLiteral("P"));
        stored->setItems({a, b, c});
        save(stored);
        QCOMPARE(m_fixture->contents(stored->id()), ids({a, b, c}));

        stored->addItem(d);
        save(stored);
        QCOMPARE(m_fixture->contents(stored->id()), ids({a, b, c, d}));

        // Taking c out and putting it in front turns a, b, c, d into c, a, b, d, so rows already
        // stored have to change their positions.
        stored->removeItem(c);
        stored->insertItems({c}, 0);
        save(stored);
        QCOMPARE(m_fixture->contents(stored->id()), ids({c, a, b, d}));

        // A removal deletes its row only; an append then goes after the gap.
        stored->removeItem(a);
        save(stored);
        QCOMPARE(m_fixture->contents(stored->id()), ids({c, b, d}));
        stored->addItem(a);
        save(stored);
        QCOMPARE(m_fixture->contents(stored->id()), ids({c, b, d, a}));
        QCOMPARE(reload(stored->id())->itemIds(), QList<uint>({c->id(), b->id(), d->id(), a->id()}));

        // Both changes fall between two saves, so the save goes from the rows c, b, d, a straight
        // to b alone.
        stored->clearItems();
        stored->addItems({b});
        save(stored);
        QCOMPARE(m_fixture->contents(stored->id()), ids({b}));

        const auto loaded = reload(stored->id());
        QCOMPARE(loaded->name(), QStringLiteral("P"));
        QCOMPARE(loaded->itemIds(), QList<uint>{b->id()});
        // Only the ids came with the load. items() has to read the item rows, and the transaction
        // of reload has ended by now.
        QCOMPARE(failureOf([&] { loaded->items(); }), kdb::KeDbError::NotInTransaction);
    }

    // Stored positions 5, 2, 9 with one item listed twice: read in position
    // order as distinct objects; an append goes after the highest position.
    void loadKeepsPositionOrder()
    {
        const auto a = m_fixture->item(QStringLiteral("/music/a.mp3"));
        const auto b = m_fixture->item(QStringLiteral("/music/b.mp3"));
        auto stored = QSharedPointer<KcPlaylist>::create();
        // Saved empty first, because the rows inserted below need the id of the playlist.
        save(stored);
        {
            // Writes the rows past the playlist, which would number the positions itself. In
            // position order 2, 5, 9 the items are b, a, a.
            kdb::KcTransaction transaction(db());
            const QByteArray insert =
                "INSERT INTO \"KcPlaylist_items\" VALUES (" + QByteArray::number(stored->id());
            db()->execute(QByteArray(insert + ",5," + QByteArray::number(a->id()) + ")").constData());
            db()->execute(QByteArray(insert + ",2," + QByteArray::number(b->id()) + ")").constData());
            db()->execute(QByteArray(insert + ",9," + QByteArray::number(a->id()) + ")").constData());
            transaction.commit();
        }
        const auto loaded = reload(stored->id());
        // One write transaction covers both the reading of the items and the update after the
        // append.
        kdb::KcTransaction transaction(db());
        const QList<ItemPointer> items = loaded->items();
        QCOMPARE(ids({qSharedPointerObjectCast<KcPlaylistItem>(items[0]),
                      qSharedPointerObjectCast<KcPlaylistItem>(items[1]),
                      qSharedPointerObjectCast<KcPlaylistItem>(items[2])}),
                 (QList<quint32>{b->id(), a->id(), a->id()}));
        // Both entries carry the id of a, yet each position has an object of its own.
        QVERIFY(items[1] != items[2]);
        QCOMPARE(items[0]->file(), QStringLiteral("/music/b.mp3"));
        loaded->addItem(b);
        db()->update(loaded);
        transaction.commit();
        QCOMPARE(m_fixture->contents(stored->id()), (QList<quint32>{b->id(), a->id(), a->id(), b->id()}));
        // The highest stored position was 9, so the appended row gets 10. Here count() returns the
        // maximum, since it gives the first column of the first row whatever the statement
        // selects.
        QCOMPARE(m_fixture->count("SELECT max(\"index\") FROM \"KcPlaylist_items\""), 10);
    }

    // Entries changed around before the stored ones are read keep their
    // places; the list handed out stays as it was when the playlist changes.
    void unreadEntriesKeepTheirPlaces()
    {
        const auto a = m_fixture->item(QStringLiteral("/music/a.mp3"));
        const auto b = m_fixture->item(QStringLiteral("/music/b.mp3"));
        const auto c = m_fixture->item(QStringLiteral("/music/c.mp3"));
        const auto d = m_fixture->item(QStringLiteral("/music/d.mp3"));
        auto stored = QSharedPointer<KcPlaylist>::create();
        stored->setItems({a, b});
        save(stored);

        const auto loaded = reload(stored->id());
        // From the unread a, b the list becomes a, c, b, then a, c, b, d, then a, b, d, and at
        // last c, a, b, d.
        loaded->insertItems({c}, 1);
        loaded->addItem(d);
        loaded->removeItem(c);
        loaded->insertItems({c}, 0);
        QCOMPARE(loaded->itemIds(), QList<uint>({c->id(), a->id(), b->id(), d->id()}));
        save(loaded);
        QCOMPARE(m_fixture->contents(stored->id()), ids({c, a, b, d}));

        QList<ItemPointer> items;
        {
            // Left without a commit, as it only reads; the items stay usable after it has ended.
            kdb::KcTransaction transaction(db());
            items = loaded->items();
        }
        QCOMPARE(items.size(), 4);
        // Entries put in as objects come back as the same objects, so c and d are compared by
        // pointer. The entries a and b were read from their rows and are compared by file.
        QCOMPARE(items[0], ItemPointer(c));
        QCOMPARE(items[1]->file(), QStringLiteral("/music/a.mp3"));
        QCOMPARE(items[2]->file(), QStringLiteral("/music/b.mp3"));
        QCOMPARE(items[3], ItemPointer(d));
        // The object removed is the one the playlist read for a; the one added is the test's own
        // object with the same id. The ids therefore end as c, b, d, a, while the list taken
        // earlier keeps its four entries.
        loaded->removeItem(items[1]);
        loaded->addItem(a);
        QCOMPARE(items.size(), 4);
        QCOMPARE(items[1]->file(), QStringLiteral("/music/a.mp3"));
        QCOMPARE(loaded->itemIds(), QList<uint>({c->id(), b->id(), d->id(), a->id()}));
    }

    // Items not stored yet are left out of the rows and written in place
    // once they have an id; a null entry is refused with nothing written.
    void unsavedAndForeignItems()
    {
        const auto a = m_fixture->item(QStringLiteral("/music/a.mp3"));
        // Its track is stored but the item itself is not, so it has no id that a row could name.
        const auto pending = QSharedPointer<KcPlaylistItem>::create();
        pending->setEntity(m_fixture->track(QStringLiteral("/music/p.mp3")));
        auto stored = QSharedPointer<KcPlaylist>::create();
        stored->setItems({pending, a});
        save(stored);
        QCOMPARE(m_fixture->contents(stored->id()), ids({a}));
        QVERIFY(stored->holdsUnsaved(pending));
        {
            // The item is persisted before the playlist is updated, so it has its id when the rows
            // are written, and its row goes in front of that of a.
            kdb::KcTransaction transaction(db());
            db()->persist(pending);
            db()->update(stored);
            transaction.commit();
        }
        QCOMPARE(m_fixture->contents(stored->id()), ids({pending, a}));

        // The null entry makes the update throw before save commits, so the rows of the previous
        // save remain.
        stored->addItem(ItemPointer());
        QCOMPARE(failureOf([&] { save(stored); }), kdb::KeDbError::NullPointer);
        QCOMPARE(m_fixture->contents(stored->id()), ids({pending, a}));
    }

    void updateOfErasedPlaylistLeavesRows()
    {
        const auto a = m_fixture->item(QStringLiteral("/music/a.mp3"));
        auto stored = QSharedPointer<KcPlaylist>::create();
        stored->setItems({a});
        save(stored);
        auto ghost = QSharedPointer<KcPlaylist>::create();
        // The id is set by hand and no such playlist is stored. Being other than 0, it sends save
        // to update instead of persist, and the update fails because it finds no row.
        kdb::KcObjectTraits<KcPlaylist>::id(*ghost) = 4242;
        ghost->setItems({a});
        QCOMPARE(failureOf([&] { save(ghost); }), kdb::KeDbError::ObjectNotPersistent);
        QCOMPARE(m_fixture->contents(stored->id()), ids({a}));
    }

    // After a rolled-back save the next save still writes the right rows.
    void saveAfterRollback()
    {
        const auto a = m_fixture->item(QStringLiteral("/music/a.mp3"));
        const auto b = m_fixture->item(QStringLiteral("/music/b.mp3"));
        auto stored = QSharedPointer<KcPlaylist>::create();
        stored->setItems({a});
        save(stored);
        stored->addItem(b);
        {
            // This scope ends without a commit, so the row for b is undone although the playlist
            // has already been through an update. The next save must not take b for stored.
            kdb::KcTransaction transaction(db());
            db()->update(stored);
        }
        QCOMPARE(m_fixture->contents(stored->id()), ids({a}));
        save(stored);
        QCOMPARE(m_fixture->contents(stored->id()), ids({a, b}));
    }

    // One read pass shares an album among its tracks; a second pass, while
    // the first one's rows live, gives them the same tracks.
    void loaderSharesRelatedObjectsPerPass()
    {
        auto artist = QSharedPointer<library::audio::KcAudioArtist>::create();
        artist->setName(QStringLiteral("Band"));
        auto album = QSharedPointer<library::audio::KcAudioAlbum>::create();
        album->setTitle(QStringLiteral("Live"));
        album->setArtist(artist);
        QList<QSharedPointer<KcPlaylistItem>> items;
        {
            // The artist goes in before the album that names it, and both before the tracks that
            // refer to them.
            kdb::KcTransaction transaction(db());
            db()->persist(artist);
            db()->persist(album);
            transaction.commit();
        }
        // The fixture stores each track bare, and the update then adds album and artist. The items
        // are only built here; they are persisted together with the playlist further down.
        for (const char *file : {"/music/a.mp3", "/music/b.mp3"}) {
            auto track = m_fixture->track(QString::fromLatin1(file));
            track->setAlbum(album);
            track->setArtist(artist);
            kdb::KcTransaction transaction(db());
            db()->update(track);
            transaction.commit();
            auto item = QSharedPointer<KcPlaylistItem>::create();
            item->setEntity(track);
            items << item;
        }
        auto stored = QSharedPointer<KcPlaylist>::create();
        {
            kdb::KcTransaction transaction(db());
            db()->persist(items[0]);
            db()->persist(items[1]);
            stored->setItems({items[0], items[1]});
            db()->persist(stored);
            transaction.commit();
        }
        // An item hands out its track as a general entity, so a cast is needed to reach the album.
        // Shared pointers compare by address, so equal results mean one shared object and not just
        // equal titles.
        const auto albumOf = [](const ItemPointer &item) {
            return qSharedPointerDynamicCast<sdk::library::audio::KiAudioTrack>(item->entity())->album();
        };
        // Two playlist objects over the same rows, both with their entries unread, so each call of
        // items() below makes a read pass of its own.
        const auto firstPass = reload(stored->id());
        const auto secondPass = reload(stored->id());
        kdb::KcTransaction transaction(db(), kdb::KcTransaction::Mode::Read);
        // This list must stay alive during the second pass: the tracks are shared with rows that
        // are still held.
        const QList<ItemPointer> first = firstPass->items();
        const QList<ItemPointer> second = secondPass->items();
        transaction.commit();
        QCOMPARE(albumOf(first[0])->title(), QStringLiteral("Live"));
        QCOMPARE(albumOf(first[0]), albumOf(first[1]));
        QVERIFY(first[0]->entity() != first[1]->entity());
        QCOMPARE(second[0]->entity(), first[0]->entity());
        QCOMPARE(second[1]->entity(), first[1]->entity());
        // The tracks' artist is their album's, read once.
        const auto artistOf = [](const ItemPointer &item) {
            return qSharedPointerDynamicCast<sdk::library::audio::KiAudioTrack>(item->entity())->artist();
        };
        QCOMPARE(artistOf(first[0])->name(), QStringLiteral("Band"));
        QCOMPARE(artistOf(first[0]), albumOf(first[0])->artist());
        QCOMPARE(artistOf(first[1]), albumOf(first[0])->artist());
    }

    // A save worker appends and stores while the GUI thread edits the same
    // list: the list is never torn and every stored row names a stored item.
    void concurrentAppendAndEdit()
    {
        QList<QSharedPointer<KcPlaylistItem>> stock;
        // The tracks are stored beforehand but the items are not, so the appending thread has to
        // persist each item itself.
        for (int i = 0; i < 300; ++i) {
            auto item = QSharedPointer<KcPlaylistItem>::create();
            item->setEntity(m_fixture->track(QStringLiteral("/music/%1.mp3").arg(i)));
            stock << item;
        }
        auto stored = QSharedPointer<KcPlaylist>::create();
        save(stored);
        std::atomic<bool> appending = true;
        // Captures the locals by reference, so the thread must be joined before this function
        // returns.
        std::thread appender([&] {
            for (const auto &item : std::as_const(stock)) {
                // Each item has its own transaction and is persisted before the playlist is
                // updated, so no committed row can name an item that is not stored.
                kdb::KcTransaction transaction(db());
                db()->persist(item);
                stored->addItem(item);
                db()->update(stored);
                transaction.commit();
            }
            appending = false;
        });
        // Never persisted, so it leaves no row even when the other thread saves while it stands in
        // the list.
        const ItemPointer mover = QSharedPointer<KcPlaylistItem>::create();
        // Each pass takes out what it put in, so the list holds only the stock when the loop ends.
        // While the list is still empty, index 1 is past its end and the item is appended.
        while (appending) {
            stored->insertItems({mover}, 1);
            stored->itemIds();
            stored->removeItem(mover);
        }
        // Joined before the last save, so that no append is under way and the ids set by the other
        // thread can be read here.
        appender.join();
        save(stored);
        // All 300 items must be there in the order they were appended, whatever the edits in
        // between did.
        QCOMPARE(m_fixture->contents(stored->id()), ids(stock));
    }
};

// Runs the tests with a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(TestKcPlaylist)
#include "tst_kcplaylist.moc"
