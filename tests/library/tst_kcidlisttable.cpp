// The stored id list as the playlists use it, through a small playlist and
// item mapped onto the playlist tables; the rows are written by hand.
#include "library/audio/kcaudiotracktraits.h"
#include "library/db/kcdatabase.h"
#include "library/db/kcidlisttable.h"
#include "library/kclibraryschema.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>

using library::audio::KcAudioTrack;
using namespace kdb;

namespace
{

struct Item {
    bool enabled = true;
    int queue = 0;
    unsigned int m_id = 0;
    QSharedPointer<KcAudioTrack> track;
    unsigned int id() const { return m_id; }
};

// Holds the ids of its items, not the items, so an id may occur twice. last is the highest stored
// position, or -1 without rows.
struct Playlist {
    QString name;
    int type = 1;
    bool temporary = false;
    unsigned int m_id = 0;
    QList<quint32> items;
    int last = -1;
};

// Both statements take the playlist id as their only parameter. The order of the ids read comes
// from the ORDER BY alone, not from the order in which the rows were inserted.
const KcIdListTable contents(
    "SELECT \"KcPlaylist_items\".\"object_id\",\"KcPlaylist_items\".\"index\",\"KcPlaylist_items\".\"value\" "
    "FROM "
    "\"KcPlaylist_items\" WHERE \"KcPlaylist_items\".\"object_id\"=? ORDER BY \"KcPlaylist_items\".\"index\"",
    "DELETE FROM \"KcPlaylist_items\" WHERE \"object_id\"=?");

} // namespace

namespace kdb
{

// Maps Item to its table. The binds follow the placeholders of insertSql and updateSql, and the
// column numbers in read() follow selectSql, so a new column has to be added at the same place in
// all of them.
template <> struct KcObjectTraits<Item> {
    // Carries the track's id from read() to loadRelations(), which turns it into an object. It is
    // optional because an item can be without a track.
    struct Relations {
        std::optional<quint32> track;
    };
    static constexpr const char *table = "KcPlaylistItem";
    static const char insertSql[];
    static const char selectSql[];
    static const char updateSql[];
    static const char eraseQuerySql[];

    static quint32 &id(Item &item) { return item.m_id; }
    static QSharedPointer<Item> create() { return QSharedPointer<Item>::create(); }
    // On insert this fills all four placeholders. On update it fills the three of the SET list and
    // leaves the fourth, the id in the WHERE clause, to the caller.
    static void bind(KcStatement &statement, const Item &item, KeBindMode mode)
    {
        statement.bindBool(item.enabled);
        statement.bindInt(item.queue);
        // The id stands between queue and audioTrack in insertSql but not in updateSql. A NULL
        // bound on update as well would land in audioTrack and push the track into the WHERE
        // clause.
        if (mode == KeBindMode::Insert)
            statement.bindNull();
        statement.bindRelation(item.track);
    }
    static Relations read(const KcStatement &statement, Item &item)
    {
        item.enabled = statement.boolean(0);
        item.queue = statement.integer(1);
        item.m_id = statement.id(2);
        return {statement.relation(3)};
    }
    static void loadRelations(KcDatabase &db, Item &item, const Relations &relations)
    {
        item.track = db.loadRelation<KcAudioTrack>(relations.track);
    }
};

const char KcObjectTraits<Item>::insertSql[] =
    "INSERT INTO \"KcPlaylistItem\" (\"enabled\",\"queue\",\"id\",\"audioTrack\") VALUES (?,?,?,?)";
const char KcObjectTraits<Item>::selectSql[] =
    "SELECT \"KcPlaylistItem\".\"enabled\",\"KcPlaylistItem\".\"queue\",\"KcPlaylistItem\".\"id\","
    "\"KcPlaylistItem\".\"audioTrack\" FROM \"KcPlaylistItem\" WHERE \"KcPlaylistItem\".\"id\"=?";
const char KcObjectTraits<Item>::updateSql[] =
    "UPDATE \"KcPlaylistItem\" SET \"enabled\"=?,\"queue\"=?,\"audioTrack\"=? WHERE \"id\"=?";
// Has no condition of its own and ends in a space: the query given to eraseQuery() supplies the
// WHERE, and without one the statement would delete all items.
const char KcObjectTraits<Item>::eraseQuerySql[] = "DELETE FROM \"KcPlaylistItem\" ";

// Maps Playlist to its table and, unlike the Item traits, has container functions for rows kept in
// a second table. Here only erasing and loading touch those rows.
template <> struct KcObjectTraits<Playlist> {
    struct Relations {
    };
    static const char insertSql[];
    static const char selectSql[];
    static const char updateSql[];
    static const char querySql[];
    static const char deleteSql[];

    static quint32 &id(Playlist &playlist) { return playlist.m_id; }
    static QSharedPointer<Playlist> create() { return QSharedPointer<Playlist>::create(); }
    static void bind(KcStatement &statement, const Playlist &playlist, KeBindMode mode)
    {
        statement.bindText(playlist.name);
        statement.bindInt(playlist.type);
        statement.bindBool(playlist.temporary);
        // The id is the last column of insertSql, so on update the three binds above fill the SET
        // list and the next placeholder is the id of the WHERE clause.
        if (mode == KeBindMode::Insert)
            statement.bindNull();
    }
    static Relations read(const KcStatement &statement, Playlist &playlist)
    {
        playlist.name = statement.text(0);
        playlist.type = statement.integer(1);
        playlist.temporary = statement.boolean(2);
        playlist.m_id = statement.id(3);
        return {};
    }
    static void loadRelations(KcDatabase &, Playlist &, const Relations &) {}
    // Neither saving nor updating a playlist writes its items, so a change to items stays in
    // memory. The tests put contents rows in place with addRow().
    static void persistContainers(KcConnection &, const Playlist &) {}
    static void updateContainers(KcConnection &, const Playlist &) {}
    static void eraseContainers(KcConnection &connection, quint32 id) { contents.erase(connection, id); }
    // Needs the id that read() has set, so it can run only after the playlist's own row was read.
    static void loadContainers(KcDatabase &, KcConnection &connection, Playlist &playlist)
    {
        playlist.items = contents.readIds(connection, playlist.m_id, &playlist.last);
    }
};

const char KcObjectTraits<Playlist>::insertSql[] =
    "INSERT INTO \"KcPlaylist\" (\"name\",\"type\",\"temporary\",\"id\") VALUES (?,?,?,?)";
const char KcObjectTraits<Playlist>::selectSql[] =
    "SELECT "
    "\"KcPlaylist\".\"name\",\"KcPlaylist\".\"type\",\"KcPlaylist\".\"temporary\",\"KcPlaylist\".\"id\" FROM "
    "\"KcPlaylist\" WHERE \"KcPlaylist\".\"id\"=?";
const char KcObjectTraits<Playlist>::updateSql[] =
    "UPDATE \"KcPlaylist\" SET \"name\"=?,\"type\"=?,\"temporary\"=? WHERE \"id\"=?";
const char KcObjectTraits<Playlist>::querySql[] =
    "SELECT "
    "\"KcPlaylist\".\"name\",\"KcPlaylist\".\"type\",\"KcPlaylist\".\"temporary\",\"KcPlaylist\".\"id\" FROM "
    "\"KcPlaylist\" ";
const char KcObjectTraits<Playlist>::deleteSql[] = "DELETE FROM \"KcPlaylist\" WHERE \"id\"=?";

} // namespace kdb

namespace
{

// Returns the error code of the KexDbException that the operation throws. Other exception types
// pass through, and an operation that succeeds ends the whole test program through qFatal(), not
// just the current test.
KeDbError failureOf(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const KexDbException &e) {
        return e.error();
    }
    qFatal("the operation did not fail");
}

} // namespace

// Each test function works on a database file of its own with three saved items. Contents rows are
// written with plain SQL, so that reading and erasing through KcIdListTable and the constraints of
// the schema are checked without any code that writes lists.
class TestKcIdListTable : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QSharedPointer<KcDatabase> m_db;
    QList<QSharedPointer<Item>> m_items; // A, B, C, saved
    // Counts up with every init(), so no test sees the rows of an earlier one: the first opens
    // db1.data, the next db2.data.
    int m_files = 0;

    // Returns the contents rows of all playlists as text, sorted so that they can be compared. It
    // opens a transaction of its own, so the tests call it after committing theirs.
    QList<QStringList> contentRows()
    {
        KcTransaction transaction(m_db, KcTransaction::Mode::Read);
        const auto select = transaction.connection().prepare(
            "SELECT object_id,\"index\",value FROM \"KcPlaylist_items\" ORDER BY object_id,\"index\"");
        QList<QStringList> rows;
        while (select->step())
            rows << QStringList{select->text(0), select->text(1), select->text(2)};
        transaction.commit();
        return rows;
    }
    // A contents row of playlist, in the current transaction.
    void addRow(const QSharedPointer<Playlist> &playlist, int index, const QSharedPointer<Item> &item)
    {
        // The INSERT names no columns, so the values must keep the table's order: playlist,
        // position, item. constData() stays valid because the temporary lives until execute() has
        // returned.
        m_db->execute(QByteArray("INSERT INTO \"KcPlaylist_items\" VALUES (" +
                                 QByteArray::number(playlist->m_id) + "," + QByteArray::number(index) + "," +
                                 QByteArray::number(item->m_id) + ")")
                          .constData());
    }

private Q_SLOTS:
    void init()
    {
        m_db = KcDatabase::open(m_dir.filePath(QStringLiteral("db%1.data").arg(++m_files)));
        library::KcLibrarySchema::prepare(m_db);
        KcTransaction transaction(m_db);
        m_items.clear();
        for (int i = 0; i < 3; ++i) {
            auto item = QSharedPointer<Item>::create();
            item->track = QSharedPointer<KcAudioTrack>::create();
            item->track->setFile(QStringLiteral("/music/%1.ape").arg(i));
            // The queue value tells the items apart after a reload: A has 0, B has 1 and C has 2.
            item->queue = i;
            m_db->persist(item->track);
            m_db->persist(item);
            m_items << item;
        }
        transaction.commit();
    }
    void cleanup()
    {
        m_items.clear();
        m_db.reset();
    }

    // Stored positions 5, 2, 9 and a repeated item: read in position order,
    // with the highest position; a playlist without rows reads empty.
    void readsIdsInIndexOrder()
    {
        auto playlist = QSharedPointer<Playlist>::create();
        auto empty = QSharedPointer<Playlist>::create();
        playlist->name = QStringLiteral("Default");
        {
            KcTransaction transaction(m_db);
            m_db->persist(playlist);
            m_db->persist(empty);
            // Inserted neither in ascending nor in descending position, so a read in insertion
            // order would give A, B, B and fail the comparison below.
            addRow(playlist, 5, m_items[0]);
            addRow(playlist, 2, m_items[1]);
            addRow(playlist, 9, m_items[1]);
            transaction.commit();
        }
        KcTransaction transaction(m_db, KcTransaction::Mode::Read);
        const auto loaded = m_db->load<Playlist>(playlist->m_id);
        QCOMPARE(loaded->name, QStringLiteral("Default"));
        // Position 2 holds B, 5 holds A and 9 holds B again, which gives B, A, B. The gaps leave
        // no trace in the list; only last keeps the 9, where the list's size would suggest 2.
        QCOMPARE(loaded->items, (QList<quint32>{m_items[1]->m_id, m_items[0]->m_id, m_items[1]->m_id}));
        QCOMPARE(loaded->last, 9);
        const auto none = m_db->load<Playlist>(empty->m_id);
        QCOMPARE(none->items, QList<quint32>());
        QCOMPARE(none->last, -1);
        transaction.commit();
    }

    void eraseAndEraseQuery()
    {
        auto playlist = QSharedPointer<Playlist>::create();
        KcTransaction transaction(m_db);
        m_db->persist(playlist);
        addRow(playlist, 0, m_items[0]);
        addRow(playlist, 1, m_items[1]);
        // Removes the playlist's two contents rows along with its own row, which the empty
        // contentRows() below confirms.
        m_db->erase<Playlist>(playlist->m_id);
        // Erasing or updating a playlist whose row is gone is an error, not a silent no-op. The
        // transaction survives both failures: the later deletes still work and are committed.
        QCOMPARE(failureOf([&] { m_db->erase<Playlist>(playlist->m_id); }), KeDbError::ObjectNotPersistent);
        QCOMPARE(failureOf([&] { m_db->update(playlist); }), KeDbError::ObjectNotPersistent);
        // An empty id list must match no item, rather than drop the condition and delete all
        // three.
        QCOMPARE(m_db->eraseQuery<Item>(KcQuery::idIn("KcPlaylistItem", {})), 0);
        // Id 999 belongs to no item and is passed over without an error, so the result counts
        // deleted rows, 2, and not the three ids given. B is left for the check below.
        QCOMPARE(m_db->eraseQuery<Item>(
                     KcQuery::idIn("KcPlaylistItem", {m_items[0]->m_id, 999, m_items[2]->m_id})),
                 2);
        transaction.commit();
        QCOMPARE(contentRows(), QList<QStringList>());
        KcTransaction check(m_db, KcTransaction::Mode::Read);
        QCOMPARE(m_db->load<Item>(m_items[1]->m_id)->queue, 1);
        QCOMPARE(failureOf([&] { m_db->load<Item>(m_items[0]->m_id); }), KeDbError::ObjectNotPersistent);
        check.commit();
    }

    void schemaConstraints()
    {
        auto playlist = QSharedPointer<Playlist>::create();
        {
            KcTransaction transaction(m_db);
            m_db->persist(playlist);
            addRow(playlist, 0, m_items[0]);
            transaction.commit();
        }
        QCOMPARE(contentRows().size(), 1);
        {
            KcTransaction transaction(m_db);
            // Plain SQL goes past eraseContainers(), so only the schema itself can remove the
            // contents row here.
            m_db->execute("DELETE FROM \"KcPlaylist\""); // the contents go with it
            transaction.commit();
        }
        QCOMPARE(contentRows(), QList<QStringList>());

        // A dangling track is accepted by the INSERT and refused at commit.
        QCOMPARE(failureOf([&] {
                     // Created inside the lambda, so the exception from commit() destroys this
                     // transaction before the next one below is opened.
                     KcTransaction transaction(m_db);
                     m_db->execute("INSERT INTO \"KcPlaylistItem\" VALUES (1,0,NULL,4242)");
                     transaction.commit();
                 }),
                 KeDbError::Database);
        // A contents row naming a missing playlist fails at once.
        KcTransaction transaction(m_db);
        // The row names playlist 4242. Unlike the dangling track, it is refused by the statement
        // itself, so no commit is needed to see the error.
        QCOMPARE(failureOf([&] { m_db->execute("INSERT INTO \"KcPlaylist_items\" VALUES (4242,0,1)"); }),
                 KeDbError::Database);
    }
};

QTEST_GUILESS_MAIN(TestKcIdListTable)
#include "tst_kcidlisttable.moc"
