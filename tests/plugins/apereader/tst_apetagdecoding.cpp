// Russian tags of APE files read by the APE provider and decoded by the
// encoding vote over the Russian detector, both loaded as the plug-ins the
// player ships.
#include "host/kctextdecoder.h"
#include "sdk/encoding/kiencodingdetectorplugin.h"
#include "sdk/library/audio/kiaudiotrackproviderplugin.h"
#include "tests/fixtures/kcbuildtree.h"
#include "tests/plugins/apereader/apetestfile.h"
#include "tests/plugins/apereader/entitycreator.h"

#include <QPluginLoader>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

using namespace apetestfile;
using namespace sdk::library::audio;

namespace
{

// The library's entities, with raw text decoded by the encoding vote.
class DecodingCreator final : public EntityCreator
{
public:
    // The decoder is kept by reference, so it must outlive this creator, and detectors given to it
    // later take effect here as well.
    explicit DecodingCreator(const encoding::KcTextDecoder &textDecoder) : decoder(textDecoder) {}

    // Title and comment are plain strings on the track and are decoded here. A text with another
    // field value is dropped without a message.
    void setTrackRawText(QSharedPointer<KiAudioTrack> track, int field, const char *text, int length) override
    {
        if (field == RawTextTitle)
            track->setTitle(decoder.decode(text, length));
        else if (field == RawTextComment)
            track->setComment(decoder.decode(text, length));
    }

protected:
    // The first argument is a label for the kind of text and plays no part in the decoding. The
    // artist, album and genre checks below depend on their names being decoded.
    QString text(const char *, const char *text, int length) override { return decoder.decode(text, length); }

private:
    const encoding::KcTextDecoder &decoder;
};

} // namespace

class TestApeTagDecoding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void decodesRussianTags_data();
    void decodesRussianTags();
    void decodesId3v1InWindows1251();

private:
    // Both loaders stay members because the objects they hand out live in the loaded libraries and
    // may be used just as long as those stay loaded.
    QPluginLoader detectorLoader{kctree::bin("/plugins/cyrillicdetector.so")};
    QPluginLoader providerLoader{kctree::bin("/plugins/apereader.so")};
    KiAudioTrackProviderPlugin *provider = nullptr;
    encoding::KcTextDecoder decoder{"UTF-8"};
    // Members are built in the order they are declared and destroyed in reverse, so the decoder
    // exists before the creator refers to it and is still there when the creator goes.
    DecodingCreator creator{decoder};
    QTemporaryDir dir;
};

void TestApeTagDecoding::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY2(detectorLoader.load(), qPrintable(detectorLoader.errorString()));
    QVERIFY2(providerLoader.load(), qPrintable(providerLoader.errorString()));
    // The cast gives null when the plug-in does not offer the interface, which the joint check
    // below turns into a failed test instead of a crash.
    auto *detector = qobject_cast<sdk::encoding::KiEncodingDetectorPlugin *>(detectorLoader.instance());
    provider = qobject_cast<KiAudioTrackProviderPlugin *>(providerLoader.instance());
    QVERIFY(detector && provider);
    decoder.setDetectors({detector});
    provider->setTrackCreator(&creator, {});
}

// The decoder outlives this function, so it has to drop its pointer to the detector before the
// library holding that object is unloaded.
void TestApeTagDecoding::cleanupTestCase()
{
    decoder.setDetectors({});
    providerLoader.unload();
    detectorLoader.unload();
}

void TestApeTagDecoding::decodesRussianTags_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QStringList>("tags"); // title, artist, album, genre, comment

    const QStringList kino = {QStringLiteral("Звезда по имени Солнце"), QStringLiteral("Кино"),
                              QStringLiteral("Звезда по имени Солнце"), QStringLiteral("Рок"),
                              QStringLiteral("Записано в Москве")};
    const QStringList ddt = {QStringLiteral("Город золотой"), QStringLiteral("Аквариум"),
                             QStringLiteral("Десять стрел"), QStringLiteral("Русский рок"),
                             QStringLiteral("Лучшая песня")};
    // Three codecs times two tag sets give six rows. The expected strings are the same for each
    // codec, so a wrong vote shows up as garbled text.
    for (const char *codec : {"Windows-1251", "UTF-8", "KOI8-R"}) {
        QTest::addRow("%s, Kino", codec) << QByteArray(codec) << kino;
        QTest::addRow("%s, Akvarium", codec) << QByteArray(codec) << ddt;
    }
}

void TestApeTagDecoding::decodesRussianTags()
{
    QFETCH(QByteArray, codec);
    QFETCH(QStringList, tags);

    QTextCodec *textCodec = QTextCodec::codecForName(codec);
    QList<QPair<QByteArray, QByteArray>> items;
    // The keys run parallel to the order title, artist, album, genre, comment used in the rows;
    // changing one order without the other would mix up the fields.
    const char *const keys[] = {"Title", "Artist", "Album", "Genre", "Comment"};
    for (int i = 0; i < tags.size(); ++i)
        items.append({keys[i], textCodec->fromUnicode(tags[i])});
    // The length is given because the data holds zero bytes: without it the array would end after
    // the first four bytes.
    const QByteArray jpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11);
    items.append({"Cover Art (Front)", QStringLiteral("обложка.jpg").toUtf8() + '\0' + jpeg});

    QFile file(dir.filePath(QStringLiteral("трек.ape")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(apeHeader(2, 44100, 44100) + apeTag(items));
    // Closing writes out the buffered bytes before the provider opens the file by its name.
    file.close();

    const KdAudioTracks tracks = provider->createTracks(file.fileName());
    QCOMPARE(tracks.size(), 1);
    const QSharedPointer<KiAudioTrack> track = tracks.first();
    QCOMPARE(track->title(), tags[0]);
    QCOMPARE(track->artist()->name(), tags[1]);
    QCOMPARE(track->album()->title(), tags[2]);
    // This compares shared pointers, so the album must refer to the very same artist object, not
    // to another one with an equal name.
    QCOMPARE(track->album()->artist(), track->artist());
    QCOMPARE(track->genre()->name(), tags[3]);
    QCOMPARE(track->comment(), tags[4]);

    // The creator is shared by all rows, so covers recorded by an earlier row must go before this
    // one is counted.
    creator.bitmaps.clear();
    QVERIFY(provider->readCover(track));
    QCOMPARE(creator.bitmaps, QList<QByteArray>{jpeg});
}

void TestApeTagDecoding::decodesId3v1InWindows1251()
{
    QTextCodec *cp1251 = QTextCodec::codecForName("Windows-1251");
    // Pads with zero bytes to the fixed field width but does not cut, so the texts must fit: the
    // 15 letters of the title become 30 bytes.
    auto field = [&](const QString &text, int size) {
        return cp1251->fromUnicode(text).leftJustified(size, '\0');
    };
    // The block must come to 128 bytes: 3 + 30 + 30 + 30 + 4 + 28 + 3. The zero before the last
    // two bytes marks the first of them as a track number, here 5; the last one is the genre index
    // 17, expected below as Rock.
    const QByteArray id3 = "TAG" + field(QStringLiteral("Последний герой"), 30) +
                           field(QStringLiteral("Кино"), 30) + field(QStringLiteral("Ночь"), 30) + "1986" +
                           field(QString(), 28) + '\0' + '\x05' + '\x11';
    QFile file(dir.filePath(QStringLiteral("id3.ape")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(apeHeader(2, 44100, 44100) + id3);
    file.close();

    // An empty list gives a null pointer here, which the next line reports.
    const QSharedPointer<KiAudioTrack> track = provider->createTracks(file.fileName()).value(0);
    QVERIFY(track);
    QCOMPARE(track->title(), QStringLiteral("Последний герой"));
    QCOMPARE(track->artist()->name(), QStringLiteral("Кино"));
    QCOMPARE(track->album()->title(), QStringLiteral("Ночь"));
    QCOMPARE(track->genre()->name(), QStringLiteral("Rock"));
    QCOMPARE(track->trackNumber(), 5);
    QCOMPARE(track->year(), 1986);
}

QTEST_MAIN(TestApeTagDecoding)
#include "tst_apetagdecoding.moc"
