/*
 * Checks the APE track provider as a loaded plug-in, with KcRawTag also called directly for
 * damaged tags. The tests build small files in a temporary folder, let the provider make a track
 * from them, and compare the track's values and the raw bytes that reached a recording creator.
 * That creator is replaced before each test function and data row, so its lists hold the current
 * run's calls, while the provider and the folder are shared by the whole run. Expected calls are
 * written in the same hexadecimal form as the recorded ones, so a difference in encoding shows
 * byte by byte.
 */
#include "plugins/apereader/kcapetagreader.h"
#include "plugins/apereader/kccoverartitem.h"
#include "plugins/apereader/kcrawtag.h"
#include "sdk/keplugintype.h"
#include "sdk/library/audio/kiaudiotrackproviderplugin.h"
#include "tests/fixtures/kcbuildtree.h"
#include "tests/plugins/apereader/apetestfile.h"
#include "tests/plugins/apereader/entitycreator.h"

#include <QBuffer>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTextCodec>
#include <QtTest>

using namespace apetestfile;
using namespace sdk::library::audio;

namespace
{

// Builds the 128-byte block that stands at the end of a file. The comment is always the word
// "comment", so a test that reads this tag has to expect that text too.
QByteArray id3v1(const QByteArray &title, const QByteArray &artist, const QByteArray &album,
                 const QByteArray &year, int track, int genre)
{
    // The last argument cuts texts that are too long, which keeps the later fields at their fixed
    // offsets.
    auto field = [](const QByteArray &text, int size) { return text.leftJustified(size, '\0', true); };
    // The zero after the 28-byte comment is what lets a reader take the next byte as a track
    // number instead of comment text.
    return "TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4) +
           field("comment", 28) + '\0' + char(track) + char(genre);
}

QByteArray cp1251(const QString &text)
{
    return QTextCodec::codecForName("Windows-1251")->fromUnicode(text);
}

// Records the raw texts it is given, as hexadecimal bytes.
class RecordingCreator final : public EntityCreator
{
public:
    QStringList calls; // "what: bytes as hex"
    // Stays null until an album is made, and also when the album is made without an artist.
    QSharedPointer<KiAudioArtist> albumArtist;

    QSharedPointer<KiAudioAlbum> albumFromRawText(QSharedPointer<KiAudioArtist> artist, const char *text,
                                                  int length) override
    {
        // The artist is noted before the call goes on to the base class, which still makes the
        // real album.
        albumArtist = artist;
        return EntityCreator::albumFromRawText(artist, text, length);
    }
    // Records the text without storing it in the track, so tests look at calls, not at the track's
    // title or comment.
    void setTrackRawText(QSharedPointer<KiAudioTrack>, int field, const char *text, int length) override
    {
        // The parameter named text hides the method of the same name, so the method has to be
        // reached through this.
        this->text(field == RawTextTitle     ? "title"
                   : field == RawTextComment ? "comment"
                                             : "other",
                   text, length);
    }

protected:
    // Logs the label and the bytes in the order they arrive. The result is read as Latin-1, which
    // maps each byte to one character and so cannot fail on any encoding.
    QString text(const char *what, const char *text, int length) override
    {
        calls.append(QString::fromLatin1(what) + QStringLiteral(": ") +
                     QString::fromLatin1(QByteArray(text, length).toHex(' ')));
        return QString::fromLatin1(text, length);
    }
};

// Must produce exactly the format that RecordingCreator::text() logs, since the tests compare the
// two as strings: call("title", "AB") gives "title: 41 42".
QString call(const char *what, const QByteArray &bytes)
{
    return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLatin1(bytes.toHex(' '));
}

} // namespace

class TestMonkeyAudioTrackProvider : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void describesItself();
    void handsTagTextOverAsRawBytes();
    void albumWithoutArtistGetsNoArtist();
    void numbers_data();
    void numbers();
    void technicalValues_data();
    void technicalValues();
    void fileSizePastIntIsCapped();
    void readsId3v1WhenThereIsNoApeTag();
    void apeTagBeforeId3v1Wins();
    void fileNotStartingWithMacGetsNoValues();
    void unreadableFileStillGivesOneTrack();
    void coverSkipsFileNamePrefix_data();
    void coverSkipsFileNamePrefix();
    void coverNeedsItemAndAlbum();
    void damagedTagsAreRefused_data();
    void damagedTagsAreRefused();
    void damagedTagItemKeepsEarlierItems();

private:
    // Creates or overwrites a file in the temporary folder and answers its full path.
    QString write(const QString &name, const QByteArray &content);
    // Answers null unless the provider made exactly one track, so a check for non-null also checks
    // the count.
    QSharedPointer<KiAudioTrack> create(const QString &file);

    QPluginLoader loader{kctree::bin("/plugins/apereader.so")};
    KiAudioTrackProviderPlugin *provider = nullptr;
    // Owned by this class. The provider is given the bare pointer, so the object must live as long
    // as the provider may call it.
    RecordingCreator *creator = nullptr;
    QTemporaryDir dir;
};

void TestMonkeyAudioTrackProvider::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY2(loader.load(), qPrintable(loader.errorString()));
    provider = qobject_cast<KiAudioTrackProviderPlugin *>(loader.instance());
    QVERIFY(provider);
}

void TestMonkeyAudioTrackProvider::cleanupTestCase()
{
    // Deleting is harmless when no creator was made, which is the case if initTestCase failed,
    // because the pointer starts as null.
    delete creator;
    loader.unload();
}

// Qt Test runs this before each test function and each data row. Between the delete and
// setTrackCreator the provider still has the old pointer, so no provider call may be put in
// between.
void TestMonkeyAudioTrackProvider::init()
{
    delete creator;
    creator = new RecordingCreator;
    provider->setTrackCreator(creator, {});
}

QString TestMonkeyAudioTrackProvider::write(const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // A failed write ends the whole run through qFatal, because QVERIFY returns without a value
    // and cannot be used in a function that returns one.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    // The QFile closes when it goes out of scope, so the content is on disk by the time the caller
    // uses the path.
    return path;
}

QSharedPointer<KiAudioTrack> TestMonkeyAudioTrackProvider::create(const QString &file)
{
    const KdAudioTracks tracks = provider->createTracks(file);
    return tracks.size() == 1 ? tracks.first() : QSharedPointer<KiAudioTrack>();
}

void TestMonkeyAudioTrackProvider::describesItself()
{
    QObject *object = loader.instance();
    QCOMPARE(object->metaObject()->className(), "KcMonkeyAudioTrackProviderPlugin");
    // The object must answer both to the C++ name of the interface and to its interface id; the
    // cast in initTestCase relies on the latter.
    QVERIFY(object->qt_metacast("sdk::library::audio::KiAudioTrackProviderPlugin"));
    QVERIFY(object->qt_metacast(KiAudioTrackProviderPlugin_iid));
    QCOMPARE(provider->type(), int(PluginTypeTrackProvider));
    QCOMPARE(provider->uuid(), QUuid("{60674D40-1590-4407-84E4-8EFC1E61017E}"));
    QCOMPARE(provider->name(), QStringLiteral("Monkey's Audio Provider"));
    QCOMPARE(provider->description(), QStringLiteral("Provide tracks for Monkey's Audio files"));
    QCOMPARE(provider->version(), QStringLiteral("2012.1"));
    QCOMPARE(provider->vendor(), QStringLiteral("Tormalin Software"));
    QVERIFY(provider->icon().isNull() && provider->image().isNull());
    // The extra parentheses keep the commas inside the braces from being taken as further macro
    // arguments.
    QCOMPARE(provider->supportedFormats(),
             (QList<QPair<QString, QString>>{{QStringLiteral("*.ape"), QStringLiteral("Monkey's Audio")}}));
    QVERIFY(!provider->isContainerProvider());
    QVERIFY(!provider->reservedFlag());
    QVERIFY(provider->reservedList(1, 2).isEmpty());
    QVERIFY(!provider->reservedOperation(1, 2));
    QVERIFY(!provider->reservedTrackOperation({}));
}

// Every text field reaches the creator byte for byte, whatever its encoding,
// in the order title, artist, album, composer, genre, comment.
void TestMonkeyAudioTrackProvider::handsTagTextOverAsRawBytes()
{
    // One tag mixes three encodings on purpose: if the reader converted any text itself, at least
    // one of the recorded byte strings would differ.
    const QByteArray title = cp1251(QStringLiteral("Группа крови"));
    const QByteArray artist = QStringLiteral("Кино").toUtf8();
    const QByteArray album = cp1251(QStringLiteral("Группа крови"));
    const QByteArray composer = QTextCodec::codecForName("KOI8-R")->fromUnicode(QStringLiteral("Цой"));
    // The items are out of order and their keys differ in case, so the expected order must come
    // from the provider and the keys must be matched without regard to case.
    const QString path = write("tags.ape", apeHeader(2, 44100, 44100) + apeTag({{"GENRE", "Rock"},
                                                                                {"Comment", "\xEE\xEA"},
                                                                                {"Album", album},
                                                                                {"Title", title},
                                                                                {"composer", composer},
                                                                                {"Artist", artist}}));
    const QSharedPointer<KiAudioTrack> track = create(path);
    QVERIFY(track);
    QCOMPARE(creator->calls,
             (QStringList{call("title", title), call("artist", artist), call("album", album),
                          call("composer", composer), call("genre", "Rock"), call("comment", "\xEE\xEA")}));
    QVERIFY(track->artist());
    // The album has to be made with the artist object the track already has, not with a second
    // one.
    QCOMPARE(creator->albumArtist, track->artist());
    QVERIFY(track->album() && track->composer() && track->genre());
}

void TestMonkeyAudioTrackProvider::albumWithoutArtistGetsNoArtist()
{
    create(write("album.ape", apeHeader(2, 44100, 44100) + apeTag({{"Album", "Blue"}})));
    // A missing artist item must cause no call at all, not a call with an empty text.
    QCOMPARE(creator->calls, QStringList{call("album", "Blue")});
    QVERIFY(!creator->albumArtist);
}

void TestMonkeyAudioTrackProvider::numbers_data()
{
    QTest::addColumn<QByteArray>("track");
    QTest::addColumn<QByteArray>("year");
    QTest::addColumn<int>("trackNumber");
    QTest::addColumn<int>("yearNumber");

    // The part before the slash is the track number and the total after it is dropped, so "7/12"
    // gives 7.
    QTest::newRow("7/12, 1999") << QByteArray("7/12") << QByteArray("1999") << 7 << 1999;
    QTest::newRow("spaced slash") << QByteArray(" 7 / 12 ") << QByteArray("1999") << 7 << 1999;
    QTest::newRow("leading zero") << QByteArray("07") << QByteArray("0999") << 7 << 999;
    // Text that is not a number as a whole counts as 0: "2012-05" does not become 2012, and the
    // "a" before the slash does not let the 12 be used.
    QTest::newRow("letter before slash, year and month")
        << QByteArray("a/12") << QByteArray("2012-05") << 0 << 0;
    QTest::newRow("empty") << QByteArray("") << QByteArray("") << 0 << 0;
}

void TestMonkeyAudioTrackProvider::numbers()
{
    QFETCH(QByteArray, track);
    QFETCH(QByteArray, year);
    QFETCH(int, trackNumber);
    QFETCH(int, yearNumber);

    // No such file is written, but a path that cannot be read still gives one track, which is then
    // pointed at the real file.
    const QSharedPointer<KiAudioTrack> created = create(QStringLiteral("placeholder"));
    QVERIFY(created);
    // The track starts with values other than 0, so the rows that expect 0 prove that
    // readTrackInfo overwrites old numbers instead of leaving them.
    created->setTrackNumber(5);
    created->setYear(1900);
    created->setFile(
        write("numbers.ape", apeHeader(2, 44100, 44100) + apeTag({{"Track", track}, {"Year", year}})));
    provider->readTrackInfo(created);
    QCOMPARE(created->trackNumber(), trackNumber);
    QCOMPARE(created->year(), yearNumber);
}

void TestMonkeyAudioTrackProvider::technicalValues_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<quint32>("sampleFrames");
    QTest::addColumn<int>("length");

    // Lengths are rounded to the nearest second: 15992 / 8000 is 1.999 s and gives 2, 11992 / 8000
    // is 1.499 s and gives 1, and 7992 / 8000 is 0.999 s and gives 1, not 0.
    QTest::newRow("1999 ms, upper-case suffix") << "one.APE" << 1 << 8000 << quint32(15992) << 2;
    QTest::newRow("1499 ms") << "half.ape" << 1 << 8000 << quint32(11992) << 1;
    QTest::newRow("999 ms") << "short.ape" << 2 << 8000 << quint32(7992) << 1;
    QTest::newRow("three minutes") << "long.ape" << 2 << 44100 << quint32(44100 * 180) << 180;
}

void TestMonkeyAudioTrackProvider::technicalValues()
{
    QFETCH(QString, name);
    QFETCH(int, channels);
    QFETCH(int, sampleRate);
    QFETCH(quint32, sampleFrames);
    QFETCH(int, length);

    const QByteArray content = apeHeader(channels, sampleRate, sampleFrames);
    const QSharedPointer<KiAudioTrack> track = create(write(name, content));
    QVERIFY(track);
    // The file holds a header and no tag, so no text may reach the creator.
    QVERIFY(creator->calls.isEmpty());
    // The suffix keeps the case it has in the file name, so "one.APE" must give "APE".
    QCOMPARE(track->fileExtension(), QFileInfo(name).suffix());
    QCOMPARE(track->fileSize(), int(content.size()));
    QCOMPARE(track->channels(), channels);
    QCOMPARE(track->sampleRate(), sampleRate);
    QCOMPARE(track->length(), length);
    QVERIFY(track->bitRate() >= 0);
}

// The library keeps the size in an int: a larger file gets the largest int,
// not a negative size.
void TestMonkeyAudioTrackProvider::fileSizePastIntIsCapped()
{
    QFile file(write("huge.ape", apeHeader(2, 44100, 44100)));
    // The shift is done in 64 bits because 3 GiB, 3221225472, does not fit an int, whose largest
    // value is 2147483647. Growing the file fills it with zeros, which take no disk space where
    // sparse files exist; where the resize fails, the test is skipped.
    if (!file.resize(qint64(3) << 30))
        QSKIP("no sparse file of 3 GiB here");
    const QSharedPointer<KiAudioTrack> track = create(file.fileName());
    // The file goes before the checks, since a failed check would leave the function at once.
    file.remove();
    QVERIFY(track);
    QCOMPARE(track->fileSize(), INT_MAX);
    QCOMPARE(track->channels(), 2);
}

void TestMonkeyAudioTrackProvider::readsId3v1WhenThereIsNoApeTag()
{
    const QByteArray title = cp1251(QStringLiteral("Звезда по имени Солнце"));
    // Two spaces follow the title and the album is empty. The calls expected below have the title
    // without the spaces and no album call.
    const QString path =
        write("id3.ape", apeHeader(2, 44100, 44100) +
                             id3v1(title + "  ", cp1251(QStringLiteral("Кино")), "", "1989", 3, 17));
    const QSharedPointer<KiAudioTrack> track = create(path);
    QVERIFY(track);
    QCOMPARE(creator->calls,
             (QStringList{call("title", title), call("artist", cp1251(QStringLiteral("Кино"))),
                          call("genre", "Rock"), call("comment", "comment")}));
    QCOMPARE(track->trackNumber(), 3);
    QCOMPARE(track->year(), 1989);
    QCOMPARE(track->channels(), 2);
}

void TestMonkeyAudioTrackProvider::apeTagBeforeId3v1Wins()
{
    // The second block offers an artist and a track number that the APE tag lacks. The single
    // expected call shows that the two tags are not merged, not even to fill gaps.
    create(write("both.ape", apeHeader(2, 44100, 44100) + apeTag({{"Title", "APE"}}) +
                                 id3v1("ID3", "Artist", "", "", 1, 255)));
    QCOMPARE(creator->calls, QStringList{call("title", "APE")});
}

void TestMonkeyAudioTrackProvider::fileNotStartingWithMacGetsNoValues()
{
    // Three bytes in front move the header away from the start of the file. The APE tag at the end
    // is intact, so the empty results show that the provider looks at the start before it reads
    // any tag.
    const QString path =
        write("tagged-in-front.ape", "ID3" + apeHeader(2, 44100, 44100) + apeTag({{"Title", "x"}}));
    const QSharedPointer<KiAudioTrack> track = create(path);
    QVERIFY(track);
    // The track still knows its file, although everything read from the content stays at its
    // default.
    QCOMPARE(track->file(), path);
    QVERIFY(creator->calls.isEmpty());
    QCOMPARE(track->fileExtension(), QString());
    QCOMPARE(track->fileSize(), 0);
    QCOMPARE(track->channels(), 0);
    QCOMPARE(track->sampleRate(), 0);
    QCOMPARE(track->length(), 0);
}

void TestMonkeyAudioTrackProvider::unreadableFileStillGivesOneTrack()
{
    // Covers a path that does not exist, an empty file and a header cut to 30 bytes. In each case
    // the list must hold one track and no text may be handed over.
    QVERIFY(create(dir.filePath("missing.ape")));
    QVERIFY(create(write("empty.ape", QByteArray())));
    QVERIFY(create(write("truncated.ape", apeHeader(2, 44100, 44100).left(30))));
    QVERIFY(creator->calls.isEmpty());
}

void TestMonkeyAudioTrackProvider::coverSkipsFileNamePrefix_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("image");

    // Both images hold zero bytes, so their lengths, 11 and 16, must be given; the literals alone
    // would end at the first zero.
    const QByteArray jpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11);
    const QByteArray png("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR", 16);
    QTest::newRow("name and JPEG") << "cover.jpg" + QByteArray(1, '\0') + jpeg << jpeg;
    QTest::newRow("Cyrillic name and PNG") << QStringLiteral("обложка.png").toUtf8() + '\0' + png << png;
    // Here the zero that ends the name is the first byte of the value, so one byte is skipped.
    QTest::newRow("empty name") << QByteArray(1, '\0') + jpeg << jpeg;
    // With no name in front, cutting at the first zero would remove five bytes of the JPEG, or
    // nine of the PNG. The rows therefore need the reader to recognise an image at the very start
    // of the value.
    QTest::newRow("JPEG without name") << jpeg << jpeg;
    QTest::newRow("PNG without name") << png << png;
}

void TestMonkeyAudioTrackProvider::coverSkipsFileNamePrefix()
{
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, image);

    // The Album item is needed because the cover is stored in the track's album.
    const QString path = write("cover.ape", apeHeader(2, 44100, 44100) +
                                                apeTag({{"Album", "A"}, {"Cover Art (Front)", value}}));
    const QSharedPointer<KiAudioTrack> track = create(path);
    QVERIFY(track && track->album());
    QVERIFY(provider->readCover(track));
    // The list must hold one bitmap, equal to the image alone; it starts empty for each row
    // because init() makes a new creator.
    QCOMPARE(creator->bitmaps, QList<QByteArray>{image});
    QVERIFY(track->album()->cover());
}

void TestMonkeyAudioTrackProvider::coverNeedsItemAndAlbum()
{
    const QSharedPointer<KiAudioTrack> withoutCover =
        create(write("nocover.ape", apeHeader(2, 44100, 44100) + apeTag({{"Album", "A"}})));
    // An old cover is put in place first, to show that a failed readCover leaves it alone and does
    // not clear it.
    const auto oldCover = QSharedPointer<library::audio::KcAudioBitmap>::create();
    withoutCover->album()->setCover(oldCover);
    QVERIFY(!provider->readCover(withoutCover));
    QCOMPARE(withoutCover->album()->cover(), oldCover);

    const QSharedPointer<KiAudioTrack> withoutAlbum = create(write(
        "noalbum.ape", apeHeader(2, 44100, 44100) + apeTag({{"Cover Art (front)", "a.jpg\0\xFF\xD8"}})));
    QVERIFY(!provider->readCover(withoutAlbum));

    const QSharedPointer<KiAudioTrack> notApe = create(
        write("notape.ape", QByteArray(100, 'x') + apeTag({{"Cover Art (front)", "a.jpg\0\xFF\xD8"}})));
    // The album is set by hand so that the refusal must come from the file, not from a missing
    // album. The same is done for the file without a tag below.
    notApe->setAlbum(creator->album({}, QStringLiteral("A")));
    QVERIFY(!provider->readCover(notApe));

    const QSharedPointer<KiAudioTrack> noTag = create(write("notag.ape", apeHeader(2, 44100, 44100)));
    noTag->setAlbum(creator->album({}, QStringLiteral("A")));
    QVERIFY(!provider->readCover(noTag));
    // None of the four refusals may have made a bitmap on the way.
    QVERIFY(creator->bitmaps.isEmpty());
}

// Tags whose numbers point outside the file or cannot be true read as no tag.
void TestMonkeyAudioTrackProvider::damagedTagsAreRefused_data()
{
    QTest::addColumn<QByteArray>("tail");

    // One whole item of 18 bytes: a little-endian value length of 4, four flag bytes, the key, a
    // zero that ends it, and the four value bytes. The rows that use it break just the footer.
    const QByteArray item = QByteArray("\x04\0\0\0\0\0\0\0Title\0abcd", 18);
    QTest::newRow("size past the start") << item + apeFooter(200, 1);
    // The largest sizes matter because adding to them can overflow 32 bits, and 0xFFFFFFFF read as
    // a signed number is -1.
    QTest::newRow("size past the cap") << item + apeFooter(0x7FFFFFF0, 1);
    // The size in the footer counts the footer's own 32 bytes, so 16 can never be true.
    QTest::newRow("size below the footer") << item + apeFooter(16, 1);
    QTest::newRow("size of 4 GiB") << item + apeFooter(0xFFFFFFFF, 1);
    // The size is right, 18 + 32 = 50, but five million items cannot fit into it. The reader must
    // not loop over, or reserve room for, a count like that.
    QTest::newRow("millions of items") << item + apeFooter(item.size() + 32, 5000000);
    // Each item is 10 bytes with an empty value, so a million of them really fill the stated size
    // of 10000032 bytes. This row is refused for its sheer amount, not for a contradiction.
    const QByteArray tinyItems = QByteArray("\0\0\0\0\0\0\0\0K\0", 10).repeated(1000000);
    QTest::newRow("a million items that fit") << tinyItems + apeFooter(tinyItems.size() + 32, 1000000);
    QTest::newRow("truncated footer") << item + apeFooter(item.size() + 32, 1).left(20);
    // Without its first byte the footer is 31 bytes long and no longer matches.
    QTest::newRow("footer only") << apeFooter(32, 0).mid(1);
}

void TestMonkeyAudioTrackProvider::damagedTagsAreRefused()
{
    QFETCH(QByteArray, tail);

    // The buffer works on this array directly, so the array must stay alive and unchanged while
    // the buffer is read.
    QByteArray content = apeHeader(2, 44100, 44100) + tail;
    QBuffer buffer(&content);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const KcRawTag tag = KcRawTag::read(buffer);
    QVERIFY(!tag.hasApeTag());
    QVERIFY(!tag.field("Title"));

    // The same bytes go through the plug-in as well: the bad tag costs the texts, but the values
    // from the header are still read.
    const QSharedPointer<KiAudioTrack> track = create(write("damaged.ape", content));
    QVERIFY(track);
    QVERIFY(creator->calls.isEmpty());
    QCOMPARE(track->channels(), 2);
}

void TestMonkeyAudioTrackProvider::damagedTagItemKeepsEarlierItems()
{
    const QByteArray good = QByteArray("\x04\0\0\0\0\0\0\0Title\0abcd", 18);
    // The footer agrees with the bytes in all three cases, so the tag itself is accepted and the
    // fault lies in the second item. The first claims 65535 value bytes where two follow, the
    // second has no zero after its key, and the third has a key of no letters.
    const struct {
        const char *name;
        QByteArray bad;
    } cases[] = {{"value past the tag", QByteArray("\xFF\xFF\0\0\0\0\0\0Artist\0xy", 17)},
                 {"key without terminator", QByteArray("\x02\0\0\0\0\0\0\0Artist", 14)},
                 {"empty key", QByteArray("\x02\0\0\0\0\0\0\0\0xy", 11)}};
    for (const auto &c : cases) {
        // The size covers both items and the footer, for example 18 + 17 + 32 = 67 in the first
        // case.
        QByteArray content =
            apeHeader(2, 44100, 44100) + good + c.bad + apeFooter(good.size() + c.bad.size() + 32, 2);
        QBuffer buffer(&content);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        const KcRawTag tag = KcRawTag::read(buffer);
        QVERIFY2(tag.hasApeTag(), c.name);
        // The good item is stored as "Title" and asked for as "title", so the lookup must ignore
        // case.
        QCOMPARE(tag.field("title"), std::optional<QByteArray>("abcd"));
        QVERIFY2(!tag.field("Artist"), c.name);
    }
}

QTEST_MAIN(TestMonkeyAudioTrackProvider)
#include "tst_kcmonkeyaudiotrackproviderplugin.moc"
