// A folder tree of tagged MP3, Ogg and WAVE files (Cyrillic tags in UTF-8 and
// in Windows-1251 ID3v1, a hidden folder, a link loop, empty, unreadable and
// fake files, a large folder; devices, a pipe and sparse giants) imported
// through the real plug-ins: the counts of tracks, albums, artists and
// genres, a second import without duplicates, and stops in every phase that
// leave a sound database.
#include "common/kchashfilesstorage.h"
#include "host/kctextdecoder.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/kclibraryschema.h"
#include "sdk/encoding/kiencodingdetectorplugin.h"
#include "sdk/library/audio/kiaudiotrackproviderplugin.h"
#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/kctesttime.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPluginLoader>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>
#include <QTextCodec>

#include <atomic>
#include <memory>

#include <taglib/aifffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>

#include <sys/stat.h>

using namespace library::audio;
using namespace sdk::library::audio;
using kdb::KcDatabase;
using kdb::KcTransaction;

namespace
{

// The encoding argument matters: without it TagLib would take each byte of the UTF-8 string for a
// Latin-1 character, and every Cyrillic letter would be stored as two wrong ones.
TagLib::String utf8(const QString &text)
{
    return TagLib::String(text.toStdString(), TagLib::String::UTF8);
}

// Text whose bytes are Windows-1251, for an ID3v1 tag (written byte for byte).
TagLib::String cp1251(const QString &text)
{
    // Each Windows-1251 byte becomes the Latin-1 character of the same value, and TagLib writes it
    // back as that one byte. "К" is 0xCA in Windows-1251, is held here as U+00CA and lands in the
    // tag as 0xCA again. So every character stays below 256, which a Latin-1 frame needs.
    const QByteArray bytes = QTextCodec::codecForName("Windows-1251")->fromUnicode(text);
    return TagLib::String(bytes.toStdString(), TagLib::String::Latin1);
}

// Gives true only for a program that started, ended in time, did not crash and returned 0. The
// exit code means something only after a normal exit, so it is looked at last.
bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(kctest::waitMs(60000)) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Writes an ID3v2 tag only; saving with this mask also strips other kinds of tag from the file. A
// null albumArtist leaves the TPE2 frame out, while an empty string that is not null would still
// add one.
void tagMp3(const QString &file, const QString &title, const QString &artist, const QString &album,
            const QString &genre, const QString &albumArtist = QString())
{
    TagLib::MPEG::File mp3(QFile::encodeName(file).constData());
    TagLib::ID3v2::Tag *tag = mp3.ID3v2Tag(true);
    tag->setTitle(utf8(title));
    tag->setArtist(utf8(artist));
    tag->setAlbum(utf8(album));
    tag->setGenre(utf8(genre));
    if (!albumArtist.isNull()) {
        auto *frame = new TagLib::ID3v2::TextIdentificationFrame("TPE2", TagLib::String::UTF8);
        frame->setText(utf8(albumArtist));
        // The tag takes ownership of the frame, and the file object owns the tag, so nothing is
        // deleted here.
        tag->addFrame(frame);
    }
    mp3.save(TagLib::MPEG::File::ID3v2);
}

// An ID3v2 tag whose text frames are ISO-8859-1 frames holding Windows-1251
// bytes, with a front cover.
void tagMp3Latin1(const QString &file, const QString &title, const QString &artist, const QString &album,
                  const QByteArray &cover)
{
    TagLib::MPEG::File mp3(QFile::encodeName(file).constData());
    TagLib::ID3v2::Tag *tag = mp3.ID3v2Tag(true);
    for (const auto &[id, text] :
         {std::pair{"TIT2", title}, std::pair{"TPE1", artist}, std::pair{"TALB", album}}) {
        // The frame declares Latin-1, so TagLib writes one byte per character and the Windows-1251
        // bytes from cp1251() reach the file unchanged. A reader that trusts the declared encoding
        // would get Western letters instead of Cyrillic.
        auto *frame = new TagLib::ID3v2::TextIdentificationFrame(id, TagLib::String::Latin1);
        frame->setText(cp1251(text));
        tag->addFrame(frame);
    }
    auto *picture = new TagLib::ID3v2::AttachedPictureFrame;
    picture->setMimeType("image/png");
    picture->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
    picture->setPicture(TagLib::ByteVector(cover.constData(), uint(cover.size())));
    tag->addFrame(picture);
    mp3.save(TagLib::MPEG::File::ID3v2);
}

// Leaves ID3v1 as the only tag: the save strips the ID3v2 tag that the encoder may have written,
// so the names can be read from nowhere else. An ID3v1 title holds 30 bytes; "Беспечный ангел 1"
// takes 17 in Windows-1251.
void tagMp3Id3v1(const QString &file, const QString &title, const QString &artist, const QString &album)
{
    TagLib::MPEG::File mp3(QFile::encodeName(file).constData());
    TagLib::ID3v1::Tag *tag = mp3.ID3v1Tag(true);
    tag->setTitle(cp1251(title));
    tag->setArtist(cp1251(artist));
    tag->setAlbum(cp1251(album));
    tag->setGenreNumber(9); // Metal
    mp3.save(TagLib::MPEG::File::ID3v1);
}

// Returns the first column of each row as text, read within a transaction of its own. The queries
// in this test have no ORDER BY, so callers that expect several rows sort the list before
// comparing.
QStringList column(const QSharedPointer<KcDatabase> &db, const QByteArray &sql)
{
    KcTransaction transaction(db, KcTransaction::Mode::Read);
    const auto statement = transaction.connection().prepare(sql);
    QStringList values;
    while (statement->step())
        values.append(statement->text(0));
    transaction.commit();
    return values;
}

// Takes the first row only. A query without rows gives -1, so a missing track cannot pass for a
// count or length of 0.
int number(const QSharedPointer<KcDatabase> &db, const QByteArray &sql)
{
    return column(db, sql).value(0, QStringLiteral("-1")).toInt();
}

} // namespace

// The folder tree and the plug-ins are set up once in initTestCase() and shared by the test
// functions, so these must not change the tree. What an import stores goes into the database that
// init() opens anew. The library is one shared instance, which is why cleanup() has to bring it to
// rest between tests.
class TestKcLibraryImport : public QObject
{
    Q_OBJECT

private:
    // Holds everything the test writes: templates, music, databases and stored files. It is
    // removed with this object.
    QTemporaryDir dir;
    QString root;
    QString many;
    QSharedPointer<KcDatabase> db;
    // The shared instance, fetched in initTestCase() and not owned here.
    KcAudioLibrary *library = nullptr;
    // The library's decoding callback reaches this through the test object, so it has to live as
    // long as imports run.
    encoding::KcTextDecoder decoder{"UTF-8"};
    QList<KiPlugin *> providers;
    // True when the file without permissions can be opened all the same, as for root. The expected
    // number of tracks then grows by one.
    bool lockedReadable = false;

    QString path(const QString &relative) const { return root + QLatin1Char('/') + relative; }

    // QFile::copy() does not overwrite, so a target used twice fails here. A failed check returns
    // from this helper only; the calling function goes on, though the test is already marked as
    // failed.
    void copy(const QString &from, const QString &to)
    {
        QDir().mkpath(QFileInfo(to).path());
        QVERIFY2(QFile::copy(from, to), qPrintable(from + QStringLiteral(" -> ") + to));
    }

    // Adds folder and waits until the whole chain has ended.
    void importFolder(const QString &folder)
    {
        // Both spies are set before the import starts, so that a quick end is not missed. Either
        // signal counts as the end of the chain.
        QSignalSpy covers(library, &KcAudioLibrary::updateCoversFinished);
        QSignalSpy end(library, &KcAudioLibrary::signalEndOfProcessing);
        library->addDirs({folder}, true);
        QTRY_VERIFY_WITH_TIMEOUT(covers.count() + end.count() > 0, kctest::waitMs(60000));
    }

    // A sound database answers integrity_check with the single row "ok", and foreign_key_check
    // with a row for each broken reference, hence the empty list.
    void checkDatabase()
    {
        QCOMPARE(column(db, "PRAGMA integrity_check"), QStringList{"ok"});
        QCOMPARE(column(db, "PRAGMA foreign_key_check"), QStringList());
    }

private Q_SLOTS:
    // Order matters: the templates are made first, then copied and tagged, and kino/1.mp3 must
    // have its tags before it is copied to the hidden, locked and "many" files. The library gets
    // its decoder and providers last. If a check fails here, Qt Test runs none of the test
    // functions.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        root = dir.filePath(QStringLiteral("music"));
        // Beside the music folder, not inside it, so that the untagged templates are not imported
        // with the tree.
        const QString templates = dir.filePath(QStringLiteral("templates"));
        QDir().mkpath(templates);
        const QString mp3 = templates + QStringLiteral("/tone.mp3");
        const QString ogg = templates + QStringLiteral("/tone.ogg");
        const QString wav = templates + QStringLiteral("/tone.wav");
        const QString aiff = templates + QStringLiteral("/tone.aiff");
        const QStringList tone{"-v", "quiet", "-f", "lavfi", "-i", "sine=frequency=440:duration=2"};
        QVERIFY(run(QStringLiteral("ffmpeg"), tone + QStringList{"-c:a", "libmp3lame", "-b:a", "64k", mp3}));
        QVERIFY(run(QStringLiteral("ffmpeg"), tone + QStringList{"-c:a", "libvorbis", ogg}));
        QVERIFY(
            run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "2", "sine", "440"}));
        QVERIFY(
            run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "2", aiff, "synth", "2", "sine", "440"}));

        // Four songs with the same artist, album and genre, which must end up as four tracks but
        // one row of each of the others.
        for (int i = 1; i <= 4; ++i) {
            const QString file = path(QStringLiteral("kino/%1.mp3").arg(i));
            copy(mp3, file);
            tagMp3(file, QStringLiteral("Песня %1").arg(i), QStringLiteral("Кино"),
                   QStringLiteral("Группа крови"), QStringLiteral("Русский рок"));
        }
        copy(mp3, path(QStringLiteral("kino/5.mp3")));
        // The album artist differs from the track artist. The album is expected under "Сборник",
        // which adds a fourth artist although no track is performed by it.
        tagMp3(path(QStringLiteral("kino/5.mp3")), QStringLiteral("Звезда"), QStringLiteral("Кино"),
               QStringLiteral("Лучшее"), QStringLiteral("Русский рок"), QStringLiteral("Сборник"));
        for (int i = 1; i <= 2; ++i) {
            const QString file = path(QStringLiteral("aria/%1.mp3").arg(i));
            copy(mp3, file);
            tagMp3Id3v1(file, QStringLiteral("Беспечный ангел %1").arg(i), QStringLiteral("Ария"),
                        QStringLiteral("Химера"));
        }
        // A cover of noise, which does not compress: the tag spans several
        // of the blocks the reader takes from a file, and the audio starts
        // past them.
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            QImage image(300, 300, QImage::Format_RGB32);
            // A fixed seed, so the picture is the same in each run.
            QRandomGenerator noise(6);
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    image.setPixel(x, y, noise.generate());
            }
            image.save(&buffer, "PNG");
        }
        // Guards the premise of the cover: 300 × 300 pixels of 3 random bytes are about 270,000
        // bytes, and the tag must exceed 196,608. A smaller image would make this case pass
        // without testing the long tag.
        QVERIFY(png.size() > 3 * 64 * 1024);
        copy(mp3, path(QStringLiteral("kino/6.mp3")));
        tagMp3Latin1(path(QStringLiteral("kino/6.mp3")), QStringLiteral("Последний герой"),
                     QStringLiteral("Кино"), QStringLiteral("Группа крови"), png);
        // The three files in "mix" share artist, album and genre across three formats, so their
        // readers must agree on the names for one row of each to result.
        copy(ogg, path(QStringLiteral("mix/a.ogg")));
        {
            TagLib::Ogg::Vorbis::File file(QFile::encodeName(path(QStringLiteral("mix/a.ogg"))).constData());
            file.tag()->setTitle("Vorbis");
            file.tag()->setArtist("Alpha");
            file.tag()->setAlbum("Beta");
            file.tag()->setGenre("Jazz");
            QVERIFY(file.save());
        }
        copy(wav, path(QStringLiteral("mix/b.wav")));
        {
            TagLib::RIFF::WAV::File file(QFile::encodeName(path(QStringLiteral("mix/b.wav"))).constData());
            file.InfoTag()->setTitle("Wave");
            file.InfoTag()->setArtist("Alpha");
            file.InfoTag()->setAlbum("Beta");
            file.InfoTag()->setGenre("Jazz");
            // Saves the INFO chunk alone, so the names have to be read from there.
            QVERIFY(file.save(TagLib::RIFF::WAV::File::Info));
        }
        // The extension is in capitals on purpose: the file is among the three expected from this
        // folder, so matching has to ignore case.
        copy(aiff, path(QStringLiteral("mix/c.AIFF")));
        {
            TagLib::RIFF::AIFF::File file(QFile::encodeName(path(QStringLiteral("mix/c.AIFF"))).constData());
            file.tag()->setTitle("Interchange");
            file.tag()->setArtist("Alpha");
            file.tag()->setAlbum("Beta");
            file.tag()->setGenre("Jazz");
            QVERIFY(file.save());
        }
        // Has the tags of a visible song, so importing it by mistake would show in the number of
        // tracks but not in artists or albums.
        copy(path(QStringLiteral("kino/1.mp3")), path(QStringLiteral(".hidden/hidden.mp3")));
        QDir().mkpath(path(QStringLiteral("bad")));
        // Opening for writing creates the file, and the temporary object closes it at once, which
        // leaves it with no bytes.
        QFile(path(QStringLiteral("bad/zero.mp3"))).open(QIODevice::WriteOnly);
        QFile text(path(QStringLiteral("bad/text.mp3")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("This is a text, not a sound.\n");
        text.close();
        copy(path(QStringLiteral("kino/1.mp3")), path(QStringLiteral("bad/locked.mp3")));
        QFile::setPermissions(path(QStringLiteral("bad/locked.mp3")), QFileDevice::Permissions());
        // Permission bits do not bind root, so whether the file is really unreadable is tried out,
        // not assumed.
        lockedReadable = QFile(path(QStringLiteral("bad/locked.mp3"))).open(QIODevice::ReadOnly);
        QDir().mkpath(path(QStringLiteral("loop")));
        // The link leads back to the root of the tree. A search that followed it would enter the
        // same folders again and again.
        QVERIFY(QFile::link(root, path(QStringLiteral("loop/back"))));
        QDir().mkpath(path(QStringLiteral("huge")));
        // Files with an extension that is not audio: they make the search longer and must not
        // change the counts.
        for (int i = 0; i < 5000; ++i)
            QFile(path(QStringLiteral("huge/%1.txt").arg(i))).open(QIODevice::WriteOnly);

        // Many copies of one song, for the stops.
        many = dir.filePath(QStringLiteral("many"));
        // The remainder picks one of 20 folders, giving 20 files in each: number 45 becomes
        // many/5/45.mp3.
        for (int i = 0; i < 400; ++i)
            copy(path(QStringLiteral("kino/1.mp3")), many + QStringLiteral("/%1/%2.mp3").arg(i % 20).arg(i));

        for (const char *name : {"tagprovider.so", "cyrillicdetector.so"}) {
            // The loader may go out of scope after each round, since destroying a QPluginLoader
            // does not unload the plug-in. The instances kept in the list and in the decoder stay
            // valid.
            QPluginLoader loader(kctree::bin("/plugins/") + QLatin1String(name));
            QObject *instance = loader.instance();
            QVERIFY2(instance, qPrintable(loader.errorString()));
            if (auto *provider = qobject_cast<KiAudioTrackProviderPlugin *>(instance))
                providers.append(provider);
            if (auto *detector = qobject_cast<sdk::encoding::KiEncodingDetectorPlugin *>(instance))
                decoder.setDetectors({detector});
        }
        // Without a provider the later counts would fail with no hint of the cause, so this is
        // checked first.
        QCOMPARE(providers.size(), 1);

        // Keeps stored files inside the temporary folder, and is set before any import runs.
        core::KcHashFilesStorage::instance()->setRoot(dir.filePath(QStringLiteral("files")));
        library = KcAudioLibrary::instance();
        library->setTextDecoder([this](const char *raw, int length) { return decoder.decode(raw, length); });
        library->setTrackProviders([this](QAtomicInt *) { return providers; }, [](QAtomicInt *) {});
    }

    void init()
    {
        // Named after the test function, not the data row: the four rows of stops() open the same
        // file one after the other, while different functions do not share one.
        db = KcDatabase::open(dir.filePath(QStringLiteral("%1.data").arg(QTest::currentTestFunction())));
        library::KcLibrarySchema::prepare(db);
        KcAudioLibrary::setDatabase(db);
    }

    // Jobs must be stopped before the next init() gives the library another database. The slot is
    // looked up by name at run time, so renaming it means changing this string too; the compiler
    // will not notice.
    void cleanup()
    {
        library->stopAllThreads();
        QMetaObject::invokeMethod(library, "onUpdateTimerTimeout");
    }

    void importTree()
    {
        importFolder(root);
        // Six songs in "kino", plus bad/locked.mp3 where it can be read. With 2 from "aria" and 3
        // from "mix" that makes 11 tracks, or 12. The locked file copies the tags of kino/1.mp3,
        // so the other counts do not depend on it.
        const int kinoTracks = 6 + (lockedReadable ? 1 : 0);
        QCOMPARE(number(db, "SELECT COUNT(*) FROM \"KcAudioTrack\""), kinoTracks + 2 + 3);
        QCOMPARE(number(db, "SELECT COUNT(*) FROM \"KcAudioTrack\" WHERE \"file\" LIKE '%hidden%'"), 0);
        // Two seconds of sound, and the encoders' few frames more rounded up.
        QCOMPARE(number(db, "SELECT COUNT(*) FROM \"KcAudioTrack\" WHERE \"length\" IN (2, 3)"),
                 kinoTracks + 2 + 3);
        QStringList artists = column(db, "SELECT \"name\" FROM \"KcAudioArtist\"");
        // Sorting goes by character code, which puts Latin names before Cyrillic ones.
        artists.sort();
        QCOMPARE(artists, (QStringList{"Alpha", "Ария", "Кино", "Сборник"}));
        QStringList albums =
            column(db, "SELECT \"KcAudioAlbum\".\"title\" || '/' || \"KcAudioArtist\".\"name\" FROM "
                       "\"KcAudioAlbum\" JOIN \"KcAudioArtist\" ON \"KcAudioArtist\".\"id\" = "
                       "\"KcAudioAlbum\".\"artist\"");
        albums.sort();
        QCOMPARE(albums, (QStringList{"Beta/Alpha", "Группа крови/Кино", "Лучшее/Сборник", "Химера/Ария"}));
        QStringList genres = column(db, "SELECT \"name\" FROM \"KcAudioGenre\"");
        genres.sort();
        QCOMPARE(genres, (QStringList{"Jazz", "Metal", "Русский рок"}));
        // These two titles show that Windows-1251 bytes were recognised, once in an ID3v1 tag and
        // once in ID3v2 frames that claim to be Latin-1.
        QCOMPARE(column(db, "SELECT \"title\" FROM \"KcAudioTrack\" WHERE \"file\" LIKE '%aria/1.mp3'"),
                 QStringList{"Беспечный ангел 1"});
        QCOMPARE(column(db, "SELECT \"title\" FROM \"KcAudioTrack\" WHERE \"file\" LIKE '%kino/6.mp3'"),
                 QStringList{"Последний герой"});
        // Only kino/6.mp3 carries a picture, so there is one bitmap, and one album with a cover.
        QCOMPARE(number(db, "SELECT COUNT(*) FROM \"KcAudioBitmap\""), 1);
        QCOMPARE(number(db, "SELECT COUNT(*) FROM \"KcAudioAlbum\" WHERE \"cover\" IS NOT NULL"), 1);
        checkDatabase();

        // The same folder once more: the files are known by now, so each count must stay as it
        // was.
        importFolder(root);
        QCOMPARE(number(db, "SELECT COUNT(*) FROM \"KcAudioTrack\""), kinoTracks + 2 + 3);
        QCOMPARE(number(db, "SELECT COUNT(*) FROM \"KcAudioArtist\""), 4);
        QCOMPARE(number(db, "SELECT COUNT(*) FROM \"KcAudioAlbum\""), 4);
        QCOMPARE(number(db, "SELECT COUNT(*) FROM \"KcAudioGenre\""), 3);
    }

    // Western names in ISO-8859-1 tags (ID3v1, and ID3v2 frames declaring
    // it) keep their letters although a Russian detector is loaded.
    void westernLatin1Tags()
    {
        const QString folder = dir.filePath(QStringLiteral("western"));
        // The counterpart of cp1251() for Western text. The bytes are ambiguous by themselves: é
        // is 0xE9, which is й in Windows-1251, so a wrong guess would turn "Café" into "Cafй".
        const auto latin1 = [](const QString &text) {
            return TagLib::String(text.toLatin1().toStdString(), TagLib::String::Latin1);
        };
        // Starts from the untagged template, so that no Cyrillic name of the tree can influence
        // the detection.
        copy(dir.filePath(QStringLiteral("templates/tone.mp3")), folder + QStringLiteral("/1.mp3"));
        {
            TagLib::MPEG::File mp3(QFile::encodeName(folder + QStringLiteral("/1.mp3")).constData());
            TagLib::ID3v1::Tag *tag = mp3.ID3v1Tag(true);
            tag->setTitle(latin1(QStringLiteral("Café")));
            tag->setArtist(latin1(QStringLiteral("Björk")));
            QVERIFY(mp3.save(TagLib::MPEG::File::ID3v1));
        }
        copy(dir.filePath(QStringLiteral("templates/tone.mp3")), folder + QStringLiteral("/2.mp3"));
        {
            TagLib::MPEG::File mp3(QFile::encodeName(folder + QStringLiteral("/2.mp3")).constData());
            TagLib::ID3v2::Tag *tag = mp3.ID3v2Tag(true);
            for (const auto &[id, text] : {std::pair{"TIT2", QStringLiteral("Étoile")},
                                           std::pair{"TPE1", QStringLiteral("Françoise Hardy")}}) {
                auto *frame = new TagLib::ID3v2::TextIdentificationFrame(id, TagLib::String::Latin1);
                frame->setText(latin1(text));
                tag->addFrame(frame);
            }
            QVERIFY(mp3.save(TagLib::MPEG::File::ID3v2));
        }
        importFolder(folder);
        QStringList artists = column(db, "SELECT \"name\" FROM \"KcAudioArtist\"");
        artists.sort();
        QCOMPARE(artists, (QStringList{"Björk", "Françoise Hardy"}));
        QStringList titles = column(db, "SELECT \"title\" FROM \"KcAudioTrack\"");
        titles.sort();
        QCOMPARE(titles, (QStringList{"Café", "Étoile"}));
    }

    // Links to endless devices, a pipe and 2 GB files of zeros named as MPEG
    // audio (one behind an ID3v2 header, which TagLib would scan for a frame)
    // are passed over; the good file beside them is imported.
    // Lengths in whole seconds, rounded to the nearest as other players
    // show them: 35.03 s is 00:35, not 00:36.
    void lengthsAreRoundedToTheNearestSecond()
    {
        const QString folder = dir.filePath(QStringLiteral("lengths"));
        QDir().mkpath(folder);
        // Pairs of milliseconds and expected seconds: just above a whole second, above the half, a
        // long file just above a whole second, and exactly a half, which goes up.
        const QList<QPair<int, int>> lengths = {{35030, 35}, {35600, 36}, {600040, 600}, {2500, 3}};
        for (const auto &[milliseconds, seconds] : lengths) {
            // A silent 8 kHz mono 16-bit WAVE: its length is its data size.
            const quint32 bytes = quint32(milliseconds) * 16;
            // The length is passed because the literal contains zero bytes and would otherwise be
            // cut at the first one. The dots hold the places of the two sizes filled in below.
            QByteArray header(
                "RIFF....WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0data....", 44);
            // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8, plus the
            // data.
            qToLittleEndian<quint32>(36 + bytes, header.data() + 4);
            qToLittleEndian<quint32>(bytes, header.data() + 40);
            QFile file(QDir(folder).filePath(QStringLiteral("%1.wav").arg(milliseconds)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(header), qint64(header.size()));
            // Growing the file fills it with zeros, which are silence in 16-bit samples, so no
            // sound has to be written.
            QVERIFY(file.resize(44 + bytes));
        }
        importFolder(folder);
        for (const auto &[milliseconds, seconds] : lengths)
            QCOMPARE(number(db, "SELECT \"length\" FROM \"KcAudioTrack\" WHERE \"file\" LIKE '%/" +
                                    QByteArray::number(milliseconds) + ".wav'"),
                     seconds);
    }

    // Reading a device to its end would never finish, so a file that is not passed over shows
    // either as a timeout in importFolder() or as a second row in the table.
    void hostileFiles()
    {
        const QString folder = dir.filePath(QStringLiteral("hostile"));
        copy(path(QStringLiteral("kino/1.mp3")), folder + QStringLiteral("/good.mp3"));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), folder + QStringLiteral("/zero.mp3")));
        QVERIFY(QFile::link(QStringLiteral("/dev/urandom"), folder + QStringLiteral("/random.ogg")));
        // Opening a pipe for reading blocks until something opens it for writing, and nothing does
        // here. It must be recognised without being opened that way.
        QCOMPARE(::mkfifo(QFile::encodeName(folder + QStringLiteral("/pipe.wav")).constData(), 0600), 0);
        // Widened before the shift, as 2^31 does not fit a 32-bit int.
        const qint64 twoGigabytes = qint64(2) << 30;
        for (const char *name : {"sparse.mp3", "tagged.mp3"}) {
            QFile file(folder + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The tag header takes 10 bytes and announces 10 more, which are the zeros written
            // after it. Past them the file is zeros to its end, with no audio frame to find.
            if (QByteArray(name) == "tagged.mp3")
                file.write(QByteArray("ID3\x03\x00\x00\x00\x00\x00\x0a", 10) + QByteArray(10, '\0'));
            // Sets the size without writing data, so on a file system with sparse files the two
            // take almost no space.
            QVERIFY(file.resize(twoGigabytes));
        }
        importFolder(folder);
        QCOMPARE(column(db, "SELECT \"file\" FROM \"KcAudioTrack\""),
                 QStringList{QDir::toNativeSeparators(folder + QStringLiteral("/good.mp3"))});
    }

    // A stop during the search, the reading or the saving, or a quit, ends
    // the job and leaves a sound database.
    void stops_data()
    {
        // Each row names the moment of the stop; stops() compares these words literally, so a new
        // phase needs a branch there.
        QTest::addColumn<QString>("phase");
        QTest::newRow("search") << "search";
        QTest::newRow("reading") << "reading";
        QTest::newRow("saving") << "saving";
        QTest::newRow("quit") << "quit";
    }

    void stops()
    {
        QFETCH(QString, phase);
        QSignalSpy reported(library, &KcAudioLibrary::newTracksAvailable);
        QSignalSpy saveStarted(library, &KcAudioLibrary::saveStarted);
        // A save is short: on a loaded machine it may end, and the library
        // let go of it, before this thread gets to stop it. Its end is seen
        // from the moment the library announces it, before it starts.
        const auto saveEnded = std::make_shared<std::atomic<bool>>(false);
        // The receiver of both connections. Its end cuts them, so a thread that finishes after
        // this function no longer reaches them.
        QObject watcher;
        connect(
            library, &KcAudioLibrary::saveStarted, &watcher,
            [&watcher, saveEnded](Qt::HANDLE, Qt::HANDLE handle) {
                // Direct again, so the flag is set in the finishing thread without waiting for
                // this one's event loop. That is why it is atomic, and each lambda holds its own
                // share of it.
                connect(
                    static_cast<QThread *>(handle), &QThread::finished, &watcher,
                    [saveEnded] { *saveEnded = true; }, Qt::DirectConnection);
            },
            Qt::DirectConnection);
        // In the "search" phase nothing is waited for: the stop follows this call at once.
        auto job = static_cast<QThread *>(library->addDirs({many, root}, true));
        // The first report of new tracks shows that reading is under way, with most of the 400
        // copies meant to be still ahead.
        if (phase == QLatin1String("reading") || phase == QLatin1String("quit"))
            QTRY_VERIFY_WITH_TIMEOUT(!reported.isEmpty(), kctest::waitMs(30000));
        if (phase == QLatin1String("saving")) {
            QTRY_VERIFY_WITH_TIMEOUT(!saveStarted.isEmpty(), kctest::waitMs(60000));
            // The save has a thread of its own, passed as the second argument of the signal. From
            // here on that thread is the one to stop, not the one from addDirs().
            job = static_cast<QThread *>(saveStarted.first().at(1).value<Qt::HANDLE>());
        }
        // How soon a stop takes effect is measured by the library job tests;
        // here every phase must end the job and leave a sound database.
        if (phase == QLatin1String("quit")) {
            library->stopAllThreads();
        } else if (!library->stopThread(job)) {
            QVERIFY2(phase == QLatin1String("saving") && *saveEnded, "the job to stop is unknown");
        } else {
            // A stop does not wait for the job: it ends at its next step.
            // The library deletes the thread of a job that ended; the one it
            // just stopped is still there.
            const QPointer<QThread> stopped = job;
            QTRY_VERIFY_WITH_TIMEOUT(!stopped || stopped->isFinished(), kctest::waitMs(30000));
        }
        checkDatabase();
    }
};

// Supplies main() with an application object, which the signals and timed waits need. The class is
// declared in a source file, so its moc output has to be included after it.
QTEST_MAIN(TestKcLibraryImport)
#include "tst_kclibraryimport.moc"
