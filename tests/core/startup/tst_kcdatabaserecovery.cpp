// The library's database at start-up when its file is damaged or read-only:
// real files built by the test and then damaged (a page of random bytes in a
// table or an index, a zeroed header, a cut-off end), rebuilt on a full
// disk, again and again, and with a quit while the box shows.
#include "common/kcmodalboxrecorder.h"
#include "common/kcsystemfunctions.h"
#include "core/kcdatabaserecovery.h"
#include "library/audio/kcaudioalbumtraits.h"
#include "library/audio/kcaudioartisttraits.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/audio/kcaudiotracktraits.h"
#include "library/db/kcdatabasesalvage.h"
#include "library/kclibraryschema.h"
#include "library/playlist/kcplaylist.h"
#include "library/playlist/kcplaylistitemtraits.h"
#include "library/playlist/kcplaylistmanager.h"
#include "library/playlist/kcplaylisttraits.h"
#include "tests/fixtures/kcfulldisk.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/library/playlists/faketagprovider.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <algorithm>
#include <numeric>

using namespace library::audio;
using kdb::KcDatabase;
using kdb::KcTransaction;

namespace
{

const int Tracks = 3000;

enum class Damage {
    TrackPage,
    ItemPage,
    ContentsPage,
    PlaylistPage,
    IndexPage,
    PlacesIndexPage,
    ZeroedHeader,
    Truncated,
    Folder
};

// One playlist of every track in order, each track with an artist and album
// shared by ten.
void buildLibrary(const QString &path)
{
    const QSharedPointer<KcDatabase> db = KcDatabase::open(path);
    library::KcLibrarySchema::prepare(db);
    KcTransaction transaction(db);
    QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> items;
    QSharedPointer<KcAudioAlbum> album;
    for (int i = 0; i < Tracks; ++i) {
        if (i % 10 == 0) {
            auto artist = QSharedPointer<KcAudioArtist>::create();
            artist->setName(QStringLiteral("Artist %1").arg(i));
            db->persist(artist);
            album = QSharedPointer<KcAudioAlbum>::create();
            album->setArtist(artist);
            album->setTitle(QStringLiteral("Album %1").arg(i));
            db->persist(album);
        }
        auto track = QSharedPointer<KcAudioTrack>::create();
        track->setFile(QStringLiteral("/music/album %1/song %2.mp3").arg(i / 10).arg(i));
        track->setTitle(QStringLiteral("Song %1").arg(i));
        track->setAlbum(album);
        track->setArtist(album->artist());
        db->persist(track);
        auto item = QSharedPointer<playlist::KcPlaylistItem>::create();
        item->setEntity(track);
        db->persist(item);
        items << item;
    }
    auto list = QSharedPointer<playlist::KcPlaylist>::create();
    list->setName(QStringLiteral("Everything"));
    list->setType(1);
    list->setItems(items);
    db->persist(list);
    transaction.commit();
}

// The library, built once and copied for every case.
void makeLibrary(const QString &path)
{
    static QTemporaryDir built;
    static const QString original = [] {
        const QString file = built.filePath("database.data");
        buildLibrary(file);
        return file;
    }();
    QVERIFY(QFile::copy(original, path));
}

QString single(const QSharedPointer<KcDatabase> &db, const QByteArray &sql, const QString &parameter = {})
{
    KcTransaction transaction(db, KcTransaction::Mode::Read);
    const auto statement = transaction.connection().prepare(sql);
    if (!parameter.isNull())
        statement->bindText(parameter);
    const QString value = statement->step() ? statement->text(0) : QStringLiteral("<no row>");
    transaction.commit();
    return value;
}

int count(const QSharedPointer<KcDatabase> &db, const char *table)
{
    return single(db, QByteArray("SELECT count(*) FROM \"") + table + '"').toInt();
}

// A leaf page in the middle of the table or index called name.
qint64 middlePage(const QString &path, const QString &name)
{
    const QSharedPointer<KcDatabase> db = KcDatabase::open(path);
    return single(db,
                  "SELECT pageno FROM dbstat WHERE name=?1 AND pagetype='leaf' ORDER BY pageno "
                  "LIMIT 1 OFFSET (SELECT count(*)/2 FROM dbstat WHERE name=?1 AND pagetype='leaf')",
                  name)
        .toLongLong();
}

void damage(const QString &path, Damage how)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const qint64 pageSize = 4096;
    auto overwritePage = [&](const char *table) {
        const qint64 page = middlePage(path, QString::fromLatin1(table));
        QVERIFY(page > 1);
        QByteArray bytes(pageSize, 0);
        QRandomGenerator random{quint32(page)};
        for (char &byte : bytes)
            byte = char(random.bounded(256));
        file.seek((page - 1) * pageSize);
        file.write(bytes);
    };
    switch (how) {
    case Damage::TrackPage:
        return overwritePage("KcAudioTrack");
    case Damage::ItemPage:
        return overwritePage("KcPlaylistItem");
    case Damage::ContentsPage:
        return overwritePage("KcPlaylist_items");
    case Damage::PlaylistPage:
        return overwritePage("KcPlaylist");
    case Damage::IndexPage:
        return overwritePage("kc_lookup_track_hash");
    case Damage::PlacesIndexPage:
        return overwritePage("KcPlaylist_items_index_i");
    case Damage::ZeroedHeader:
        file.write(QByteArray(100, 0));
        return;
    case Damage::Truncated:
        QVERIFY(file.resize(file.size() / 2 / pageSize * pageSize));
        return;
    case Damage::Folder:
        QVERIFY(file.remove());
        QVERIFY(QDir().mkpath(path + "/inside"));
        return;
    }
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The contents rows of every playlist in order name existing items, each
// holding an existing track, and come in the order they were built in.
void verifyPlaylistOrder(const QSharedPointer<KcDatabase> &db)
{
    QCOMPARE(single(db, "SELECT count(*) FROM pragma_foreign_key_check"), QString("0"));
    QCOMPARE(single(db, "SELECT count(*) FROM \"KcPlaylist_items\" a JOIN \"KcPlaylist_items\" b ON "
                        "a.object_id=b.object_id AND a.\"index\"<b.\"index\" AND a.value>b.value"),
             QString("0"));
    QCOMPARE(single(db, "SELECT count(*) FROM \"KcPlaylistItem\" WHERE \"audioTrack\" IS NULL"),
             QString("0"));
}

// The database as the start-up goes on with it: rebuilt when the check finds
// the file damaged.
QSharedPointer<KcDatabase> start(KcDatabaseRecovery &recovery)
{
    if (!recovery.open())
        return {};
    QSharedPointer<KcDatabase> db = recovery.database();
    if (db && !recovery.soundAfterCheck()) {
        db.reset();
        db = recovery.recover();
    }
    return db;
}

QStringList damagedCopies(const QString &dataPath)
{
    QStringList copies = QDir(dataPath).entryList({"database.data.damaged-*"},
                                                  QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    // Its write-ahead log goes with it.
    copies.removeIf([](const QString &name) { return name.endsWith("-wal"); });
    return copies;
}

QStringList entries(const QString &dataPath)
{
    return QDir(dataPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The rows the box says were kept are those in the file.
QString keptText(const QSharedPointer<KcDatabase> &db)
{
    return QString("%1 tracks and %2 playlist entries were kept")
        .arg(count(db, "KcAudioTrack"))
        .arg(count(db, "KcPlaylist_items"));
}

int recovered(const QSharedPointer<KcDatabase> &db)
{
    return single(db, "SELECT count(*) FROM \"KcPlaylist_items\" WHERE object_id IN (SELECT id FROM "
                      "\"KcPlaylist\" WHERE name LIKE 'Recovered %')")
        .toInt();
}

QStringList column(const QSharedPointer<KcDatabase> &db, const QByteArray &sql, const QString &parameter = {})
{
    KcTransaction transaction(db, KcTransaction::Mode::Read);
    const auto statement = transaction.connection().prepare(sql);
    if (!parameter.isNull())
        statement->bindText(parameter);
    QStringList values;
    while (statement->step())
        values << statement->text(0);
    transaction.commit();
    return values;
}

// The files of the playlist called name, in its order.
QStringList playlistFiles(const QSharedPointer<KcDatabase> &db, const QString &name)
{
    return column(db,
                  "SELECT t.file FROM \"KcPlaylist_items\" c JOIN \"KcPlaylist\" p ON p.id=c.object_id JOIN "
                  "\"KcPlaylistItem\" i ON i.id=c.value JOIN \"KcAudioTrack\" t ON t.id=i.audioTrack WHERE "
                  "p.name=?1 ORDER BY c.\"index\"",
                  name);
}

// Three playlists and a temporary one over the tracks of a library: the
// files of each, by name ("Temp" is the temporary one). The entries of
// "Favourites" come in the reverse order of their items' ids.
QMap<QString, QStringList> buildPlaylists(const QString &path, int tracks)
{
    const QSharedPointer<KcDatabase> db = KcDatabase::open(path);
    library::KcLibrarySchema::prepare(db);
    KcTransaction transaction(db);
    QList<QSharedPointer<KcAudioTrack>> stored;
    for (int i = 0; i < tracks; ++i) {
        auto track = QSharedPointer<KcAudioTrack>::create();
        track->setFile(QStringLiteral("/music/song %1.mp3").arg(i));
        db->persist(track);
        stored << track;
    }
    QMap<QString, QStringList> files;
    const auto make = [&](const QString &name, const QList<int> &order, bool temporary) {
        QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> items;
        for (const int index : order) {
            auto item = QSharedPointer<playlist::KcPlaylistItem>::create();
            item->setEntity(stored.at(index));
            db->persist(item);
            items << item;
            files[name] << stored.at(index)->file();
        }
        if (name == QLatin1String("Favourites")) {
            std::reverse(items.begin(), items.end());
            std::reverse(files[name].begin(), files[name].end());
        }
        auto list = QSharedPointer<playlist::KcPlaylist>::create();
        list->setName(name);
        list->setType(1);
        list->setTemporary(temporary);
        list->setItems(items);
        db->persist(list);
    };
    QList<int> all(tracks);
    std::iota(all.begin(), all.end(), 0);
    make(QStringLiteral("Default"), all, false);
    make(QStringLiteral("Favourites"), {5, 17, 40, 41, 99, 300, 1200}, false);
    make(QStringLiteral("Road trip"), {7, 3, 1, 8}, false);
    make(QStringLiteral("Temp"), {2, 4, 6, 9}, true);
    transaction.commit();
    return files;
}

} // namespace

class TestKcDatabaseRecovery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The damaged file is kept byte for byte, the user told once, the player
    // goes on with a sound file holding what could be read, and at the next
    // start that file is used as it is, with what was written into it.
    void rebuildsWhatCanBeRead_data();
    void rebuildsWhatCanBeRead();
    // A rebuild the disk has no room for leaves nothing behind and says how
    // much room it needs; once there is room the next start rebuilds.
    void fullDiskLeavesNothing();
    // A database the disk has no room for is refused naming the full disk:
    // its folder and the room needed.
    void fullDiskIsNamedAtOpen();
    // A file damaged at every start: only the newest copies stay.
    void copiesAreBounded();
    void reusesTheCopyOfACutOffRebuild();
    // A box the user could not read is shown again at the next start.
    void quitDuringTheBoxToldAtNextStart();
    // The copy and the rebuilt file are on the disk, with their folder,
    // before the rename, and the rename after it.
    void syncsBeforeAndAfterTheRename();
    // Damage met while the player runs: the user is told once, however many
    // writes it refuses, and what they would have changed is not shown as
    // kept (an addition's rows, a new name).
    void damageFoundWhileRunningToldOnce();
    // Loading the playlists from a damaged file stops at the damage: no
    // playlist is made and nothing is written into the file.
    void loadStopsAtDamage();
    // A lost page of playlist names: each lost playlist's entries in a
    // playlist of their own in their order, the temporary one's gone, the
    // names told as lost; a second damage leaves those playlists as they are
    // and numbers the next one after them.
    void keepsLostPlaylistsApart();
    // Damage that reading the playlists does not meet (an index): they are
    // read while the check runs, but no write passes before its verdict,
    // and none after a damaged one.
    void writesWaitForTheVerdict();
    // A file or folder the user made read-only is refused and left as the
    // user made it (the data folder only closed to others); a writable
    // file keeps its modes too.
    void keepsTheUsersModes_data();
    void keepsTheUsersModes();
};

void TestKcDatabaseRecovery::rebuildsWhatCanBeRead_data()
{
    // The tracks and the playlist entries kept, in percent of all of them
    // (a page holds about 40 tracks or 300 items), and the entries of them
    // in the playlist "Recovered".
    QTest::addColumn<Damage>("how");
    QTest::addColumn<int>("tracksPercent");
    QTest::addColumn<int>("entriesPercent");
    QTest::addColumn<int>("recoveredPercent");
    QTest::newRow("page of tracks") << Damage::TrackPage << 90 << 90 << 0;
    QTest::newRow("page of items") << Damage::ItemPage << 100 << 85 << 0;
    // The contents rows are put together again from their indexes.
    QTest::newRow("page of contents") << Damage::ContentsPage << 100 << 100 << 0;
    QTest::newRow("page of playlist names") << Damage::PlaylistPage << 100 << 100 << 100;
    QTest::newRow("page of an index") << Damage::IndexPage << 100 << 100 << 0;
    QTest::newRow("zeroed header") << Damage::ZeroedHeader << 100 << 100 << 0;
    // The playlist comes last in the file: what is left of its items.
    QTest::newRow("cut in half") << Damage::Truncated << 30 << 30 << 30;
    QTest::newRow("folder in its place") << Damage::Folder << 0 << 0 << 0;
}

void TestKcDatabaseRecovery::rebuildsWhatCanBeRead()
{
    QFETCH(Damage, how);
    QFETCH(int, tracksPercent);
    QFETCH(int, entriesPercent);
    QFETCH(int, recoveredPercent);
    QTemporaryDir dataDir;
    const QString dataPath = dataDir.path();
    const QString path = dataPath + "/database.data";
    makeLibrary(path);
    damage(path, how);
    if (QTest::currentTestFailed())
        return;
    const QByteArray damaged = contents(path);
    const bool nothing = how == Damage::Folder;

    KcModalBoxRecorder boxes;
    boxes.answer = [](const QString &) { return QVariant(int(QMessageBox::Yes)); };
    {
        KcDatabaseRecovery recovery(dataPath, &boxes);
        const QSharedPointer<KcDatabase> db = start(recovery);
        QVERIFY(db);
        QCOMPARE(boxes.recorded.size(), 1);
        const QString box = boxes.recorded.first();
        const QStringList copies = damagedCopies(dataPath);
        QCOMPARE(copies.size(), 1);
        QVERIFY2(box.contains(copies.first()), qPrintable(box));
        if (how == Damage::Folder)
            QVERIFY(QFileInfo::exists(dataPath + "/" + copies.first() + "/inside"));
        else
            QCOMPARE(contents(dataPath + "/" + copies.first()), damaged);

        QCOMPARE(single(db, "PRAGMA integrity_check"), QString("ok"));
        const int tracks = count(db, "KcAudioTrack");
        const int entries = count(db, "KcPlaylist_items");
        QVERIFY2(tracks * 100 >= tracksPercent * Tracks, qPrintable(QString::number(tracks)));
        QVERIFY2(entries * 100 >= entriesPercent * Tracks, qPrintable(QString::number(entries)));
        QVERIFY2(recovered(db) * 100 >= recoveredPercent * Tracks,
                 qPrintable(QString::number(recovered(db))));
        if (recoveredPercent == 0)
            QCOMPARE(recovered(db), 0);
        else
            QVERIFY2(box.contains("\"Recovered 1\""), qPrintable(box));
        verifyPlaylistOrder(db);
        if (nothing) {
            QCOMPARE(tracks + entries, 0);
            QVERIFY2(box.contains("nothing in it can be read"), qPrintable(box));
        } else {
            QVERIFY2(box.contains(keptText(db)), qPrintable(box));
            const bool lost = tracks < Tracks || entries < Tracks;
            const QString lostText = QString("about %1 tracks and %2 playlist entries were lost")
                                         .arg(Tracks - tracks)
                                         .arg(Tracks - entries);
            const QString kept =
                how == Damage::PlaylistPage ? "only the names of playlists were lost" : "nothing was lost";
            QVERIFY2(box.contains(lost ? lostText : kept), qPrintable(box));
        }

        KcTransaction transaction(db);
        auto added = QSharedPointer<playlist::KcPlaylist>::create();
        added->setName(QStringLiteral("After"));
        added->setType(1);
        db->persist(added);
        transaction.commit();
    }
    const int tracks = count(KcDatabase::open(path), "KcAudioTrack");

    // The next start: the rebuilt file is sound and used as it is.
    KcModalBoxRecorder again;
    KcDatabaseRecovery recovery(dataPath, &again);
    const QSharedPointer<KcDatabase> db = start(recovery);
    QVERIFY(db);
    QCOMPARE(again.recorded, QStringList());
    QCOMPARE(damagedCopies(dataPath).size(), 1);
    QCOMPARE(count(db, "KcAudioTrack"), tracks);
    QCOMPARE(single(db, "SELECT count(*) FROM \"KcPlaylist\" WHERE name='After'"), QString("1"));
    QCOMPARE(single(db, "PRAGMA integrity_check"), QString("ok"));
    QVERIFY(!QFileInfo::exists(path + ".note"));
}

void TestKcDatabaseRecovery::keepsLostPlaylistsApart()
{
    QTemporaryDir dataDir;
    const QString dataPath = dataDir.path();
    const QString path = dataPath + "/database.data";
    const int tracks = 2000;
    const QMap<QString, QStringList> built = buildPlaylists(path, tracks);
    damage(path, Damage::PlaylistPage);
    if (QTest::currentTestFailed())
        return;
    const QStringList names{"Recovered 1", "Recovered 2", "Recovered 3"};
    {
        KcModalBoxRecorder boxes;
        KcDatabaseRecovery recovery(dataPath, &boxes);
        const QSharedPointer<KcDatabase> db = start(recovery);
        QVERIFY(db);
        QCOMPARE(column(db, "SELECT name FROM \"KcPlaylist\" ORDER BY id"), names);
        QCOMPARE(playlistFiles(db, "Recovered 1"), built["Default"]);
        QCOMPARE(playlistFiles(db, "Recovered 2"), built["Favourites"]);
        QCOMPARE(playlistFiles(db, "Recovered 3"), built["Road trip"]);
        // The temporary playlist's items went with it.
        QCOMPARE(count(db, "KcPlaylistItem"), tracks + 11);
        QCOMPARE(boxes.recorded.size(), 1);
        const QString box = boxes.recorded.first();
        QVERIFY2(box.contains(keptText(db) + ", and only the names of playlists were lost."),
                 qPrintable(box));
        QVERIFY2(
            box.contains("Playlists whose names could not be read: 3. Their entries are kept, each in its "
                         "old order, in \"Recovered 1\", \"Recovered 2\", \"Recovered 3\"."),
            qPrintable(box));
    }

    // Entries of the first recovered playlist lost with a page of the
    // contents: those whose places the index still holds are put back, the
    // others' items follow in a fourth.
    damage(path, Damage::ContentsPage);
    damage(path, Damage::PlacesIndexPage);
    if (QTest::currentTestFailed())
        return;
    KcModalBoxRecorder boxes;
    KcDatabaseRecovery recovery(dataPath, &boxes);
    const QSharedPointer<KcDatabase> db = start(recovery);
    QVERIFY(db);
    QCOMPARE(column(db, "SELECT name FROM \"KcPlaylist\" ORDER BY id"), names + QStringList{"Recovered 4"});
    QCOMPARE(playlistFiles(db, "Recovered 2"), built["Favourites"]);
    QCOMPARE(playlistFiles(db, "Recovered 3"), built["Road trip"]);
    QStringList first = playlistFiles(db, "Recovered 1");
    const QStringList fourth = playlistFiles(db, "Recovered 4");
    QVERIFY(!fourth.isEmpty());
    // The first keeps its order, the fourth holds what it lost.
    QStringList together = first + fourth;
    std::sort(together.begin(), together.end());
    QStringList all = built["Default"];
    std::sort(all.begin(), all.end());
    QCOMPARE(together, all);
    QStringList ordered = first;
    std::sort(ordered.begin(), ordered.end(), [&built](const QString &a, const QString &b) {
        return built["Default"].indexOf(a) < built["Default"].indexOf(b);
    });
    QCOMPARE(first, ordered);
    QCOMPARE(boxes.recorded.size(), 1);
    QVERIFY2(boxes.recorded.first().contains("are in the playlist \"Recovered 4\"."),
             qPrintable(boxes.recorded.first()));
}

void TestKcDatabaseRecovery::fullDiskLeavesNothing()
{
    QTemporaryDir dataDir;
    const QString dataPath = dataDir.path();
    const QString path = dataPath + "/database.data";
    makeLibrary(path);
    damage(path, Damage::TrackPage);
    const QByteArray damaged = contents(path);
    const QStringList before = entries(dataPath);
    {
        const KcFullDisk full;
        KcModalBoxRecorder boxes;
        KcDatabaseRecovery recovery(dataPath, &boxes);
        QVERIFY(!start(recovery));
        QCOMPARE(boxes.recorded.size(), 1);
        QVERIFY2(boxes.recorded.first().contains(QRegularExpression("needs about [0-9.]+ MB free in")),
                 qPrintable(boxes.recorded.first()));
    }
    QCOMPARE(entries(dataPath), before);
    QCOMPARE(contents(path), damaged);

    // Room freed: the next start rebuilds it.
    KcModalBoxRecorder boxes;
    KcDatabaseRecovery recovery(dataPath, &boxes);
    const QSharedPointer<KcDatabase> db = start(recovery);
    QVERIFY(db);
    QCOMPARE(boxes.recorded.size(), 1);
    QVERIFY2(boxes.recorded.first().contains(keptText(db)), qPrintable(boxes.recorded.first()));
    QCOMPARE(damagedCopies(dataPath).size(), 1);
}

void TestKcDatabaseRecovery::fullDiskIsNamedAtOpen()
{
    QTemporaryDir dataDir;
    const KcFullDisk full;
    KcModalBoxRecorder boxes;
    KcDatabaseRecovery recovery(dataDir.path(), &boxes);
    QVERIFY(!start(recovery));
    QCOMPARE(boxes.recorded.size(), 1);
    QVERIFY2(boxes.recorded.first().startsWith(
                 QStringLiteral("Fatal error\tThe disk that holds \"%1\" is full").arg(dataDir.path())),
             qPrintable(boxes.recorded.first()));
    QVERIFY2(
        boxes.recorded.first().contains(QRegularExpression("needs about [0-9.]+ MB free in that folder")),
        qPrintable(boxes.recorded.first()));
}

void TestKcDatabaseRecovery::copiesAreBounded()
{
    QTemporaryDir dataDir;
    const QString dataPath = dataDir.path();
    const QString path = dataPath + "/database.data";
    makeLibrary(path);
    QStringList told;
    for (int start = 0; start < 6; ++start) {
        damage(path, Damage::TrackPage);
        const QByteArray damaged = contents(path);
        KcModalBoxRecorder boxes;
        KcDatabaseRecovery recovery(dataPath, &boxes);
        QVERIFY(::start(recovery));
        QCOMPARE(boxes.recorded.size(), 1);
        told << boxes.recorded.first();
        const QStringList copies = damagedCopies(dataPath);
        QCOMPARE(copies.size(), std::min(start + 1, KcDatabaseRecovery::KeptCopies));
        // The newest copy is the one the box names.
        QCOMPARE(contents(kdb::KcDatabaseSalvage::copiesOf(path).last()), damaged);
        QVERIFY2(told.last().contains(kdb::KcDatabaseSalvage::copiesOf(path).last()),
                 qPrintable(told.last()));
    }
}

void TestKcDatabaseRecovery::reusesTheCopyOfACutOffRebuild()
{
    // A rebuild killed while it copied: its note names the copy, half made.
    QTemporaryDir dataDir;
    const QString dataPath = dataDir.path();
    const QString path = dataPath + "/database.data";
    makeLibrary(path);
    damage(path, Damage::TrackPage);
    const QByteArray damaged = contents(path);
    const QString cutOff = path + ".damaged-20260101-000000";
    {
        QFile copy(cutOff);
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(damaged.left(damaged.size() / 3));
        QFile note(path + ".note");
        QVERIFY(note.open(QIODevice::WriteOnly));
        note.write(cutOff.toUtf8() + '\n');
    }
    KcModalBoxRecorder boxes;
    KcDatabaseRecovery recovery(dataPath, &boxes);
    QVERIFY(start(recovery));
    QCOMPARE(damagedCopies(dataPath), QStringList{QFileInfo(cutOff).fileName()});
    QCOMPARE(contents(cutOff), damaged);
    QCOMPARE(boxes.recorded.size(), 1);
    QVERIFY(boxes.recorded.first().contains(cutOff));
}

void TestKcDatabaseRecovery::quitDuringTheBoxToldAtNextStart()
{
    QTemporaryDir dataDir;
    const QString dataPath = dataDir.path();
    const QString path = dataPath + "/database.data";
    makeLibrary(path);
    damage(path, Damage::TrackPage);
    QString told;
    {
        // A termination signal during the rebuild closes its box at once.
        KcModalBoxRecorder boxes;
        KcDatabaseRecovery recovery(dataPath, &boxes, [] { return true; });
        QVERIFY(start(recovery));
        QCOMPARE(boxes.recorded.size(), 1);
        told = boxes.recorded.first();
    }
    {
        KcModalBoxRecorder boxes;
        KcDatabaseRecovery recovery(dataPath, &boxes);
        QVERIFY(start(recovery));
        QCOMPARE(boxes.recorded, QStringList{told});
    }
    KcModalBoxRecorder boxes;
    KcDatabaseRecovery recovery(dataPath, &boxes);
    QVERIFY(start(recovery));
    QCOMPARE(boxes.recorded, QStringList());
    QCOMPARE(damagedCopies(dataPath).size(), 1);
}

void TestKcDatabaseRecovery::syncsBeforeAndAfterTheRename()
{
    QTemporaryDir dataDir;
    const QString dataPath = QDir(dataDir.path()).absolutePath();
    const QString path = dataPath + "/database.data";
    makeLibrary(path);
    damage(path, Damage::TrackPage);
    QStringList steps;
    kdb::KcDatabaseSalvage::setSyncObserver([&steps](const QString &step) { steps << step; });
    {
        KcModalBoxRecorder boxes;
        KcDatabaseRecovery recovery(dataPath, &boxes);
        QVERIFY(start(recovery));
    }
    kdb::KcDatabaseSalvage::setSyncObserver({});
    const QString copy = kdb::KcDatabaseSalvage::copiesOf(path).first();
    const qsizetype rename = steps.indexOf("rename " + path + ".salvage " + path);
    QVERIFY2(rename > 0, qPrintable(steps.join(", ")));
    const qsizetype copySynced = steps.indexOf("sync " + copy);
    const qsizetype freshSynced = steps.indexOf("sync " + path + ".salvage");
    QVERIFY2(copySynced >= 0 && copySynced < rename, qPrintable(steps.join(", ")));
    QVERIFY2(freshSynced >= 0 && freshSynced < rename, qPrintable(steps.join(", ")));
    // The folder after the copy and the rebuilt file, and after the rename.
    const QString folder = "sync " + dataPath;
    QVERIFY2(steps.indexOf(folder, copySynced) < rename, qPrintable(steps.join(", ")));
    QCOMPARE(steps.indexOf(folder, freshSynced) + 1, rename);
    QVERIFY2(steps.indexOf(folder, rename) > rename, qPrintable(steps.join(", ")));
}

void TestKcDatabaseRecovery::damageFoundWhileRunningToldOnce()
{
    QTemporaryDir dataDir;
    const QString dataPath = dataDir.path();
    const QString path = dataPath + "/database.data";
    makeLibrary(path);
    KcModalBoxRecorder boxes;
    FakeTagProvider provider;
    KcAudioLibrary *library = KcAudioLibrary::instance();
    library->setTrackProviders([&provider](QAtomicInt *) { return QList<KiPlugin *>{&provider}; },
                               [](QAtomicInt *) {});
    {
        KcDatabaseRecovery recovery(dataPath, &boxes);
        QSharedPointer<KcDatabase> db = start(recovery);
        QVERIFY(db);
        KcDatabaseRecovery::tellDamageFound(db, &boxes);
        KcAudioLibrary::setDatabase(db);
        playlist::KcPlaylistManager::setDatabase(db);
        playlist::KcPlaylistManager manager;
        QCOMPARE(manager.loadPlaylists(), 1);
        const ulong list = manager.activePlaylist();
        QCOMPARE(manager.itemCount(list), Tracks);

        // A page of tracks goes bad under the running player; a reading
        // meets it.
        damage(path, Damage::TrackPage);
        QVERIFY_THROWS_EXCEPTION(kdb::KexDbException,
                                 single(db, "SELECT sum(length(title)) FROM \"KcAudioTrack\""));
        QVERIFY(db->isDamaged());

        // A rename, an addition of three files and a removal, all refused.
        QVERIFY(!manager.renamePlaylist(list, "Renamed"));
        QCOMPARE(manager.playlists().value(list), QString("Everything"));
        QSignalSpy added(&manager, &playlist::KcPlaylistManager::playlistItemAdded);
        QVERIFY(manager.addFiles(list, FakeTagProvider::makeFiles(dataPath + "/music", "new", 3)));
        QVERIFY(QTest::qWaitFor([&] { return !manager.isProcessing(); }, kctest::waitMs(20000)));
        QCOMPARE(added.size(), 3);
        QCOMPARE(manager.itemCount(list), Tracks);
        const auto first = manager.item(list, 0);
        QVERIFY(!manager.removeItems(list, {0}));
        QCOMPARE(manager.item(list, 0), first);

        QTest::qWait(kctest::waitMs(200));
        QCOMPARE(boxes.recorded.size(), 1);
        QVERIFY2(boxes.recorded.first().startsWith("Damaged database\t") &&
                     boxes.recorded.first().contains("found damaged while Kestrella ran"),
                 qPrintable(boxes.recorded.first()));
        KcAudioLibrary::setDatabase({});
        playlist::KcPlaylistManager::setDatabase({});
    }
    library->stopAllThreads();
    library->setTrackProviders([](QAtomicInt *) { return QList<KiPlugin *>{}; }, [](QAtomicInt *) {});
}

void TestKcDatabaseRecovery::loadStopsAtDamage()
{
    QTemporaryDir dataDir;
    const QString path = dataDir.path() + "/database.data";
    makeLibrary(path);
    damage(path, Damage::ItemPage);
    const QByteArray damaged = contents(path);
    {
        const QSharedPointer<KcDatabase> db = KcDatabase::open(path);
        playlist::KcPlaylistManager::setDatabase(db);
        QCOMPARE(playlist::KcPlaylistManager::instance()->loadPlaylists(), -1);
        QVERIFY(playlist::KcPlaylistManager::instance()->playlists().isEmpty());
        // Nothing more is written into it.
        QVERIFY_THROWS_EXCEPTION(kdb::KexDbException, KcTransaction{db});
        playlist::KcPlaylistManager::setDatabase({});
    }
    QCOMPARE(contents(path), damaged);
}

void TestKcDatabaseRecovery::writesWaitForTheVerdict()
{
    QTemporaryDir dataDir;
    const QString path = dataDir.path() + "/database.data";
    makeLibrary(path);
    damage(path, Damage::IndexPage);
    const QByteArray damaged = contents(path);
    {
        KcModalBoxRecorder boxes;
        KcDatabaseRecovery recovery(dataDir.path(), &boxes);
        QVERIFY(recovery.open());
        const QSharedPointer<KcDatabase> db = recovery.database();
        QVERIFY(db);
        playlist::KcPlaylistManager::setDatabase(db);
        QCOMPARE(playlist::KcPlaylistManager::instance()->loadPlaylists(), 1);
        QVERIFY_THROWS_EXCEPTION(kdb::KexDbException, KcTransaction{db});
        QVERIFY(!recovery.soundAfterCheck());
        QCOMPARE(boxes.recorded, QStringList());
        playlist::KcPlaylistManager::setDatabase({});
    }
    QCOMPARE(contents(path), damaged);
}

void TestKcDatabaseRecovery::keepsTheUsersModes_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<bool>("opens");
    QTest::newRow("read-only file") << 0755 << 0444 << false;
    QTest::newRow("read-only folder") << 0555 << 0644 << false;
    QTest::newRow("shared folder and file") << 0755 << 0664 << true;
}

void TestKcDatabaseRecovery::keepsTheUsersModes()
{
    QFETCH(int, folderMode);
    QFETCH(int, fileMode);
    QFETCH(bool, opens);
    QTemporaryDir dataDir;
    const QString dataPath = dataDir.path() + "/data";
    const QString path = dataPath + "/database.data";
    QVERIFY(QDir().mkpath(dataPath));
    KcDatabase::open(path);
    const auto mode = [](const QString &name) {
        struct stat status {
        };
        ::stat(QFile::encodeName(name).constData(), &status);
        return int(status.st_mode & 07777);
    };
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(fileMode)), 0);
    QCOMPARE(::chmod(QFile::encodeName(dataPath).constData(), mode_t(folderMode)), 0);

    KcModalBoxRecorder boxes;
    {
        KcDatabaseRecovery recovery(dataPath, &boxes);
        QCOMPARE(recovery.open() && recovery.database(), opens);
        QCOMPARE(boxes.recorded.size(), opens ? 0 : 1);
        if (!opens)
            QVERIFY(boxes.recorded.first().contains("read-only"));
    }
    // The data folder as the program makes it at start.
    QVERIFY(makePrivateFolder(dataPath) || !opens);
    QCOMPARE(mode(path), fileMode);
    QCOMPARE(mode(dataPath), folderMode & 0700);
    ::chmod(QFile::encodeName(dataPath).constData(), 0755);
}

QTEST_MAIN(TestKcDatabaseRecovery)
#include "tst_kcdatabaserecovery.moc"
