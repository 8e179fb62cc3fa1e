// The library service as track creator and store: find-or-create through the
// caches and the database, saves with their related entities, concurrent
// requests for one key, and radio-station tracks.
#include "common/kchashfilesstorage.h"
#include "library/audio/kcaudioalbumtraits.h"
#include "library/audio/kcaudioartisttraits.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/audio/kcaudiotracktraits.h"
#include "library/kclibraryschema.h"
#include "library/kctaglimits.h"
#include "sdk/library/ketracktype.h"
#include "tests/fixtures/kctesttime.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

using namespace library::audio;
using namespace sdk::library::audio;
using kdb::KcDatabase;
using kdb::KcTransaction;

namespace
{

// Runs one query straight against the database and returns the first column of its first row as an
// integer, so that a test can check stored rows without going through the library's caches. A
// non-null parameter is bound as text to the query's placeholder; the default null string means
// there is nothing to bind.
int count(const QSharedPointer<KcDatabase> &db, const QByteArray &sql, const QString &parameter = QString())
{
    KcTransaction transaction(db, KcTransaction::Mode::Read);
    const auto statement = transaction.connection().prepare(sql);
    if (!parameter.isNull())
        statement->bindText(parameter);
    // No row at all gives -1, which a COUNT(*) can't give: 0 means an empty table, -1 an empty
    // result. The foreign key check in albumArtistIsStored() relies on this.
    const int value = statement->step() ? statement->integer(0) : -1;
    transaction.commit();
    return value;
}

} // namespace

// One object runs all the tests against the one library instance, so what a test sets on the
// library lasts until init() sets it again. A test that wants to see what was stored saves, calls
// clean() and asks again, since before the cleaning the library still answers with the object it
// holds.
class TestKcAudioTrackCreator : public QObject
{
    Q_OBJECT

private:
    // Shared by all the tests, so files made here need names of their own. The directory goes away
    // with the test object.
    QTemporaryDir dir;
    QSharedPointer<KcDatabase> db;
    // Not owned: the instance that KcAudioLibrary::instance() hands out, fetched again by each
    // init().
    KcAudioLibrary *library = nullptr;

    // Makes the library run its periodic cleaning now. The slot is looked up by name at run time,
    // so a rename would still compile; metaObject() pins the name. The tests look at the caches
    // right afterwards and so need the call to be direct, which the default connection type makes
    // it when the caller and the library share a thread.
    void clean() { QMetaObject::invokeMethod(library, "onUpdateTimerTimeout"); }

private Q_SLOTS:
    // Qt Test calls this before each test function and, for data-driven ones, before each data
    // row. The schema is prepared before the library gets the database, so the library never works
    // on a file without its tables.
    void init()
    {
        QVERIFY(dir.isValid());
        core::KcHashFilesStorage::instance()->setRoot(dir.filePath(QStringLiteral("files")));
        // The file is named after the test function, which keeps the tests apart, but the data
        // rows of one function share a file. From the second row on, the schema is therefore
        // prepared on a database that already has it.
        db = KcDatabase::open(dir.filePath(QStringLiteral("%1.data").arg(QTest::currentTestFunction())));
        library::KcLibrarySchema::prepare(db);
        KcAudioLibrary::setDatabase(db);
        library = KcAudioLibrary::instance();
        // rawText() installs a decoder in the shared instance; without this reset it would change
        // the texts of the tests that run later.
        library->setTextDecoder(KcAudioLibrary::TextDecoder());
    }

    // Pins the names and method positions that callers going through the meta-object depend on.
    // Adding, removing or reordering signals or slots ahead of the two checked ones shifts their
    // index and fails here.
    void metaObject()
    {
        QCOMPARE(library->metaObject()->className(), "library::audio::KcAudioLibrary");
        // With several base classes, the interface part can lie at another address than the
        // library object itself. The cast by name has to give the same address as the compiler's
        // own conversion.
        KiAudioTrackCreator *creator = library;
        QCOMPARE(library->qt_metacast("sdk::library::audio::KiAudioTrackCreator"),
                 static_cast<void *>(creator));
        // The index counts from methodOffset(), the end of the inherited methods, so additions to
        // the base class don't disturb it.
        QCOMPARE(library->metaObject()->method(library->metaObject()->methodOffset() + 11).methodSignature(),
                 QByteArray("saveTracks(QList<QSharedPointer<sdk::library::audio::KiAudioTrack>>)"));
        QCOMPARE(library->metaObject()->method(library->metaObject()->methodOffset() + 23).methodSignature(),
                 QByteArray("onUpdateTimerTimeout()"));
    }

    void createTrack_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("exists");
        const QString existing = dir.filePath(QStringLiteral("there.mp3"));
        // Opening for writing creates the file, and the temporary closes it at the end of the
        // statement. It stays empty, as only its existence matters here.
        QFile(existing).open(QIODevice::WriteOnly);
        QTest::newRow("stream, capital prefix")
            << "HTTP://radio.example/stream" << int(TrackTypeStream) << false;
        // The prefix decides the type, not the .mp3 ending.
        QTest::newRow("ftp stream") << "ftp://host/a.mp3" << int(TrackTypeStream) << false;
        QTest::newRow("existing file") << existing << int(TrackTypeFile) << true;
        QTest::newRow("missing file")
            << dir.filePath(QStringLiteral("gone.mp3")) << int(TrackTypeFile) << false;
    }

    void createTrack()
    {
        QFETCH(QString, file);
        QFETCH(int, type);
        QFETCH(bool, exists);
        const QSharedPointer<KiAudioTrack> track = library->createTrack(file, 0);
        QVERIFY(track);
        // The name comes back as it was given: the capital prefix is recognised as a stream but
        // not rewritten.
        QCOMPARE(track->file(), file);
        QCOMPARE(track->type(), type);
        QCOMPARE(track->exists(), exists);
        QCOMPARE(library->createTrack(file, 0), track);
        // The second argument is part of the key: the same file with 1000 is a different track
        // from the one with 0.
        QVERIFY(library->createTrack(file, 1000) != track);
    }

    // Before storing every request gives the one object; after storing and
    // the cleaning, the stored row as a new object.
    void sameObjectUntilStored()
    {
        const QString file = dir.filePath(QStringLiteral("stored.mp3"));
        const QSharedPointer<KiAudioTrack> track = library->createTrack(file, 0);
        const QSharedPointer<KiAudioArtist> artist = library->artist(QStringLiteral("Stored Artist"));
        QCOMPARE(library->artist(QStringLiteral("Stored Artist")), artist);
        // Names are matched with their case, so this is a second artist.
        QVERIFY(library->artist(QStringLiteral("stored artist")) != artist);
        track->setArtist(artist);
        track->setAlbum(library->album(artist, QStringLiteral("Stored Album")));
        QCOMPARE(library->album(artist, QStringLiteral("Stored Album")), track->album());
        track->setGenre(library->genre(QStringLiteral("Stored Genre")));
        QVERIFY(library->saveTrack(track));
        QVERIFY(track->id() != 0);

        // Saving alone doesn't replace the object; only the cleaning after it lets go of a stored
        // track.
        QCOMPARE(library->createTrack(file, 0), track);
        clean();
        const QSharedPointer<KiAudioTrack> loaded = library->createTrack(file, 0);
        // The test still holds the old track, so its address can't have been reused and a
        // different pointer does mean a new object.
        QVERIFY(loaded != track);
        QCOMPARE(loaded->id(), track->id());
        QCOMPARE(loaded->artist()->name(), QStringLiteral("Stored Artist"));
        // From here on ids are compared, not pointers, since the entities too may have been loaded
        // anew from their rows.
        QCOMPARE(library->artist(QStringLiteral("Stored Artist"))->id(), artist->id());
        QCOMPARE(library->album(loaded->artist(), QStringLiteral("Stored Album"))->id(),
                 track->album()->id());
    }

    // A track whose file changes is the one object under its new name too,
    // whichever thread renames it.
    void renamedTrackStaysCached()
    {
        const QSharedPointer<KiAudioTrack> track =
            library->createTrack(dir.filePath(QStringLiteral("a.mp3")), 0);
        track->setFile(dir.filePath(QStringLiteral("b.mp3")));
        QCoreApplication::processEvents(); // the library hears of it on its next pass
        QCOMPARE(library->createTrack(dir.filePath(QStringLiteral("b.mp3")), 0), track);

        std::unique_ptr<QThread> renamer(
            QThread::create([&] { track->setFile(dir.filePath(QStringLiteral("c.mp3"))); }));
        renamer->start();
        // The thread has to be finished before the events are processed, so that the notice of the
        // rename is already waiting for the library.
        QVERIFY(renamer->wait(kctest::waitMs(10000)));
        QCoreApplication::processEvents();
        QCOMPARE(library->createTrack(dir.filePath(QStringLiteral("c.mp3")), 0), track);
    }

    void bitmapsAreStoredOnce()
    {
        // The bytes needn't decode as a picture: a bitmap is found by the MD5 of its raw data, and
        // that is all this test uses.
        const QByteArray data("not really a picture");
        const QSharedPointer<KiAudioBitmap> first = library->bitmap(data);
        QCOMPARE(library->bitmap(data), first);
        QCOMPARE(first->hash(),
                 QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex()));
        QVERIFY(library->saveBitmap(first));
        clean();
        // After the cleaning the same bytes have to lead to the stored row, hence the same id and
        // not a second bitmap.
        QCOMPARE(library->bitmap(data)->id(), first->id());
    }

    // A job asked to stop (the player quits) makes no picture: hashing,
    // storing and decoding a large cover would hold the quit up.
    void stoppedJobMakesNoBitmap()
    {
        // 8 << 20 is 8388608 bytes, a cover of 8 MiB.
        const QByteArray data(8 << 20, 'p');
        // An atomic carries the answer back: the thread checker does not see
        // QThread::wait()'s own hand-over.
        std::atomic<bool> made{true};
        std::unique_ptr<QThread> job(QThread::create([&] {
            // Waits until the request is visible in the job's own thread, so the call to bitmap()
            // comes after it on every run and the result doesn't depend on timing.
            while (!QThread::currentThread()->isInterruptionRequested())
                QThread::msleep(1);
            made = !library->bitmap(data).isNull();
        }));
        job->start();
        // Has to follow start(): a thread that isn't running ignores the request.
        job->requestInterruption();
        QVERIFY(job->wait(kctest::waitMs(10000)));
        QVERIFY(!made);
        const QString hash =
            QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
        // The storage names files by hash, so a missing file at this path shows that the data
        // wasn't written before the job gave up.
        QVERIFY(!QFile::exists(core::KcHashFilesStorage::instance()->path(hash)));
    }

    // The decoder turns text to upper case so that the results show it was used. Lengths are
    // passed without the terminating zero, such as 5 for "title".
    void rawText()
    {
        library->setTextDecoder(
            [](const char *text, int length) { return QString::fromLatin1(text, length).toUpper(); });
        const QSharedPointer<KiAudioTrack> track =
            library->createTrack(dir.filePath(QStringLiteral("raw.mp3")), 0);
        library->setTrackRawText(track, KiAudioTrackCreator::RawTextTitle, "title", 5);
        library->setTrackRawText(track, KiAudioTrackCreator::RawTextLyrics, "la la", 5);
        // A kind of 2 leaves the title and the lyrics alone, as the two comparisons below show.
        library->setTrackRawText(track, 2, "ignored", 7);
        QCOMPARE(track->title(), QStringLiteral("TITLE"));
        QCOMPARE(track->lyrics(), QStringLiteral("LA LA"));
        QCOMPARE(library->artistFromRawText("abc", 3)->name(), QStringLiteral("ABC"));
        // A length of zero gives a null name, not merely an empty one, whatever the pointer holds.
        QVERIFY(library->artistFromRawText("abc", 0)->name().isNull());
        // An album's hash is the MD5 of its artist's part, a colon and the title. Without an
        // artist the first part is "NoArtist", so the title "Live" hashes "NoArtist:Live".
        QCOMPARE(
            library->album(QSharedPointer<KiAudioArtist>(), QStringLiteral("Live"))->hash(),
            QString::fromLatin1(QCryptographicHash::hash("NoArtist:Live", QCryptographicHash::Md5).toHex()));
    }

    // Texts read from tags keep what their views can show: the short fields
    // a station title's length, the comment and the lyrics more, whether the
    // provider hands Unicode or 8-bit text; what is kept is what is stored,
    // and a longer name with the same start finds the same entity.
    void longTagTextsAreCut_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("raw");
        for (const int length : {1000, 100000, 1000000, 4000000})
            for (const bool raw : {false, true})
                QTest::addRow("%d %s", length, raw ? "8-bit" : "unicode") << length << raw;
    }
    void longTagTextsAreCut()
    {
        QFETCH(int, length);
        QFETCH(bool, raw);
        const QByteArray bytes(length, 'x');
        const QString text(length, QLatin1Char('x'));
        // The expected size is the text's own length or the limit, whichever is smaller, so the
        // same checks serve short and long rows. The explicit qsizetype matches what size()
        // returns, as QCOMPARE wants both sides of one type.
        const auto shortKept = std::min<qsizetype>(length, library::KcTagLimits::ShortText);
        const auto longKept = std::min<qsizetype>(length, library::KcTagLimits::LongText);
        // Compares two conditions: the short fields are cut exactly when the length is above 4096.
        // For 1000 both are false, for 100000 both are true, so a limit that no longer cuts the
        // long rows, or that cuts the short one, fails here.
        QCOMPARE(shortKept<length, length> 4096);
        // The rows share one database, so this can be the track that the row before stored; each
        // text is set anew before it is checked.
        const QSharedPointer<KiAudioTrack> track =
            library->createTrack(dir.filePath(QStringLiteral("long.mp3")), 0);
        QSharedPointer<KiAudioArtist> artist;
        // No decoder is installed at this point, and the sizes below count on one character for
        // each byte.
        if (raw) {
            library->setTrackRawText(track, KiAudioTrackCreator::RawTextTitle, bytes.constData(), length);
            library->setTrackRawText(track, KiAudioTrackCreator::RawTextComment, bytes.constData(), length);
            library->setTrackRawText(track, KiAudioTrackCreator::RawTextLyrics, bytes.constData(), length);
            artist = library->artistFromRawText(bytes.constData(), length);
            track->setAlbum(library->albumFromRawText(artist, bytes.constData(), length));
            track->setComposer(library->composerFromRawText(bytes.constData(), length));
            track->setGenre(library->genreFromRawText(bytes.constData(), length));
        } else {
            track->setTitle(text);
            track->setComment(text);
            track->setLyrics(text);
            artist = library->artist(text);
            track->setAlbum(library->album(artist, text));
            track->setComposer(library->composer(text));
            track->setGenre(library->genre(text));
        }
        track->setArtist(artist);
        QCOMPARE(track->title().size(), shortKept);
        QCOMPARE(track->comment().size(), longKept);
        QCOMPARE(track->lyrics().size(), longKept);
        QCOMPARE(artist->name().size(), shortKept);
        QCOMPARE(track->album()->title().size(), shortKept);
        QCOMPARE(track->composer()->name().size(), shortKept);
        QCOMPARE(track->genre()->name().size(), shortKept);
        // Only a cut text can ignore the extra letter, which then falls beyond the limit. At
        // length 1000 the 'y' would be kept and name another artist.
        if (shortKept < length) {
            QCOMPARE(library->artist(text + QLatin1Char('y'))->name(), artist->name());
            QCOMPARE(library->album(artist, text + QLatin1Char('y'))->hash(), track->album()->hash());
        }

        QVERIFY(library->saveTrack(track));
        clean();
        const QSharedPointer<KiAudioTrack> loaded = library->createTrack(track->file(), 0);
        QVERIFY(loaded != track);
        QCOMPARE(loaded->title().size(), shortKept);
        QCOMPARE(loaded->lyrics().size(), longKept);
        QCOMPARE(loaded->artist()->name().size(), shortKept);
        QCOMPARE(loaded->album()->title().size(), shortKept);
    }

    // A cut never leaves half of a character made of two UTF-16 units.
    void cutKeepsWholeCharacters()
    {
        // Four UTF-8 bytes that become two UTF-16 units, a high and a low surrogate.
        const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
        // The single leading unit puts each pair on an odd offset, so that an even limit falls
        // inside a pair. With a limit of 4, the text would grow to 1, 3, then 5 units; cutting at
        // 4 would split the second pair, so 3 units are kept.
        QString text = QStringLiteral("a");
        while (text.size() <= library::KcTagLimits::ShortText)
            text += face;
        const QSharedPointer<KiAudioTrack> track =
            library->createTrack(dir.filePath(QStringLiteral("face.mp3")), 0);
        track->setTitle(text);
        QCOMPARE(track->title().size(), library::KcTagLimits::ShortText - 1);
        // Ending on a low surrogate means that the last pair is whole.
        QVERIFY(track->title().back().isLowSurrogate());
    }

    // An album whose own artist differs from the track's, both new: the
    // album's artist is stored first, so the batch commits.
    void albumArtistIsStored()
    {
        const QSharedPointer<KiAudioTrack> track =
            library->createTrack(dir.filePath(QStringLiteral("va.mp3")), 0);
        track->setArtist(library->artist(QStringLiteral("Singer")));
        // Only the album refers to this artist, and it is never passed to a save itself, so its
        // row has to come from saving the track.
        const QSharedPointer<KiAudioArtist> albumArtist = library->artist(QStringLiteral("Various Artists"));
        track->setAlbum(library->album(albumArtist, QStringLiteral("Compilation")));
        QVERIFY(library->saveTracks({track}));
        QVERIFY(albumArtist->id() != 0);
        QCOMPARE(count(db, "SELECT \"artist\" FROM \"KcAudioAlbum\" WHERE \"title\"=?",
                       QStringLiteral("Compilation")),
                 int(albumArtist->id()));
        QCOMPARE(count(db, "PRAGMA foreign_key_check"), -1);
    }

    void saveSlots()
    {
        const QSharedPointer<KiAudioTrack> track =
            library->createTrack(dir.filePath(QStringLiteral("t.mp3")), 0);
        // The track's file was never created, and saving tags reports false.
        QVERIFY(!library->saveTags(track));
        QVERIFY(!library->saveTrack(QSharedPointer<KiAudioTrack>()));
        // A genre and a composer can be saved on their own, without a track that uses them.
        QVERIFY(library->saveGenre(library->genre(QStringLiteral("Solo Genre"))));
        QVERIFY(library->saveComposer(library->composer(QStringLiteral("Solo Composer"))));
        QCOMPARE(count(db, "SELECT COUNT(*) FROM \"KcAudioGenre\""), 1);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM \"KcAudioComposer\""), 1);
    }

    // Unlike createTrack(), each call makes a new track and stores it at once: two calls with the
    // same station and address give two ids without any save. Such a track also counts as
    // existing, while createTrack() gives a stream that doesn't.
    void streamTracks()
    {
        const QString url = QStringLiteral("http://radio.example/live");
        const QSharedPointer<KiAudioTrack> first = library->createStreamTrack(QStringLiteral("Radio"), url);
        const QSharedPointer<KiAudioTrack> second = library->createStreamTrack(QStringLiteral("Radio"), url);
        QVERIFY(first && second);
        QVERIFY(first->id() != 0 && second->id() != first->id());
        QVERIFY(first->exists());
        QCOMPARE(first->type(), int(TrackTypeStream));
        QCOMPARE(first->fileExtension(), QStringLiteral("STREAM"));
        QCOMPARE(first->station(), QStringLiteral("Radio"));
        // Without a database nothing can be stored, and the result is a null track. This has to
        // stay at the end, as the library has no database until the next init().
        KcAudioLibrary::setDatabase(QSharedPointer<KcDatabase>());
        QVERIFY(!library->createStreamTrack(QStringLiteral("Radio"), url));
    }

    // Threads asking for the same keys get one object each; saving tracks
    // that share new artists, albums and genres at the same time stores one
    // row for each of those.
    // Readers of an addition look a run of files up at once and read every
    // file into a track of their own, never one the library holds (another
    // job's, or one the interface shows); a stored file's becomes the
    // stored row once read. An entity asked for again is the one a reader
    // was given, the one of the others too.
    void readersLookRunsUpAtOnce()
    {
        const QString stored = QStringLiteral("/run/stored.mp3");
        const QSharedPointer<KiAudioTrack> saved = library->createTrack(stored, 0);
        QVERIFY(library->saveTrack(saved));
        // After the cleaning the first file is known by its row alone, while the test keeps the
        // old object for comparison.
        clean();
        const QSharedPointer<KiAudioTrack> held = library->createTrack(QStringLiteral("/run/held.mp3"), 0);
        // One file of each sort: stored in the database, held only in memory, and not known at
        // all.
        const QStringList run{stored, QStringLiteral("/run/held.mp3"), QStringLiteral("/run/new.mp3")};
        constexpr int threads = 4;
        QList<QSharedPointer<KiAudioTrack>> results[threads];
        QList<QSharedPointer<KiAudioArtist>> artists[threads];
        std::vector<std::thread> running;
        for (int t = 0; t < threads; ++t) {
            // The index is captured by value because the loop goes on changing it. Each thread
            // writes only its own element of the arrays, so they need no lock.
            running.emplace_back([&, t] {
                // Has to come before the createTrack() calls of the same thread: after it they
                // give the thread tracks of its own, where a plain call for held.mp3 would return
                // the held object.
                library->lookUpTracks(run);
                for (const QString &file : run)
                    results[t].append(library->createTrack(file, 0));
                // Takes the list by pointer and turns the entry of a stored file into the stored
                // row, which is why the first result has the saved id below while the other two
                // keep 0.
                library->takeStored(&results[t]);
                for (int i = 0; i < 2; ++i)
                    artists[t].append(library->artist(QStringLiteral("Run Artist")));
            });
        }
        for (std::thread &thread : running)
            thread.join();
        for (int t = 0; t < threads; ++t) {
            QCOMPARE(results[t].size(), 3);
            QCOMPARE(results[t][0]->id(), saved->id());
            QCOMPARE(results[t][0]->file(), stored);
            QVERIFY(results[t][0] != saved);
            QVERIFY(results[t][1] != held);
            QCOMPARE(results[t][1]->id(), 0u);
            QCOMPARE(results[t][2]->id(), 0u);
            // Comparing with the lower indexes only covers each pair of threads once, six pairs
            // for four threads.
            for (int other = 0; other < t; ++other) {
                for (int i = 0; i < 3; ++i)
                    QVERIFY(results[t][i] != results[other][i]);
            }
            // Artists, unlike the tracks, are shared: both requests of each thread have to give
            // the object that the first thread got.
            QCOMPARE(artists[t], QList<QSharedPointer<KiAudioArtist>>(2, artists[0][0]));
        }
        QCOMPARE(library->artist(QStringLiteral("Run Artist")), artists[0][0]);
    }

    void concurrentRequests()
    {
        constexpr int threads = 8;
        constexpr int perThread = 50;
        QList<QSharedPointer<KiAudioTrack>> results[threads];
        // Joined threads: the results are read after a join the thread
        // checker sees.
        std::vector<std::thread> running;
        for (int t = 0; t < threads; ++t) {
            running.emplace_back([&, t] {
                for (int i = 0; i < perThread; ++i) {
                    // The same 50 names in each thread, so the threads compete for one object
                    // each. These tracks are never saved and add no rows.
                    results[t].append(library->createTrack(QStringLiteral("/concurrent/%1.mp3").arg(i), 0));
                    const QSharedPointer<KiAudioArtist> artist =
                        library->artist(QStringLiteral("Shared %1").arg(i % 5));
                    // The thread's number is part of the path, as in /concurrent/3/7.mp3, so no
                    // other thread asks for this track.
                    const QSharedPointer<KiAudioTrack> own =
                        library->createTrack(QStringLiteral("/concurrent/%1/%2.mp3").arg(t).arg(i), 0);
                    own->setArtist(artist);
                    own->setAlbum(library->album(artist, QStringLiteral("Shared")));
                    own->setGenre(library->genre(QStringLiteral("Shared")));
                    QVERIFY(library->saveTrack(own));
                }
            });
        }
        for (std::thread &thread : running)
            thread.join();
        // The lists compare element by element as pointers, so each thread must have got the very
        // same objects in the same order.
        for (int t = 1; t < threads; ++t)
            QCOMPARE(results[t], results[0]);
        // 8 threads with 50 tracks of their own make 400 rows. The artists come from i % 5, so
        // there are 5; the album title is the same throughout but belongs to an artist, which
        // makes 5 albums; the genre is a single one.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM \"KcAudioTrack\""), threads * perThread);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM \"KcAudioArtist\""), 5);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM \"KcAudioAlbum\""), 5);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM \"KcAudioGenre\""), 1);
    }
};

// Supplies main() with the application object that processEvents() needs. The class is declared in
// a source file, so moc's output is included after it.
QTEST_MAIN(TestKcAudioTrackCreator)
#include "tst_kcaudiotrackcreator.moc"
