/*
 * Checks the database layer and the library schema against real SQLite files in a temporary
 * folder. Before a test runs, init opens a new numbered file and prepares the schema in it; the
 * tests then save objects inside a write transaction, commit, and look at the result twice, as raw
 * texts through select and single and as loaded objects. Expected errors go through failureOf,
 * which turns a thrown exception into a comparable value. A thread has at most one current
 * transaction, so the helpers join an open one instead of starting their own.
 */
#include "library/audio/kcaudioalbumtraits.h"
#include "library/audio/kcaudioartisttraits.h"
#include "library/audio/kcaudiobitmaptraits.h"
#include "library/audio/kcaudiocomposertraits.h"
#include "library/audio/kcaudiogenretraits.h"
#include "library/audio/kcaudiotracktraits.h"
#include "library/db/kcdatabase.h"
#include "library/kclibraryschema.h"
#include "library/kctaglimits.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/fixtures/rarenumbers.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <functional>
#include <optional>

using namespace library::audio;
using kdb::KcDatabase;
using kdb::KcObjectTraits;
using kdb::KcQuery;
using kdb::KcTransaction;
using kdb::KeDbError;
using kdb::KexDbException;

namespace
{

// An extended result code: the basic constraint code 19 in the low byte and 3 in the next one, 3 *
// 256 + 19 = 787. Comparing with it tells a broken reference from other constraint failures.
const int foreignKeyConstraint = 787; // SQLITE_CONSTRAINT_FOREIGNKEY

// The rows of a statement as texts ("NULL" for NULL), in the current
// transaction or in a read transaction of its own.
QList<QStringList> select(const QSharedPointer<KcDatabase> &db, const QByteArray &sql, int columns = 1)
{
    // Stays empty when the caller already has a transaction, because starting a second one on the
    // same thread throws TransactionActive.
    std::optional<KcTransaction> own;
    if (!KcTransaction::current())
        own.emplace(db, KcTransaction::Mode::Read);
    // The statement runs on the connection of the current transaction, so a test inside a write
    // transaction sees its own uncommitted rows. The db argument matters only when no transaction
    // is open.
    const auto statement = KcTransaction::current()->connection().prepare(sql);
    QList<QStringList> rows;
    while (statement->step()) {
        QStringList row;
        // The count comes from the caller and isn't checked against the statement: with the
        // default of 1, further columns of the SQL are silently left out.
        for (int column = 0; column < columns; ++column)
            row << (statement->isNull(column) ? QStringLiteral("NULL") : statement->text(column));
        rows << row;
    }
    // Ends only the transaction made here; one that belongs to the caller stays open for its
    // further work.
    if (own)
        own->commit();
    return rows;
}

// First column of the first row. No rows give a null string, while a stored NULL gives the text
// "NULL", so the two can be told apart.
QString single(const QSharedPointer<KcDatabase> &db, const QByteArray &sql)
{
    const auto rows = select(db, sql);
    return rows.isEmpty() ? QString() : rows.first().first();
}

// Makes an object in memory only; it has no row and no id until a test passes it to persist.
template <class T> QSharedPointer<T> named(const QString &name)
{
    auto object = QSharedPointer<T>::create();
    object->setName(name);
    return object;
}

// The error an operation throws; fails the test when it throws none.
KeDbError failureOf(const std::function<void()> &operation, int *sqliteCode = nullptr)
{
    // Catches the database exception alone; one of another type passes through to the test
    // framework.
    try {
        operation();
    } catch (const KexDbException &e) {
        // The SQLite code is handed out only to callers that asked for it, as the batch test does
        // to tell which constraint failed.
        if (sqliteCode)
            *sqliteCode = e.sqliteCode();
        return e.error();
    }
    // Ends the whole test program, since a helper that returns a value can't leave the calling
    // test the way QFAIL does. It doesn't return, so no value is needed after it.
    qFatal("the operation did not fail");
}

// One row of sqlite_master, with the fields in the order in which the schema test selects them.
struct ExpectedRow {
    const char *type;
    const char *name;
    const char *sql;
};

// The order is that of creation, and the texts are compared character by character, with line
// breaks and indents. SQLite adds sqlite_sequence itself when the first AUTOINCREMENT table is
// made, hence its place right after KcPlaylist. There are 12 entries, 10 tables and 2 indexes; the
// indexes whose names start with kc_ aren't listed and are counted separately by the tests.
const ExpectedRow expectedSchema[] = {
    {"table", "KcPlaylist",
     "CREATE TABLE \"KcPlaylist\" (\n"
     "  \"name\" TEXT,\n"
     "  \"type\" INTEGER NOT NULL,\n"
     "  \"temporary\" INTEGER NOT NULL,\n"
     "  \"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT)"},
    {"table", "sqlite_sequence", "CREATE TABLE sqlite_sequence(name,seq)"},
    {"table", "KcPlaylist_items",
     "CREATE TABLE \"KcPlaylist_items\" (\n"
     "  \"object_id\" INTEGER NOT NULL,\n"
     "  \"index\" INTEGER NOT NULL,\n"
     "  \"value\" INTEGER NOT NULL,\n"
     "  CONSTRAINT \"object_id_fk\"\n"
     "    FOREIGN KEY (\"object_id\")\n"
     "    REFERENCES \"KcPlaylist\" (\"id\")\n"
     "    ON DELETE CASCADE,\n"
     "  CONSTRAINT \"value_fk\"\n"
     "    FOREIGN KEY (\"value\")\n"
     "    REFERENCES \"KcPlaylistItem\" (\"id\")\n"
     "    DEFERRABLE INITIALLY DEFERRED)"},
    {"index", "KcPlaylist_items_object_id_i",
     "CREATE INDEX \"KcPlaylist_items_object_id_i\"\n"
     "  ON \"KcPlaylist_items\" (\"object_id\")"},
    {"index", "KcPlaylist_items_index_i",
     "CREATE INDEX \"KcPlaylist_items_index_i\"\n"
     "  ON \"KcPlaylist_items\" (\"index\")"},
    {"table", "KcPlaylistItem",
     "CREATE TABLE \"KcPlaylistItem\" (\n"
     "  \"enabled\" INTEGER NOT NULL,\n"
     "  \"queue\" INTEGER NOT NULL,\n"
     "  \"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,\n"
     "  \"audioTrack\" INTEGER,\n"
     "  CONSTRAINT \"audioTrack_fk\"\n"
     "    FOREIGN KEY (\"audioTrack\")\n"
     "    REFERENCES \"KcAudioTrack\" (\"id\")\n"
     "    DEFERRABLE INITIALLY DEFERRED)"},
    {"table", "KcAudioAlbum",
     "CREATE TABLE \"KcAudioAlbum\" (\n"
     "  \"hash\" TEXT,\n"
     "  \"title\" TEXT,\n"
     "  \"artist\" INTEGER,\n"
     "  \"cover\" INTEGER,\n"
     "  \"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,\n"
     "  CONSTRAINT \"artist_fk\"\n"
     "    FOREIGN KEY (\"artist\")\n"
     "    REFERENCES \"KcAudioArtist\" (\"id\")\n"
     "    DEFERRABLE INITIALLY DEFERRED,\n"
     "  CONSTRAINT \"cover_fk\"\n"
     "    FOREIGN KEY (\"cover\")\n"
     "    REFERENCES \"KcAudioBitmap\" (\"id\")\n"
     "    DEFERRABLE INITIALLY DEFERRED)"},
    {"table", "KcAudioArtist",
     "CREATE TABLE \"KcAudioArtist\" (\n"
     "  \"name\" TEXT,\n"
     "  \"photo\" INTEGER,\n"
     "  \"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,\n"
     "  CONSTRAINT \"photo_fk\"\n"
     "    FOREIGN KEY (\"photo\")\n"
     "    REFERENCES \"KcAudioBitmap\" (\"id\")\n"
     "    DEFERRABLE INITIALLY DEFERRED)"},
    {"table", "KcAudioBitmap",
     "CREATE TABLE \"KcAudioBitmap\" (\n"
     "  \"hash\" TEXT,\n"
     "  \"smallHash\" TEXT,\n"
     "  \"type\" INTEGER NOT NULL,\n"
     "  \"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT)"},
    {"table", "KcAudioComposer",
     "CREATE TABLE \"KcAudioComposer\" (\n"
     "  \"name\" TEXT,\n"
     "  \"photo\" INTEGER,\n"
     "  \"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,\n"
     "  CONSTRAINT \"photo_fk\"\n"
     "    FOREIGN KEY (\"photo\")\n"
     "    REFERENCES \"KcAudioBitmap\" (\"id\")\n"
     "    DEFERRABLE INITIALLY DEFERRED)"},
    {"table", "KcAudioGenre",
     "CREATE TABLE \"KcAudioGenre\" (\n"
     "  \"name\" TEXT,\n"
     "  \"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT)"},
    {"table", "KcAudioTrack",
     "CREATE TABLE \"KcAudioTrack\" (\n"
     "  \"hash\" TEXT,\n"
     "  \"type\" INTEGER NOT NULL,\n"
     "  \"title\" TEXT,\n"
     "  \"originalTitle\" TEXT,\n"
     "  \"file\" TEXT,\n"
     "  \"exists\" INTEGER NOT NULL,\n"
     "  \"year\" INTEGER NOT NULL,\n"
     "  \"length\" INTEGER NOT NULL,\n"
     "  \"start\" INTEGER NOT NULL,\n"
     "  \"rating\" INTEGER NOT NULL,\n"
     "  \"fileSize\" INTEGER NOT NULL,\n"
     "  \"fileExtension\" TEXT,\n"
     "  \"playsCount\" INTEGER NOT NULL,\n"
     "  \"lastPlays\" TEXT,\n"
     "  \"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,\n"
     "  \"station\" TEXT,\n"
     "  \"album\" INTEGER,\n"
     "  \"artist\" INTEGER,\n"
     "  \"composer\" INTEGER,\n"
     "  \"genre\" INTEGER,\n"
     "  \"comment\" TEXT,\n"
     "  \"trackNumber\" INTEGER NOT NULL,\n"
     "  \"bitRate\" INTEGER NOT NULL,\n"
     "  \"sampleRate\" INTEGER NOT NULL,\n"
     "  \"channels\" INTEGER NOT NULL,\n"
     "  \"diskNumber\" INTEGER NOT NULL,\n"
     "  \"lyrics\" TEXT,\n"
     "  CONSTRAINT \"album_fk\"\n"
     "    FOREIGN KEY (\"album\")\n"
     "    REFERENCES \"KcAudioAlbum\" (\"id\")\n"
     "    DEFERRABLE INITIALLY DEFERRED,\n"
     "  CONSTRAINT \"artist_fk\"\n"
     "    FOREIGN KEY (\"artist\")\n"
     "    REFERENCES \"KcAudioArtist\" (\"id\")\n"
     "    DEFERRABLE INITIALLY DEFERRED,\n"
     "  CONSTRAINT \"composer_fk\"\n"
     "    FOREIGN KEY (\"composer\")\n"
     "    REFERENCES \"KcAudioComposer\" (\"id\")\n"
     "    DEFERRABLE INITIALLY DEFERRED,\n"
     "  CONSTRAINT \"genre_fk\"\n"
     "    FOREIGN KEY (\"genre\")\n"
     "    REFERENCES \"KcAudioGenre\" (\"id\")\n"
     "    DEFERRABLE INITIALLY DEFERRED)"},
};

} // namespace

// Qt Test calls the private slots one by one, and a slot with a partner ending in _data once for
// each of its rows. The tests share no rows, since init gives them a new file; only the folder and
// the file counter live through the whole run.
class TestKcDatabase : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The database of the running test, set by init and let go by cleanup.
    QSharedPointer<KcDatabase> m_db;
    // Raised before use, so the files are database1.data, database2.data and so on. A test may
    // call newDatabase again and gets a second, separate file.
    int m_files = 0;

    // Opening alone yields a file without tables, so prepare has to follow before an object can be
    // saved.
    QSharedPointer<KcDatabase> newDatabase()
    {
        auto db = KcDatabase::open(m_dir.filePath(QStringLiteral("database%1.data").arg(++m_files)));
        library::KcLibrarySchema::prepare(db);
        return db;
    }

private Q_SLOTS:
    // Runs before each data row too, so rows saved for one data row can't be found by the next.
    void init() { m_db = newDatabase(); }
    // Drops the handle but not the file; the files go when the temporary folder is destroyed.
    void cleanup() { m_db.reset(); }

    // While an unmapped scope lives, every connection lent out (the pooled
    // one too) reads without a map of the file; afterwards with one again.
    void unmappedReading()
    {
        // Borrows a connection anew on each call, so it reports the setting of a connection lent
        // at that moment. The -1 for a missing row fails both kinds of check below, the "> 0" and
        // the "equals 0".
        const auto mapSize = [this] {
            KcTransaction transaction(m_db, KcTransaction::Mode::Read);
            const auto statement = transaction.connection().prepare("PRAGMA mmap_size");
            const qint64 size = statement->step() ? statement->integer(0) : -1;
            transaction.commit();
            return size;
        };
        // Comes before the scope so that a connection has already been used with a map when the
        // scope begins; otherwise only new connections would be tried.
        QVERIFY(mapSize() > 0);
        {
            // The object works by its lifetime: the inner block ends it, and the last check then
            // expects the map to be back.
            const KcDatabase::Unmapped unmapped(m_db);
            QCOMPARE(mapSize(), 0);
        }
        QVERIFY(mapSize() > 0);
    }

    void newFileGetsTheExactSchema()
    {
        // Rowid order is the order of creation here, which lets the rows be compared with the
        // expected array by position.
        const auto rows = select(m_db, "SELECT type,name,sql FROM sqlite_master ORDER BY rowid", 3);
        const int exact = int(std::size(expectedSchema));
        // 12 listed entries plus 8 further indexes make 20 rows. The size is checked first because
        // a failed QCOMPARE leaves the test, which keeps the indexing below within the list.
        QCOMPARE(rows.size(), exact + 8);
        for (int i = 0; i < exact; ++i) {
            QCOMPARE(rows[i][0], QString::fromLatin1(expectedSchema[i].type));
            QCOMPARE(rows[i][1], QString::fromLatin1(expectedSchema[i].name));
            QCOMPARE(rows[i][2], QString::fromLatin1(expectedSchema[i].sql));
        }
        // Only the kind and the prefix of the further indexes are checked, so their order and SQL
        // may change without touching this test; adding or removing one changes the 8.
        for (int i = exact; i < rows.size(); ++i) {
            QCOMPARE(rows[i][0], QStringLiteral("index"));
            QVERIFY(rows[i][1].startsWith(QStringLiteral("kc_")));
        }
        QCOMPARE(single(m_db, "PRAGMA integrity_check"), QStringLiteral("ok"));
        QVERIFY(m_db->isWal());
        // SQLite keeps this switch per connection and not in the file, so it tells whether the
        // connections are set up to enforce the references declared in the schema.
        QCOMPARE(single(m_db, "PRAGMA foreign_keys"), QStringLiteral("1"));
    }

    // A file left without tables (a crash during the first start) gets its
    // schema; a file with tables keeps its rows and gains missing indexes of our own.
    void tableLessFileIsRepairedAndStoredFilesKept()
    {
        const QString path = m_dir.filePath(QStringLiteral("empty.data"));
        // Opens and at once lets go, which leaves a file on disk that prepare has not yet worked
        // on.
        KcDatabase::open(path).reset();
        QVERIFY(QFile::exists(path));
        auto db = KcDatabase::open(path);
        // Makes sure the starting state is the intended one; if opening created tables itself, the
        // repair below would prove nothing.
        QCOMPARE(single(db, "SELECT count(*) FROM sqlite_master WHERE type='table'"), QStringLiteral("0"));
        library::KcLibrarySchema::prepare(db);
        // The nine tables of the library and SQLite's own sqlite_sequence.
        QCOMPARE(single(db, "SELECT count(*) FROM sqlite_master WHERE type='table'"), QStringLiteral("10"));

        {
            KcTransaction transaction(db);
            db->persist(named<KcAudioGenre>(QStringLiteral("Rock")));
            // One index of each kind is dropped, a lookup index and one for a foreign key, so that
            // both have to be restored by the next prepare.
            db->execute("DROP INDEX \"kc_lookup_genre_name\"");
            db->execute("DROP INDEX \"kc_fk_playlist_items_value\"");
            transaction.commit();
        }
        // The handle is let go first so that the file is opened afresh, as it would be at the next
        // start of the program.
        db.reset();
        db = KcDatabase::open(path);
        library::KcLibrarySchema::prepare(db);
        QCOMPARE(single(db, "SELECT name FROM \"KcAudioGenre\""), QStringLiteral("Rock"));
        QCOMPARE(single(db, "SELECT count(*) FROM sqlite_master WHERE name IN "
                            "('kc_lookup_genre_name','kc_fk_playlist_items_value')"),
                 QStringLiteral("2"));
        // The full count of 20 shows that preparing a second time neither lost an entry nor added
        // a spare one.
        QCOMPARE(single(db, "SELECT count(*) FROM sqlite_master"),
                 QString::number(std::size(expectedSchema) + 8));
    }

    // The track creator's lookups, and the search for the contents rows of a
    // deleted playlist item that the foreign key makes.
    void lookupsUseTheIndexes_data()
    {
        // The second column is the name of the index that the plan has to mention. Renaming an
        // index in the schema needs the same change here.
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<QString>("index");
        QTest::newRow("track by hash") << QByteArray("SELECT \"KcAudioTrack\".\"id\" FROM \"KcAudioTrack\" "
                                                     "WHERE \"KcAudioTrack\".\"hash\"='x'")
                                       << "kc_lookup_track_hash";
        // Deleting a row that others refer to makes SQLite search the referring table by the key;
        // without an index on "value" that search would read the whole contents table.
        QTest::newRow("contents by item")
            << QByteArray("SELECT rowid FROM \"KcPlaylist_items\" WHERE \"value\"=7")
            << "kc_fk_playlist_items_value";
    }

    void lookupsUseTheIndexes()
    {
        QFETCH(QByteArray, query);
        QFETCH(QString, index);
        // SQLite answers with four columns: two ids, an unused one and the readable description,
        // which is why column 3 is searched for the index name.
        const auto plan = select(m_db, "EXPLAIN QUERY PLAN " + query, 4);
        QVERIFY(!plan.isEmpty());
        // The plan itself is the failure message, so a fallback to a table scan can be read from
        // the test log.
        QVERIFY2(plan.first()[3].contains(index), qPrintable(plan.first()[3]));
    }

    void openFailures_data()
    {
        // Empty content means that no file is written beforehand, so the first row leaves the
        // folder missing as well.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("missing folder") << "missing/database.data" << QByteArray();
        // Needs real bytes: SQLite takes a file of length zero for a new, empty database and
        // wouldn't refuse it.
        QTest::newRow("not a database") << "garbage.data" << QByteArray(4096, 'g');
    }
    void openFailures()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const QString path = m_dir.filePath(name);
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // Opening and preparing stand in the same try because SQLite may read the header of a file
        // only when the first statement needs it, so bad content can show up in either step.
        try {
            library::KcLibrarySchema::prepare(KcDatabase::open(path));
            QFAIL("opened");
        } catch (const KexDbException &e) {
            QCOMPARE(e.error(), KeDbError::Database);
            QVERIFY(e.sqliteCode() != 0);
            // The path must come first in the message, so that whoever reads it learns which file
            // is meant.
            QVERIFY2(QByteArray(e.what()).startsWith(path.toUtf8() + ": "), e.what());
        }
        // A refused file has to stay as it was, byte for byte: it may be something else that
        // belongs to the user.
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), content);
        }
    }

    void valuesRoundTrip()
    {
        // The longest lyrics a track keeps, in two-byte UTF-8 characters.
        const QString lyrics = QString(library::KcTagLimits::LongText, QChar(u'ж'));
        // Single-digit parts on purpose: the stored text must pad them, 9:05:07 and 7 ms becoming
        // 09:05:07.007. Without the padding the milliseconds would read as .7, which is 700.
        const QDateTime played(QDate(2012, 4, 28), QTime(9, 5, 7, 7));
        // Holds the edge values, an empty but not null title and negative numbers; its unset texts
        // have to come back as null.
        auto empty = QSharedPointer<KcAudioTrack>::create();
        empty->setTitle(QStringLiteral("x"));
        empty->setTitle(QStringLiteral("")); // a null title equals "" and would stay null
        empty->setRating(-1);
        empty->setYear(-1);
        auto full = QSharedPointer<KcAudioTrack>::create();
        full->setFile(QStringLiteral("/музыка/песня.ape"));
        full->setTitle(QStringLiteral("Песня"));
        full->setLyrics(lyrics);
        full->setLastPlays(played);
        full->setExists(true);
        full->setType(2);
        // The largest signed 32-bit number, to show that it passes through the database unchanged.
        full->setFileSize(2147483647);
        {
            KcTransaction transaction(m_db);
            m_db->persist(empty);
            m_db->persist(full);
            transaction.commit();
        }
        // The edge-case track was saved first and so has the lower id. Its title must be "" of
        // type text while the original title, never set, is NULL; that difference is lost if texts
        // are stored without regard to null.
        QCOMPARE(
            select(m_db,
                   "SELECT title,typeof(title),originalTitle,lastPlays,rating,year FROM \"KcAudioTrack\" "
                   "ORDER BY id",
                   6),
            (QList<QStringList>{{"", "text", "NULL", "NULL", "-1", "-1"},
                                {"Песня", "text", "NULL", "2012-04-28T09:05:07.007", "0", "0"}}));

        // Loading needs a current transaction on the same database, even for reading.
        KcTransaction transaction(m_db, KcTransaction::Mode::Read);
        const auto loadedEmpty = m_db->load<KcAudioTrack>(empty->id());
        // A null QString equals an empty one, so QCOMPARE could not tell them apart; isNull has to
        // be asked directly.
        QVERIFY(!loadedEmpty->title().isNull());
        QVERIFY(loadedEmpty->title().isEmpty());
        QVERIFY(loadedEmpty->originalTitle().isNull());
        QVERIFY(loadedEmpty->lastPlays().isNull());
        QCOMPARE(loadedEmpty->rating(), -1);
        QCOMPARE(loadedEmpty->year(), -1);
        const auto loadedFull = m_db->load<KcAudioTrack>(full->id());
        QCOMPARE(loadedFull->title(), full->title());
        QCOMPARE(loadedFull->file(), full->file());
        QCOMPARE(loadedFull->lyrics(), lyrics);
        // Loaded texts keep no spare room (decoding sizes them by their bytes).
        QCOMPARE(loadedFull->title().capacity(), loadedFull->title().size());
        QCOMPARE(loadedFull->lyrics().capacity(), lyrics.size());
        QCOMPARE(loadedFull->lastPlays(), played);
        QCOMPARE(loadedFull->hash(), full->hash());
        QCOMPARE(loadedFull->exists(), true);
        QCOMPARE(loadedFull->type(), 2);
        QCOMPARE(loadedFull->fileSize(), 2147483647);
        QVERIFY(loadedFull->comment().isNull());
        transaction.commit();
    }

    // Type, start, rating and plays count are stored and read back, alone
    // or beside other rare values, and so is a stored initial value; each
    // in its own column, the others left at theirs.
    void rareNumbersRoundTrip_data()
    {
        // An index into rareNumbers: 0 is the type, 1 the start, 2 the rating and 3 the plays
        // count, as the column checks in the test show. Reordering that array shifts the meaning
        // of these rows.
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("comment");
        QTest::newRow("stream") << 0 << 3 << false;
        // The type starts at 1, so 0 is a changed value here, while the rows "file" and "no plays
        // beside a comment" store exactly the initial one.
        QTest::newRow("type zero beside a comment") << 0 << 0 << true;
        QTest::newRow("file") << 0 << 1 << false;
        QTest::newRow("start") << 1 << 5000 << false;
        QTest::newRow("start beside a comment") << 1 << 5000 << true;
        QTest::newRow("negative rating") << 2 << -1 << false;
        QTest::newRow("plays count beside a comment") << 3 << 12 << true;
        QTest::newRow("no plays beside a comment") << 3 << 0 << true;
    }
    void rareNumbersRoundTrip()
    {
        QFETCH(int, number);
        QFETCH(int, value);
        QFETCH(bool, comment);
        // A reference and not a copy, because the loop below recognises the chosen entry by its
        // address. Its set and get are member function pointers, called on the track with the .*
        // operator.
        const RareNumber &rare = rareNumbers[number];
        auto track = QSharedPointer<KcAudioTrack>::create();
        track->setFile(QStringLiteral("/music/a.ape"));
        if (comment)
            track->setComment(QStringLiteral("live"));
        (*track.*rare.set)(value);
        {
            KcTransaction transaction(m_db);
            m_db->persist(track);
            transaction.commit();
        }
        // Traced for "start beside a comment": number 1 and value 5000 give type "1", start
        // "5000", rating "0", plays count "0" and comment "live". A value written to a
        // neighbouring column would show at once.
        QCOMPARE(select(m_db, "SELECT type,start,rating,playsCount,comment FROM \"KcAudioTrack\"", 5),
                 (QList<QStringList>{{number == 0 ? QString::number(value) : QStringLiteral("1"),
                                      number == 1 ? QString::number(value) : QStringLiteral("0"),
                                      number == 2 ? QString::number(value) : QStringLiteral("0"),
                                      number == 3 ? QString::number(value) : QStringLiteral("0"),
                                      comment ? QStringLiteral("live") : QStringLiteral("NULL")}}));

        KcTransaction transaction(m_db, KcTransaction::Mode::Read);
        const auto loaded = m_db->load<KcAudioTrack>(track->id());
        // Reads back each number, not just the chosen one: the chosen entry must give the value,
        // the others their initial one.
        for (const RareNumber &each : rareNumbers)
            QCOMPARE((*loaded.*each.get)(), &each == &rare ? value : each.initial);
        QCOMPARE(loaded->comment(), track->comment());
        // The start is part of the hash, so the rows with 5000 also check that the hash was made
        // with the start that was set.
        QCOMPARE(loaded->hash(), library::KcLibraryEntity::makeHash(track->file(), track->start()));
        transaction.commit();
    }

    // Ids are unsigned 32-bit numbers. 3000000001 lies above 2147483647, the signed limit, and
    // would turn into -1294967295 if it passed through a signed int on the way.
    void largeIdsStayPositive()
    {
        {
            KcTransaction transaction(m_db);
            // This save comes first because SQLite adds the table's row to sqlite_sequence with
            // the first insert; without that row the UPDATE below would change nothing.
            m_db->persist(named<KcAudioGenre>(QStringLiteral("first")));
            m_db->execute("UPDATE sqlite_sequence SET seq=3000000000 WHERE name='KcAudioGenre'");
            transaction.commit();
        }
        auto genre = named<KcAudioGenre>(QStringLiteral("second"));
        KcTransaction transaction(m_db);
        // The next id is the stored sequence value plus one, 3000000000 + 1.
        QCOMPARE(m_db->persist(genre), 3000000001u);
        QCOMPARE(single(m_db, "SELECT max(id) FROM \"KcAudioGenre\""), QStringLiteral("3000000001"));
        QCOMPARE(m_db->load<KcAudioGenre>(3000000001u)->name(), QStringLiteral("second"));
        transaction.commit();
    }

    void relationsLoadAsSeparateObjects()
    {
        // The same picture serves as the artist's photo and as the album's cover, so one row is
        // reached by two paths.
        auto photo = QSharedPointer<KcAudioBitmap>::create();
        auto artist = named<KcAudioArtist>(QStringLiteral("Band"));
        artist->setPhoto(photo);
        auto album = QSharedPointer<KcAudioAlbum>::create();
        album->setArtist(artist);
        album->setTitle(QStringLiteral("Live"));
        album->setCover(photo);
        auto track = QSharedPointer<KcAudioTrack>::create();
        track->setAlbum(album);
        track->setArtist(artist);
        track->setComposer(named<KcAudioComposer>(QStringLiteral("Writer")));
        track->setGenre(named<KcAudioGenre>(QStringLiteral("Rock")));
        auto second = QSharedPointer<KcAudioTrack>::create();
        second->setFile(QStringLiteral("/b.ape"));
        second->setAlbum(album);
        {
            // Related objects are saved before those that refer to them: saving a track doesn't
            // save its album or artist, and their ids must exist by the time the track's row is
            // written.
            KcTransaction transaction(m_db);
            m_db->persist(photo);
            m_db->persist(artist);
            // The getter returns a more general pointer, so it is cast back to the concrete class
            // that is to be saved.
            m_db->persist(qSharedPointerDynamicCast<KcAudioComposer>(track->composer()));
            m_db->persist(qSharedPointerDynamicCast<KcAudioGenre>(track->genre()));
            m_db->persist(album);
            m_db->persist(track);
            m_db->persist(second);
            transaction.commit();
        }

        KcTransaction transaction(m_db, KcTransaction::Mode::Read);
        const auto loaded = m_db->load<KcAudioTrack>(track->id());
        QCOMPARE(loaded->album()->title(), QStringLiteral("Live"));
        QCOMPARE(loaded->album()->hash(), album->hash());
        QCOMPARE(loaded->album()->cover()->id(), photo->id());
        QCOMPARE(loaded->album()->artist()->photo()->id(), photo->id());
        QCOMPARE(loaded->composer()->name(), QStringLiteral("Writer"));
        QCOMPARE(loaded->genre()->name(), QStringLiteral("Rock"));
        // The track and its album refer to the same artist row, yet loading builds two objects:
        // the ids agree, the pointers don't. Changing one of them therefore doesn't change the
        // other.
        QCOMPARE(loaded->artist()->id(), loaded->album()->artist()->id());
        QVERIFY(loaded->artist() != loaded->album()->artist());

        // A query without conditions gives both tracks, and next returns null once the rows are
        // used up.
        auto result = m_db->query<KcAudioTrack>(KcQuery());
        const auto a = result.next();
        const auto b = result.next();
        QVERIFY(a && b && !result.next());
        QCOMPARE(a->album()->id(), b->album()->id());
        // Holds within one result as well: two tracks of the same album each get an album object
        // of their own.
        QVERIFY(a->album() != b->album());
        transaction.commit();
    }

    // What a playing station told (the song's title and artist, the
    // stream's rates and channels) is neither stored with it nor read back
    // from a row that holds it; its own name is. A file keeps them all.
    void stationsStoreNothingTheyTold()
    {
        auto artist = named<KcAudioArtist>(QStringLiteral("Nina"));
        QList<QSharedPointer<KcAudioTrack>> tracks;
        // Type 3 is a station and 1 a file. Both tracks are given the same values, so the
        // differences found later come from the type alone; the station is saved first and is the
        // first row.
        for (const int type : {3, 1}) {
            auto track = QSharedPointer<KcAudioTrack>::create();
            track->setType(type);
            track->setFile(type == 3 ? QStringLiteral("http://radio.example/stream")
                                     : QStringLiteral("/a.ape"));
            track->setStation(QStringLiteral("Radio"));
            track->setTitle(QStringLiteral("Song"));
            track->setArtist(artist);
            track->setBitRate(128);
            track->setSampleRate(44100);
            track->setChannels(2);
            tracks << track;
        }
        {
            KcTransaction transaction(m_db);
            m_db->persist(artist);
            for (const auto &track : std::as_const(tracks))
                m_db->persist(track);
            transaction.commit();
        }
        // The artist is asked for as "IS NULL", so "1" means no artist and the test doesn't depend
        // on an id.
        const QByteArray told = "SELECT station,title,artist IS NULL,bitRate,sampleRate,channels FROM "
                                "\"KcAudioTrack\" ORDER BY id";
        // The station keeps its name alone, with NULL for the title and 0 for the rates and
        // channels; the file's row has them as they were set.
        QCOMPARE(select(m_db, told, 6), (QList<QStringList>{{"Radio", "NULL", "1", "0", "0", "0"},
                                                            {"Radio", "Song", "0", "128", "44100", "2"}}));
        // A station's row that holds them all the same (stored before they
        // were left out) reads as the station alone.
        {
            // Goes around the object layer, which would leave these values out again. The UPDATE
            // has no condition, but the file's row already holds the same values, so only the
            // station's row really changes.
            KcTransaction transaction(m_db);
            transaction.connection()
                .prepare("UPDATE \"KcAudioTrack\" SET title = 'Song', artist = (SELECT id FROM "
                         "\"KcAudioArtist\"), bitRate = 128, sampleRate = 44100, channels = 2")
                ->execute();
            transaction.commit();
        }
        KcTransaction transaction(m_db, KcTransaction::Mode::Read);
        const auto station = m_db->load<KcAudioTrack>(tracks[0]->id());
        QCOMPARE(station->station(), QStringLiteral("Radio"));
        QVERIFY(station->title().isEmpty());
        QVERIFY(!station->artist());
        QCOMPARE(station->bitRate() + station->sampleRate() + station->channels(), 0);
        const auto file = m_db->load<KcAudioTrack>(tracks[1]->id());
        QCOMPARE(file->title(), QStringLiteral("Song"));
        QCOMPARE(file->artist()->name(), QStringLiteral("Nina"));
        QCOMPARE(file->bitRate(), 128);
        transaction.commit();
    }

    // The reference check is deferred to the commit, which is why the UPDATE to an album that
    // doesn't exist is accepted. The transaction is left without a commit, so the broken row isn't
    // kept.
    void missingRelationRowFailsTheLoad()
    {
        KcTransaction transaction(m_db);
        auto track = QSharedPointer<KcAudioTrack>::create();
        const quint32 id = m_db->persist(track);
        m_db->execute("UPDATE \"KcAudioTrack\" SET album=999");
        QCOMPARE(failureOf([&] { m_db->load<KcAudioTrack>(id); }), KeDbError::ObjectNotPersistent);
        // A missing row of the track itself gives the same error as a missing relation. It also
        // shows that the transaction can still be used after a failed load.
        QCOMPARE(failureOf([&] { m_db->load<KcAudioTrack>(id + 1); }), KeDbError::ObjectNotPersistent);
    }

    // A batch whose commit fails stores nothing, and no object of it keeps an
    // id: the next save inserts it again instead of updating a missing row.
    void failedBatchLeavesNoRowsAndNoIds()
    {
        // The genres are kept in a list of their own, as concrete pointers, so that they can be
        // saved and their ids checked later.
        QList<QSharedPointer<KcAudioTrack>> tracks;
        QList<QSharedPointer<KcAudioGenre>> genres;
        for (int i = 0; i < 10; ++i) {
            auto track = QSharedPointer<KcAudioTrack>::create();
            track->setFile(QStringLiteral("/music/%1.ape").arg(i));
            track->setGenre(named<KcAudioGenre>(QString::number(i)));
            genres << qSharedPointerDynamicCast<KcAudioGenre>(track->genre());
            tracks << track;
        }
        // One bad track in the middle of ten: valid ones come before and after it, and they must
        // be undone too.
        tracks[5]->setAlbum(QSharedPointer<KcAudioAlbum>::create()); // never saved
        int code = 0;
        const KeDbError error = failureOf(
            [&] {
                // Lives inside the lambda, so it is destroyed while the exception leaves and is
                // gone before the checks on the database run.
                KcTransaction transaction(m_db);
                for (int i = 0; i < tracks.size(); ++i) {
                    m_db->persist(genres[i]);
                    m_db->persist(tracks[i]);
                }
                // The inserts pass because the foreign keys are deferred; the missing album is
                // noticed only here, when all 20 objects already have their rows.
                transaction.commit();
            },
            &code);
        QCOMPARE(error, KeDbError::Database);
        QCOMPARE(code, foreignKeyConstraint);
        // If the failed transaction stayed current, the counts below would join it instead of
        // reading what was really stored.
        QVERIFY(!KcTransaction::current());
        QCOMPARE(single(m_db, "SELECT count(*) FROM \"KcAudioTrack\""), QStringLiteral("0"));
        QCOMPARE(single(m_db, "SELECT count(*) FROM \"KcAudioGenre\""), QStringLiteral("0"));
        // An id of 0 means not stored. One left over from the undone inserts would make a later
        // update look for a row that isn't there.
        for (int i = 0; i < tracks.size(); ++i) {
            QCOMPARE(tracks[i]->id(), 0u);
            QCOMPARE(genres[i]->id(), 0u);
        }

        // Saving the album first in the same transaction succeeds.
        KcTransaction transaction(m_db);
        // The same objects are used again, now with the missing album in place, so this also shows
        // that a failed batch does them no harm.
        m_db->persist(qSharedPointerDynamicCast<KcAudioAlbum>(tracks[5]->album()));
        for (int i = 0; i < tracks.size(); ++i) {
            m_db->persist(genres[i]);
            m_db->persist(tracks[i]);
        }
        transaction.commit();
        QCOMPARE(single(m_db, "SELECT count(*) FROM \"KcAudioTrack\""), QStringLiteral("10"));
        QVERIFY(tracks[9]->id() != 0);
    }

    void persistAndUpdateRules()
    {
        auto genre = named<KcAudioGenre>(QStringLiteral("Jazz"));
        KcTransaction transaction(m_db);
        // The genre has no id yet; update refuses it rather than inserting a row.
        QCOMPARE(failureOf([&] { m_db->update(genre); }), KeDbError::ObjectNotPersistent);
        const quint32 first = m_db->persist(genre);
        QCOMPARE(genre->id(), first);
        // Saving inserts a new row even for an object that has one, and the object takes the new
        // id. From here on the first row belongs to no object, so the update below changes only
        // the second: "Jazz" stays, "Blues" replaces the copy.
        const quint32 second = m_db->persist(genre); // the caller chooses: another row
        QVERIFY(second > first);
        genre->setName(QStringLiteral("Blues"));
        m_db->update(genre);
        QCOMPARE(select(m_db, "SELECT name FROM \"KcAudioGenre\" ORDER BY id", 1),
                 (QList<QStringList>{{"Jazz"}, {"Blues"}}));
        // Removes the rows behind the object's back. The genre still has its id, and the update
        // must report that it found no row instead of passing silently.
        m_db->execute("DELETE FROM \"KcAudioGenre\"");
        QCOMPARE(failureOf([&] { m_db->update(genre); }), KeDbError::ObjectNotPersistent);
        transaction.commit();
        // Allowed although the first transaction object is still in scope: its commit has ended
        // it, so it is no longer the current one.
        KcTransaction next(m_db);
        // In this new file the first two ids are 1 and 2. AUTOINCREMENT remembers the highest id
        // even when the table is empty, so the next is 3 and not 1 again.
        QVERIFY(m_db->persist(named<KcAudioGenre>(QStringLiteral("Soul"))) > second); // never reissued
        next.commit();
    }

    void lookupByKeyIsExact_data()
    {
        QTest::addColumn<QString>("key");
        // How many of the four genres saved by the test must match the key exactly.
        QTest::addColumn<int>("found");
        QTest::newRow("same") << "Rock" << 1;
        QTest::newRow("lower case") << "rock" << 0;
        QTest::newRow("trailing space") << "Rock " << 0;
        // Finds nothing even though a genre with a null name is stored, because in SQL a
        // comparison with NULL by "=" isn't true. The empty key in turn finds only the empty name,
        // not the null one.
        QTest::newRow("null") << QString() << 0;
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("quote") << "Rock'n'Roll\"" << 1;
    }
    void lookupByKeyIsExact()
    {
        QFETCH(QString, key);
        QFETCH(int, found);
        {
            KcTransaction transaction(m_db);
            for (const QString &name :
                 {QStringLiteral("Rock"), QString(), QStringLiteral(""), QStringLiteral("Rock'n'Roll\"")})
                m_db->persist(named<KcAudioGenre>(name));
            transaction.commit();
        }
        KcTransaction transaction(m_db, KcTransaction::Mode::Read);
        // The key of a genre is its name. The key with both kinds of quotes shows that it can't
        // break out of the query's text.
        auto result = m_db->query<KcAudioGenre>(KcObjectTraits<KcAudioGenre>::byKey(key));
        int count = 0;
        while (const auto genre = result.next()) {
            // A null name equals the empty key in this comparison, so it alone would not catch a
            // wrongly found null genre; the count after the loop does.
            QCOMPARE(genre->name(), key);
            ++count;
        }
        QCOMPARE(count, found);
        transaction.commit();
    }

    void loadingKeepsTheStoredHashAndEmitsNothing()
    {
        auto track = QSharedPointer<KcAudioTrack>::create();
        track->setFile(QStringLiteral("/a.ape"));
        {
            KcTransaction transaction(m_db);
            m_db->persist(track);
            // Puts in a text that can't be made from the file and start, so the check below can
            // tell a hash that was read from one that was computed again.
            m_db->execute("UPDATE \"KcAudioTrack\" SET hash='stored'");
            transaction.commit();
        }
        KcTransaction transaction(m_db, KcTransaction::Mode::Read);
        // The key of a track is its hash, so the row is found by the replaced text.
        auto result =
            m_db->query<KcAudioTrack>(KcObjectTraits<KcAudioTrack>::byKey(QStringLiteral("stored")));
        const auto loaded = result.next();
        QVERIFY(loaded);
        QCOMPARE(loaded->hash(), QStringLiteral("stored"));
        QCOMPARE(loaded->file(), QStringLiteral("/a.ape"));
        transaction.commit();
    }

    // A loaded track whose stored hash is the one of its file and start
    // makes it again when asked; its saves write the same text, also after
    // the library let go of the made copy.
    void madeHashesSurviveLoadingAndSaving_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("start");
        QTest::newRow("plain") << QStringLiteral("/music/a.mp3") << 0;
        QTest::newRow("cue part") << QStringLiteral("/music/a.ape") << 5000;
        QTest::newRow("backslashes") << QStringLiteral("C:\\Music\\a.ape") << 0;
        // Such a path would be damaged if it were put into a pattern before the other parts are
        // filled in, because QString::arg would then replace the %1 or %2 of the path itself.
        QTest::newRow("placeholders in the path") << QStringLiteral("/m/%1 %2 50%.mp3") << 7;
        QTest::newRow("non-latin") << QStringLiteral("/Музыка/Ä ü.flac") << 0;
    }
    void madeHashesSurviveLoadingAndSaving()
    {
        QFETCH(QString, file);
        QFETCH(int, start);
        // Computed apart from the track, so the expected text doesn't depend on what the object
        // keeps.
        const QString made = library::KcLibraryEntity::makeHash(file, start);
        auto track = QSharedPointer<KcAudioTrack>::create();
        track->setFile(file);
        track->setStart(start);
        // One transaction spans the whole test; the query below finds the row just saved although
        // nothing is committed yet.
        KcTransaction transaction(m_db);
        m_db->persist(track);
        const auto loaded = m_db->query<KcAudioTrack>(KcObjectTraits<KcAudioTrack>::byKey(made)).next();
        QVERIFY(loaded);
        QCOMPARE(loaded->hash(), made);
        // Drops the track's copy of the hash before the save, so the save has to make the text
        // again and can't just reuse it.
        loaded->releaseHash();
        loaded->setTitle(QStringLiteral("changed"));
        // Adds a second row with the same hash; the changed title is what picks it out in the
        // check below.
        m_db->persist(loaded);
        QCOMPARE(single(m_db, "SELECT hash FROM \"KcAudioTrack\" WHERE title='changed'"), made);
        QCOMPARE(loaded->hash(), made);
        transaction.commit();
    }

    void transactionRules()
    {
        // Has to run before the transaction below is opened, since it expects the error for having
        // none.
        QCOMPARE(failureOf([&] { m_db->persist(named<KcAudioGenre>(QStringLiteral("x"))); }),
                 KeDbError::NotInTransaction);
        auto other = newDatabase();
        KcTransaction transaction(m_db);
        // Opening a second transaction is refused in the constructor, even on the same database.
        QCOMPARE(failureOf([&] { KcTransaction nested(m_db); }), KeDbError::TransactionActive);
        // A current transaction serves only its own database; for another one it counts as none.
        QCOMPARE(failureOf([&] { other->load<KcAudioGenre>(1); }), KeDbError::NotInTransaction);
        // The refused nested transaction must not have replaced or cleared the current one, so the
        // address is compared.
        QCOMPARE(KcTransaction::current(), &transaction);
    }

    // Writers on several threads and readers beside them: no busy errors, every
    // row stored, readers never blocked out.
    void threadsWorkOnTheirOwnConnections()
    {
        // Failures are counted instead of checked in the threads: a failing QCOMPARE there would
        // only return from the lambda. The counters are atomic because six threads share them.
        std::atomic<int> failures = 0;
        std::atomic<int> reads = 0;
        std::atomic<bool> writing = true;
        QList<QThread *> threads;
        for (int w = 0; w < 4; ++w) {
            // The number w is copied, since the loop changes it before the thread runs. The rest
            // is captured by reference and has to outlive the threads, which is why the test waits
            // for them before it returns.
            threads << QThread::create([&, w] {
                for (int i = 0; i < 50; ++i) {
                    try {
                        // A transaction for each row, not for the whole loop, so the four writers
                        // compete for SQLite's single write lock 200 times.
                        KcTransaction transaction(m_db);
                        m_db->persist(named<KcAudioGenre>(QStringLiteral("%1-%2").arg(w).arg(i)));
                        transaction.commit();
                    } catch (const KexDbException &) {
                        ++failures;
                    }
                }
            });
        }
        for (int r = 0; r < 2; ++r) {
            // Each reader reads at least once, even when a loaded machine
            // runs it only after the writers are done.
            threads << QThread::create([&] {
                do {
                    try {
                        KcTransaction transaction(m_db, KcTransaction::Mode::Read);
                        // Whether the row is there yet depends on the timing, so the result isn't
                        // checked; what counts is that reading doesn't fail.
                        auto result = m_db->query<KcAudioGenre>(
                            KcObjectTraits<KcAudioGenre>::byKey(QStringLiteral("0-0")));
                        result.next();
                        transaction.commit();
                        ++reads;
                    } catch (const KexDbException &) {
                        ++failures;
                    }
                } while (writing);
            });
        }
        // Started only after all are created, so that writers and readers overlap as much as
        // possible.
        for (QThread *thread : threads)
            thread->start();
        // The writers were added first and are the threads 0 to 3. Waiting for them alone is
        // needed here, as the readers run until the flag below is cleared.
        for (int w = 0; w < 4; ++w)
            QVERIFY(threads[w]->wait(kctest::waitMs(60000)));
        // Cleared only after the last writer is done, so the readers go on for the whole time of
        // writing.
        writing = false;
        // Waiting again for a finished writer returns at once. A thread may be deleted only when
        // it has ended.
        for (QThread *thread : threads) {
            QVERIFY(thread->wait(kctest::waitMs(60000)));
            delete thread;
        }
        QCOMPARE(failures.load(), 0);
        QVERIFY(reads.load() > 0);
        // 4 writers with 50 names each, "0-0" to "3-49", make 200 different names; a lost row
        // would lower the count.
        QCOMPARE(single(m_db, "SELECT count(DISTINCT name) FROM \"KcAudioGenre\""), QStringLiteral("200"));
    }
};

// Makes a main function without a graphical application, so the tests run without a display. The
// moc file is included after it because a class with Q_OBJECT that is declared in a source file
// needs its generated code in the same unit.
QTEST_GUILESS_MAIN(TestKcDatabase)
#include "tst_kcdatabase.moc"
