/*
 * Checks library entities through their public setters, getters and signals, comparing hashes with
 * MD5 values computed here from the expected text. Most tests build a fresh track, attach signal
 * spies once the setup is done, and then count what each setter emits. The hash watcher is the
 * exception: it is set for the class rather than for one track, and its calls arrive through the
 * event loop, so that test has to let events run and unset the watcher at its end. Further tests
 * look at how texts are stored, by capacity and address, and at album hashes and text matching.
 */
#include "library/audio/kcaudioalbum.h"
#include "library/audio/kcaudioartist.h"
#include "library/audio/kcaudiogenre.h"
#include "library/audio/kcaudiotrack.h"
#include "library/kclibraryentity.h"
#include "tests/fixtures/rarenumbers.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

using namespace library::audio;
namespace sla = sdk::library::audio;

namespace
{

// Hashes the UTF-8 bytes and gives 32 lower-case hex digits, so a comparison also fails when an
// entity uses another encoding or letter case.
QString md5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Records the hash changes delivered to it, as the library's slot would.
class HashWatcher : public QObject
{
    Q_OBJECT
public:
    // One entry per call, as the pair old hash, new hash, so that a test can compare the whole
    // sequence at once.
    QList<QStringList> changes;

public Q_SLOTS:
    void onTrackHashChanged(QString oldHash, QString newHash) { changes.append({oldHash, newHash}); }
};

// An album of a class the library does not know.
class ForeignAlbum : public sla::KiAudioAlbum
{
public:
    // The interface returns the id and the texts by reference, so they have to refer to members,
    // not temporaries.
    const unsigned int &id() const override { return m_id; }
    const QString &hash() const override { return m_text; }
    void setTitle(const QString &) override {}
    const QString &title() const override { return m_text; }
    void setArtist(QSharedPointer<sla::KiAudioArtist>) override {}
    QSharedPointer<sla::KiAudioArtist> artist() const override { return {}; }
    void setCover(QSharedPointer<sla::KiAudioBitmap>) override {}
    QSharedPointer<sla::KiAudioBitmap> cover() const override { return {}; }

private:
    unsigned int m_id = 0;
    QString m_text = QStringLiteral("Foreign");
};

using sdk::library::KiLibraryEntity;

QSharedPointer<KcAudioArtist> artistNamed(const QString &name)
{
    auto artist = QSharedPointer<KcAudioArtist>::create();
    artist->setName(name);
    return artist;
}

} // namespace

class TestKcLibraryEntity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void trackHash_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("start");
        // The text before hashing: the path with forward slashes, a colon and the start.
        QTest::addColumn<QString>("hashedText");
        QTest::newRow("plain") << "C:/Music/a.mp3" << 0 << "C:/Music/a.mp3:0";
        QTest::newRow("backslashes") << "C:\\Music\\a.mp3" << 0 << "C:/Music/a.mp3:0";
        QTest::newRow("start") << "/music/a.ape" << 5000 << "/music/a.ape:5000";
        QTest::newRow("stream") << "http://radio.example/live" << 0 << "http://radio.example/live:0";
        QTest::newRow("cyrillic") << "/музыка/песня.mp3" << 0 << "/музыка/песня.mp3:0";
        // Two chained substitutions: a "%1" in the path takes the start.
        QTest::newRow("percent one") << "/a%1b" << 7 << "/a7b:%2";
        // The text is built from "%1:%2". The path gives "/a%2b:%2", and the start then replaces
        // both places marked "%2", which leaves "/a7b:7".
        QTest::newRow("percent two") << "/a%2b" << 7 << "/a7b:7";
    }
    void trackHash()
    {
        QFETCH(QString, file);
        QFETCH(int, start);
        QFETCH(QString, hashedText);
        QCOMPARE(library::KcLibraryEntity::makeHash(file, start), md5(hashedText));
    }

    void newTrackDefaults()
    {
        KcAudioTrack track;
        QCOMPARE(track.id(), 0u);
        QCOMPARE(track.type(), 1);
        // QCOMPARE holds a null and an empty string to be equal, so null has to be asked for by
        // itself.
        QVERIFY(track.hash().isNull());
        QVERIFY(track.title().isNull());
        QVERIFY(!track.lastPlays().isValid());
        QVERIFY(!track.exists());
        // metaObject() answers with the nearest class that has its own Q_OBJECT. The interface's
        // name here means that neither the track nor a class between the two adds a meta-object.
        QCOMPARE(QString::fromLatin1(track.metaObject()->className()),
                 QStringLiteral("sdk::library::KiLibraryEntity"));
        const QMetaObject &meta = sdk::library::KiLibraryEntity::staticMetaObject;
        // methodOffset() is the number of inherited methods, so the difference counts only those
        // the interface declares itself.
        QCOMPARE(meta.methodCount() - meta.methodOffset(), 2);
        QCOMPARE(meta.method(meta.methodOffset()).methodSignature(), QByteArray("signalChanged()"));
        // Signals are numbered in the order of their declaration, so swapping the two in the
        // interface fails here.
        const QMetaMethod rehashed = meta.method(meta.methodOffset() + 1);
        QCOMPARE(rehashed.methodSignature(), QByteArray("signalHashChanged(QString,QString)"));
        QCOMPARE(rehashed.parameterNames(), (QList<QByteArray>{"oldHash", "newHash"}));
    }

    void settersSignalOnlyChanges()
    {
        KcAudioTrack track;
        QSignalSpy changed(&track, &sdk::library::KiLibraryEntity::signalChanged);
        QSignalSpy rehashed(&track, &sdk::library::KiLibraryEntity::signalHashChanged);
        track.setBitRate(320);
        track.setBitRate(320);
        track.setTitle(QStringLiteral("Song"));
        track.setTitle(QStringLiteral("Song"));
        track.setLastPlays(QDateTime(QDate(2012, 4, 28), QTime(9, 5, 7, 250)));
        // One signal each for the bit rate, the title and the last play; the repeated values add
        // none.
        QCOMPARE(changed.count(), 3);
        track.setAlbum(QSharedPointer<KcAudioAlbum>::create());
        track.setGenre(QSharedPointer<KcAudioGenre>::create());
        // Setting an album or a genre does not emit signalChanged, so the count stays at 3.
        QCOMPARE(changed.count(), 3);
        QCOMPARE(rehashed.count(), 0);
    }

    // Each number is the track's own: set beside another track's notes or
    // none, it signals on a real change only, leaves the others and the
    // texts kept beside it alone, and goes back to the initial value.
    void rareNumbersChangeAlone_data()
    {
        // An index into rareNumbers, whose entries hold a setter, a getter and the initial value.
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("comment");
        QTest::newRow("stream") << 0 << 3 << false;
        QTest::newRow("type zero") << 0 << 0 << true;
        QTest::newRow("start") << 1 << 5000 << false;
        QTest::newRow("start beside a comment") << 1 << 5000 << true;
        QTest::newRow("rating") << 2 << 4 << false;
        QTest::newRow("negative rating beside a comment") << 2 << -1 << true;
        QTest::newRow("plays count") << 3 << 12 << false;
        // The largest int has to come back unclipped.
        QTest::newRow("plays count beside a comment") << 3 << 2147483647 << true;
    }
    void rareNumbersChangeAlone()
    {
        QFETCH(int, number);
        QFETCH(int, value);
        QFETCH(bool, comment);
        const RareNumber &rare = rareNumbers[number];
        KcAudioTrack track;
        track.setFile(QStringLiteral("/music/a.ape"));
        if (comment)
            track.setComment(QStringLiteral("live"));
        // Attached after the file and the comment are set, so that their signals are not counted.
        QSignalSpy changed(&track, &KiLibraryEntity::signalChanged);
        (track.*rare.set)(rare.initial);
        // Setting the value a new track already reports is no change, even though it was never set
        // before.
        QCOMPARE(changed.count(), 0);
        (track.*rare.set)(value);
        (track.*rare.set)(value);
        QCOMPARE(changed.count(), 1);
        QCOMPARE((track.*rare.get)(), value);
        // Entries are told apart by address, so the loop variable has to stay a reference; a copy
        // would never be equal to &rare.
        for (const RareNumber &other : rareNumbers)
            if (&other != &rare)
                QCOMPARE((track.*other.get)(), other.initial);
        QCOMPARE(track.comment(), comment ? QStringLiteral("live") : QString());

        const KcAudioTrack fresh;
        QCOMPARE((fresh.*rare.get)(), rare.initial);
        (track.*rare.set)(rare.initial);
        // Going back to the initial value is a real change and signals like one: 1 before, 2 now.
        QCOMPARE(changed.count(), 2);
        QCOMPARE((track.*rare.get)(), rare.initial);
        // Only the start goes into the hash. Its rows went from ":0" to ":5000" and are back at
        // ":0" here; the other numbers never moved it.
        QCOMPARE(track.hash(), md5(QStringLiteral("/music/a.ape:0")));
    }

    void fileAndStartRehash()
    {
        KcAudioTrack track;
        track.setFile(QStringLiteral("C:\\Music\\a.ape"));
        const QString first = track.hash();
        QCOMPARE(first, md5(QStringLiteral("C:/Music/a.ape:0")));

        QSignalSpy changed(&track, &sdk::library::KiLibraryEntity::signalChanged);
        QSignalSpy rehashed(&track, &sdk::library::KiLibraryEntity::signalHashChanged);
        track.setFile(QStringLiteral("C:/Music/a.ape")); // same hash, other separators
        // The path differs as text, which counts as a change, but both spellings hash as
        // "C:/Music/a.ape:0", so no hash signal follows.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(rehashed.count(), 0);

        track.setStart(5000);
        QCOMPARE(changed.count(), 2);
        // The start is part of the hashed text, so this one call emits both signals.
        QCOMPARE(rehashed.count(), 1);
        QCOMPARE(rehashed.at(0).at(0).toString(), first);
        QCOMPARE(rehashed.at(0).at(1).toString(), md5(QStringLiteral("C:/Music/a.ape:5000")));
        QCOMPARE(track.hash(), md5(QStringLiteral("C:/Music/a.ape:5000")));
    }

    // Hash changes reach the watcher queued, together and in order; those
    // that waited for a watcher that went reach the next one, and changes
    // after it still arrive. A track's first hash is no change: no cache
    // holds it under an older one.
    void hashChangesReachTheWatcher()
    {
        KcAudioTrack track;
        auto gone = std::make_unique<HashWatcher>();
        library::KcLibraryEntity::setHashWatcher(gone.get());
        QVERIFY(track.hash().isEmpty());
        // Goes from no hash to the first one, which is not reported; the next setFile makes the
        // first change, from a to b.
        track.setFile(QStringLiteral("/music/a.ape"));
        const QString a = track.hash();
        track.setFile(QStringLiteral("/music/b.ape"));
        // No event has been processed since the change, so this watcher goes before it could be
        // told.
        gone.reset();

        HashWatcher watcher;
        library::KcLibraryEntity::setHashWatcher(&watcher);
        const QString b = track.hash();
        track.setFile(QStringLiteral("/music/c.ape"));
        // Two changes are waiting by now. A direct call from setFile would already have filled the
        // list.
        QVERIFY(watcher.changes.isEmpty());
        // QTRY_COMPARE processes events while it waits, which is what delivers the queued calls.
        QTRY_COMPARE(watcher.changes.size(), 2);
        QCOMPARE(watcher.changes, (QList<QStringList>{{a, b}, {b, track.hash()}}));
        // The watcher is a local object while the setting belongs to the class, so it is taken
        // back before the object goes.
        library::KcLibraryEntity::setHashWatcher(nullptr);
    }

    // Tracks share one copy of each extension; past the shared copies' bound
    // an odd extension stays with its track, and each keeps its own.
    void fileExtensionsBeyondTheSharedOnes()
    {
        KcAudioTrack first;
        KcAudioTrack second;
        first.setFileExtension(QStringLiteral("mp3"));
        second.setFileExtension(QStringLiteral("mp3"));
        // Compares addresses, not texts: both getters have to refer to the same QString object.
        QCOMPARE(&first.fileExtension(), &second.fileExtension());

        std::vector<std::unique_ptr<KcAudioTrack>> odd;
        for (int i = 0; i < 300; ++i) {
            // Held by pointer because a QObject can be neither copied nor moved, as a growing
            // vector would need.
            odd.push_back(std::make_unique<KcAudioTrack>());
            odd.back()->setFileExtension(QStringLiteral("x%1").arg(i));
        }
        // Checked only after all 300 are set, so that a later extension overwriting an earlier one
        // would show.
        for (int i = 0; i < 300; ++i)
            QCOMPARE(odd[i]->fileExtension(), QStringLiteral("x%1").arg(i));
        QSignalSpy changed(odd.back().get(), &sdk::library::KiLibraryEntity::signalChanged);
        odd.back()->setFileExtension(QStringLiteral("x299"));
        odd.back()->setFileExtension(QStringLiteral("mp3"));
        // "x299" was already set and stays silent; only the move to "mp3" counts.
        QCOMPARE(changed.count(), 1);
        // A track that kept an extension of its own goes over to the shared copy, and below back
        // to its own.
        QCOMPARE(&odd.back()->fileExtension(), &first.fileExtension());
        odd.back()->setFileExtension(QStringLiteral("x299"));
        QCOMPARE(odd.back()->fileExtension(), QStringLiteral("x299"));
    }

    // A text made by appending has room to grow; a track keeps it in a
    // block of its own length (a large addition's tracks would otherwise
    // hold up to twice their texts' size), and shares a text without such
    // room instead of copying it.
    void textsAreKeptWithoutRoomToGrow_data()
    {
        // Chooses the setter and the getter in the two switches below, which have to agree on the
        // numbers.
        QTest::addColumn<int>("field");
        QTest::newRow("title") << 0;
        QTest::newRow("file") << 1;
        QTest::newRow("original title") << 2;
        QTest::newRow("comment") << 3;
        QTest::newRow("lyrics") << 4;
    }
    void textsAreKeptWithoutRoomToGrow()
    {
        QFETCH(int, field);
        KcAudioTrack track;
        const auto set = [&](const QString &text) {
            switch (field) {
            case 0:
                return track.setTitle(text);
            case 1:
                return track.setFile(text);
            case 2:
                return track.setOriginalTitle(text);
            case 3:
                return track.setComment(text);
            default:
                return track.setLyrics(text);
            }
        };
        const auto kept = [&]() -> const QString & {
            switch (field) {
            case 0:
                return track.title();
            case 1:
                return track.file();
            case 2:
                return track.originalTitle();
            case 3:
                return track.comment();
            default:
                return track.lyrics();
            }
        };
        QString grown = QStringLiteral("/music/The Band/Greatest Hits/");
        grown += QStringLiteral("01 - Song.mp3");
        // A precondition of the test: without spare room here, the capacity check below would
        // prove nothing.
        QVERIFY(grown.capacity() > grown.size());
        set(grown);
        QCOMPARE(kept(), grown);
        QCOMPARE(kept().capacity(), kept().size());

        // Built from a pointer and a length, the text gets a block without spare room. Leaving out
        // the last four characters, ".mp3", makes it differ from the text already set, so the
        // setter has something to change.
        const QString tight(grown.constData(), grown.size() - 4);
        set(tight);
        // The same address means that the track shares the caller's block.
        QCOMPARE(kept().constData(), tight.constData());
    }

    void relationsOfForeignClassesAreDropped()
    {
        KcAudioTrack track;
        track.setAlbum(QSharedPointer<KcAudioAlbum>::create());
        QVERIFY(track.album());
        track.setAlbum(QSharedPointer<ForeignAlbum>::create());
        // The foreign album implements the interface and still is not kept. The track ends with no
        // album, not with the one set before.
        QVERIFY(!track.album());

        KcAudioAlbum album;
        album.setTitle(QStringLiteral("Live"));
        // While no artist is set, the word "NoArtist" stands in its place in the hashed text.
        QCOMPARE(album.hash(), md5(QStringLiteral("NoArtist:Live")));
        album.setArtist(artistNamed(QStringLiteral("Band")));
        QCOMPARE(album.hash(), md5(QStringLiteral("Band:Live")));
        album.setTitle(QStringLiteral("Live"));
        QCOMPARE(album.hash(), md5(QStringLiteral("Band:Live")));
        // Renaming the artist keeps the album's hash.
        qSharedPointerDynamicCast<KcAudioArtist>(album.artist())->setName(QStringLiteral("Other"));
        QCOMPARE(album.hash(), md5(QStringLiteral("Band:Live")));
        // An artist without a name is not the same as no artist: the part before the colon is
        // empty, not "NoArtist".
        QCOMPARE(KcAudioAlbum::makeHash(artistNamed(QString()), QStringLiteral("X")),
                 md5(QStringLiteral(":X")));
    }

    void matches_data()
    {
        QTest::addColumn<QString>("text");
        // The result expected for a track with only a title and a file; "full" is the one after
        // comment, artist, album and genre are set.
        QTest::addColumn<bool>("bare");
        QTest::addColumn<bool>("full");
        QTest::newRow("empty") << "" << true << true;
        // Matches part of "live recording" whatever the letter case.
        QTest::newRow("comment") << "LIVE REC" << false << true;
        QTest::newRow("artist") << "band" << false << true;
        QTest::newRow("album") << "Greatest" << false << true;
        QTest::newRow("genre") << "jAzZ" << false << true;
        QTest::newRow("title is not searched") << "Song" << false << false;
        QTest::newRow("file is not searched") << "music" << false << false;
    }
    void matches()
    {
        QFETCH(QString, text);
        QFETCH(bool, bare);
        QFETCH(bool, full);
        KcAudioTrack track;
        track.setTitle(QStringLiteral("Song"));
        track.setFile(QStringLiteral("/music/song.mp3"));
        // The artist, album and genre are still null here, so the search has to cope with each of
        // them missing.
        QCOMPARE(track.matches(text), bare);

        track.setComment(QStringLiteral("live recording"));
        track.setArtist(artistNamed(QStringLiteral("The Band")));
        auto album = QSharedPointer<KcAudioAlbum>::create();
        album->setTitle(QStringLiteral("Greatest Hits"));
        track.setAlbum(album);
        auto genre = QSharedPointer<KcAudioGenre>::create();
        genre->setName(QStringLiteral("Jazz"));
        track.setGenre(genre);
        QCOMPARE(track.matches(text), full);
    }
};

// Queued calls need an event loop, which the QCoreApplication created here provides without a
// display. The moc file is included because the Q_OBJECT classes are defined in this source file.
QTEST_GUILESS_MAIN(TestKcLibraryEntity)
#include "tst_kclibraryentity.moc"
