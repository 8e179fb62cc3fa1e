// A folder of APE files with Russian tags in Windows-1251 and UTF-8 and a
// front cover, and MP3 files with Windows-1251 ID3v1 tags, imported through
// the library service with the shipped APE and tag providers and the Russian
// encoding detector.
#include "common/kchashfilesstorage.h"
#include "host/kctextdecoder.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/kclibraryschema.h"
#include "sdk/encoding/kiencodingdetectorplugin.h"
#include "sdk/library/audio/kiaudiotrackproviderplugin.h"
#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/plugins/apereader/apetestfile.h"

#include <QBuffer>
#include <QImage>
#include <QPluginLoader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

using namespace apetestfile;
using namespace sdk::library::audio;

namespace
{

// Ten silent MPEG-1 layer III frames (128 kbit/s, 44.1 kHz) and an ID3v1 tag.
QByteArray mp3File(const QByteArray &title, const QByteArray &artist, const QByteArray &album)
{
    // A frame at this bit rate is 144 * 128000 / 44100 = 417 bytes, rounded down, which is the 4
    // header bytes plus 413 zeros. The header's length is passed explicitly because it ends in a
    // zero byte.
    QByteArray out;
    for (int i = 0; i < 10; ++i)
        out += QByteArray("\xFF\xFB\x90\x00", 4) + QByteArray(417 - 4, '\0');
    // Pads with zeros and, through the last argument, cuts longer text, so each field has exactly
    // its size.
    auto field = [](const QByteArray &text, int size) { return text.leftJustified(size, '\0', true); };
    // 3 + 30 + 30 + 30 + 4 + 30 + 1 makes the 128 bytes that readers look for at the very end of
    // the file.
    return out + "TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + "2001" + field({}, 30) +
           '\x11';
}

QByteArray pngCover()
{
    // The 3:2 shape matters: the import test expects a small cover of 150 x 100.
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// One file of the folder: the source of the tags written into it and the values the imported track
// must show. The file name is the key by which the track is found again.
struct Expected {
    QString file;
    QString title;
    QString artist;
    QString album;
    bool cover;
};

} // namespace

class TestApeFolderImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void importsFolderWithRussianTags();

private:
    QTemporaryDir dir;
};

void TestApeFolderImport::importsFolderWithRussianTags()
{
    // Writes the folder, sets the library up, waits for the import to end and compares each track
    // with its entry in the list.
    QVERIFY(dir.isValid());
    QPluginLoader detectorLoader(kctree::bin("/plugins/cyrillicdetector.so"));
    QPluginLoader apeLoader(kctree::bin("/plugins/apereader.so"));
    QPluginLoader tagLoader(kctree::bin("/plugins/tagprovider.so"));
    for (QPluginLoader *loader : {&detectorLoader, &apeLoader, &tagLoader})
        QVERIFY2(loader->load(), qPrintable(loader->errorString()));
    auto *detector = qobject_cast<sdk::encoding::KiEncodingDetectorPlugin *>(detectorLoader.instance());
    QVERIFY(detector);

    QTextCodec *cp1251 = QTextCodec::codecForName("Windows-1251");
    // The order counts, as the files are written by index: 0 is an APE file in Windows-1251 with a
    // cover, 1 an APE file in UTF-8, 2 and 3 are MP3 files.
    const QList<Expected> expected = {
        {"kino.ape", QStringLiteral("Звезда по имени Солнце"), QStringLiteral("Кино"),
         QStringLiteral("Звезда по имени Солнце"), true},
        {"akvarium.ape", QStringLiteral("Город золотой"), QStringLiteral("Аквариум"),
         QStringLiteral("Десять стрел"), false},
        {"alisa.mp3", QStringLiteral("Трасса Е-95"), QStringLiteral("Алиса"),
         QStringLiteral("Для тех кто свалился с луны"), false},
        {"nautilus.mp3", QStringLiteral("Прогулки по воде"), QStringLiteral("Наутилус Помпилиус"),
         QStringLiteral("Крылья"), false},
    };
    // A Cyrillic folder name puts non-ASCII characters into each track's path as well.
    const QString folder = dir.filePath(QStringLiteral("музыка"));
    QVERIFY(QDir().mkpath(folder));
    // False when the file cannot be opened or is not written completely.
    auto write = [&](const QString &name, const QByteArray &content) {
        QFile file(folder + QLatin1Char('/') + name);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    };
    const QByteArray png = pngCover();
    // The cover item is a file name, a zero byte and then the picture. The zero is added as its
    // own QByteArray because a string literal would end at it.
    QVERIFY(write(expected[0].file,
                  apeHeader(2, 44100, 44100) +
                      apeTag({{"Title", cp1251->fromUnicode(expected[0].title)},
                              {"Artist", cp1251->fromUnicode(expected[0].artist)},
                              {"Album", cp1251->fromUnicode(expected[0].album)},
                              {"Cover Art (Front)", "front.png" + QByteArray(1, '\0') + png}})));
    QVERIFY(write(expected[1].file,
                  apeHeader(2, 44100, 44100) + apeTag({{"Title", expected[1].title.toUtf8()},
                                                       {"Artist", expected[1].artist.toUtf8()},
                                                       {"Album", expected[1].album.toUtf8()}})));
    for (int i = 2; i < 4; ++i)
        QVERIFY(write(expected[i].file,
                      mp3File(cp1251->fromUnicode(expected[i].title), cp1251->fromUnicode(expected[i].artist),
                              cp1251->fromUnicode(expected[i].album))));

    encoding::KcTextDecoder decoder("UTF-8");
    decoder.setDetectors({detector});
    // The storage needs its root before the import starts, as the scaled covers are read back from
    // it below.
    QVERIFY(core::KcHashFilesStorage::instance()->setRoot(dir.filePath(QStringLiteral("files"))));
    const auto db = kdb::KcDatabase::open(dir.filePath(QStringLiteral("database.data")));
    QVERIFY(db);
    // The tables are prepared before the library is given the database.
    library::KcLibrarySchema::prepare(db);
    library::audio::KcAudioLibrary::setDatabase(db);
    library::audio::KcAudioLibrary *library = library::audio::KcAudioLibrary::instance();
    // The library keeps a function that refers to the local decoder, so its threads must be
    // stopped before this test function returns.
    library->setTextDecoder(
        [&decoder](const char *text, int length) { return decoder.decode(text, length); });
    library->setTrackProviders(
        [&](QAtomicInt *) {
            return QList<KiPlugin *>{dynamic_cast<KiPlugin *>(apeLoader.instance()),
                                     dynamic_cast<KiPlugin *>(tagLoader.instance())};
        },
        [](QAtomicInt *) {});

    // Both spies are connected before addDirs(), so no signal of the import can be missed.
    QSignalSpy tracksSpy(library, &library::audio::KcAudioLibrary::newTracksAvailable);
    QSignalSpy coversSpy(library, &library::audio::KcAudioLibrary::updateCoversFinished);
    library->addDirs({folder}, false);
    // The end of the cover update is taken as the end of the import.
    QTRY_COMPARE_WITH_TIMEOUT(coversSpy.count(), 1, kctest::waitMs(30000));

    QMap<QString, QSharedPointer<KiAudioTrack>> tracks;
    // Tracks may come in several batches, so they are gathered from all the signals. A file
    // reported twice counts once, with the later track kept.
    for (const QList<QVariant> &arguments : std::as_const(tracksSpy)) {
        for (const auto &track : arguments.at(0).value<KdAudioTracks>())
            tracks.insert(QFileInfo(track->file()).fileName(), track);
    }
    QCOMPARE(tracks.size(), expected.size());
    for (const Expected &e : expected) {
        const QSharedPointer<KiAudioTrack> track = tracks.value(e.file);
        QVERIFY2(track, qPrintable(e.file));
        QCOMPARE(track->title(), e.title);
        QVERIFY(track->artist() && track->album());
        QCOMPARE(track->artist()->name(), e.artist);
        QCOMPARE(track->album()->title(), e.album);
        QVERIFY(track->id() != 0);
        const QSharedPointer<KiAudioBitmap> cover = track->album()->cover();
        // Compared both ways: a cover on a file that has none is as wrong as a missing one.
        QCOMPARE(bool(cover), e.cover);
        if (cover) {
            // The picture is loaded from the storage by its hash, which shows it was really saved.
            // 300 x 200 halves to 150 x 100.
            const QImage small(core::KcHashFilesStorage::instance()->path(cover->smallHash()));
            QCOMPARE(small.size(), QSize(150, 100));
        }
    }

    // The threads stop first, since they may still use the database that is taken away next.
    library->stopAllThreads();
    library::audio::KcAudioLibrary::setDatabase({});
}

QTEST_MAIN(TestApeFolderImport)
#include "tst_apefolderimport.moc"
