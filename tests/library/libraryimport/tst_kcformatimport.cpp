// A folder of one file of each format our audio library plays imported
// through the shipped plug-ins (tag provider, APE reader, Russian detector):
// one track per file with its title, length and cover, and a file no
// provider takes named in the log; then a table of tags in every kind of
// tag frame, Unicode ones read back exactly and 8-bit Russian ones decoded
// by the vote.
#include "common/kchashfilesstorage.h"
#include "host/kctextdecoder.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/audio/kcrefusalsummary.h"
#include "library/kclibraryschema.h"
#include "sdk/encoding/kiencodingdetectorplugin.h"
#include "sdk/kclocalfilename.h"
#include "sdk/library/audio/kiaudiotrackproviderplugin.h"
#include "tests/fixtures/audioformatfiles.h"
#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/kctesttime.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QMutex>
#include <QPluginLoader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>

#include <taglib/apetag.h>
#include <taglib/asffile.h>
#include <taglib/flacfile.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavpackfile.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace library::audio;
using namespace sdk::library::audio;
using kdb::KcDatabase;
using kdb::KcTransaction;

namespace
{

// Guards messages, which collect() fills from whichever thread logs, the library's workers
// included. Test functions take it as well before they read or clear the list.
QMutex messagesLock;
QStringList messages;
// What qInstallMessageHandler() returned in initTestCase(). collect() passes each message on to
// it, and cleanupTestCase() puts it back.
QtMessageHandler previousHandler = nullptr;

void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        // The inner block ends the lock before the message is passed on, so other threads do not
        // wait for the previous handler's output.
        QMutexLocker locker(&messagesLock);
        messages << message;
    }
    previousHandler(type, context, message);
}

TagLib::String utf8(const QString &text)
{
    // toStdString() yields UTF-8 bytes, and naming that encoding makes TagLib decode them to
    // characters. Without it TagLib would take each byte for a Latin-1 character.
    return TagLib::String(text.toStdString(), TagLib::String::UTF8);
}

// Text whose bytes are in codePage, for 8-bit tag text (written byte for byte).
TagLib::String bytesOf(const QString &text, const char *codePage)
{
    const QByteArray bytes = QTextCodec::codecForName(codePage)->fromUnicode(text);
    // Each byte becomes the character of the same number, which TagLib writes back as that byte.
    // For example "Г" is 0xC3 in Windows-1251, travels as U+00C3 and ends up in the file as 0xC3.
    return TagLib::String(bytes.toStdString(), TagLib::String::Latin1);
}

TagLib::ByteVector vector(const QByteArray &bytes)
{
    // The length is passed explicitly because image data contains zero bytes, at which a plain C
    // string would end.
    return TagLib::ByteVector(bytes.constData(), uint(bytes.size()));
}

// Runs sql in a read transaction and returns the first column of each row as text. A null
// parameter, the default, binds nothing; an empty but non-null string is still bound.
QStringList column(const QSharedPointer<KcDatabase> &db, const QByteArray &sql, const QString &parameter = {})
{
    KcTransaction transaction(db, KcTransaction::Mode::Read);
    const auto statement = transaction.connection().prepare(sql);
    if (!parameter.isNull())
        statement->bindText(parameter);
    QStringList values;
    while (statement->step())
        values.append(statement->text(0));
    transaction.commit();
    return values;
}

// How a row of the tag table writes its text as title and artist.
enum class Kind {
    Id3v24Utf8,
    Id3v23Utf16,
    // The frame declares ISO-8859-1 while its bytes are in the row's codePage, so the reader has
    // to work out the real encoding.
    Id3v2Latin1Frame,
    // ID3v1 has no field for an encoding at all.
    Id3v1,
    ApeOnMp3,
    VorbisComment,
    OpusComment,
    FlacComment,
    WavPackApe,
    MonkeyApe,
    Mp4,
    Asf
};

// One case of the table: name is its label in the test output, text becomes the title and, with a
// suffix, the artist. codePage is null for the Unicode kinds, where writeTag() does not look at
// it.
struct TagRow {
    QByteArray name;
    Kind kind;
    QString text;
    const char *codePage; // of the 8-bit kinds
};

const QString emDash = QStringLiteral("Pingus — Soundtrack");
const QString greek = QStringLiteral("Ελληνικά");
const QString japanese = QStringLiteral("日本語のタイトル");
const QString russian = QStringLiteral("Группа крови");
// Each character of this text exists in Latin-1, so it also serves as the 8-bit case that is not
// Russian. The em dash, Greek, Japanese and Russian texts above do not fit into Latin-1 and would
// show a lossy conversion.
const QString western = QStringLiteral("Café Björk");

// Ten Unicode kinds times five texts make 50 rows, and five 8-bit rows follow, 55 in all. A row's
// position names its file in tagFile(), so each call has to return the same order.
QList<TagRow> tagRows()
{
    QList<TagRow> rows;
    const QList<std::pair<const char *, Kind>> unicodeKinds{{"ID3v2.4 UTF-8", Kind::Id3v24Utf8},
                                                            {"ID3v2.3 UTF-16", Kind::Id3v23Utf16},
                                                            {"APEv2 in MP3", Kind::ApeOnMp3},
                                                            {"Vorbis comment", Kind::VorbisComment},
                                                            {"Opus comment", Kind::OpusComment},
                                                            {"FLAC comment", Kind::FlacComment},
                                                            {"WavPack APEv2", Kind::WavPackApe},
                                                            {"Monkey's Audio APEv2", Kind::MonkeyApe},
                                                            {"MP4", Kind::Mp4},
                                                            {"ASF", Kind::Asf}};
    const QList<std::pair<const char *, QString>> texts{{"em dash", emDash},
                                                        {"Greek", greek},
                                                        {"Japanese", japanese},
                                                        {"Russian", russian},
                                                        {"Western", western}};
    for (const auto &[kindName, kind] : unicodeKinds) {
        for (const auto &[textName, text] : texts)
            rows.append({QByteArray(kindName) + ", " + textName, kind, text, nullptr});
    }
    // An ID3v1 title or artist holds at most 30 bytes. This longest text takes 22 in a single-byte
    // code page and 24 with the artist's " &", so nothing is cut off.
    rows.append(
        {"ID3v1, Windows-1251", Kind::Id3v1, QStringLiteral("Звезда по имени Солнце"), "Windows-1251"});
    rows.append({"ID3v1, KOI8-R", Kind::Id3v1, QStringLiteral("Группа крови"), "KOI8-R"});
    rows.append({"ID3v1, IBM 866", Kind::Id3v1, QStringLiteral("Пачка сигарет"), "IBM 866"});
    rows.append({"ID3v2 ISO-8859-1 frame, Windows-1251", Kind::Id3v2Latin1Frame,
                 QStringLiteral("Последний герой"), "Windows-1251"});
    // The counter-check to the Russian rows: the detector must not claim western text, which has
    // to come back as Latin-1.
    rows.append({"ID3v2 ISO-8859-1 frame, Latin-1", Kind::Id3v2Latin1Frame, western, "ISO-8859-1"});
    return rows;
}

// The file from the formats folder that a row starts from. importTagTable() copies it, and
// tagFile() takes the suffix from it.
QString templateOf(Kind kind)
{
    switch (kind) {
    case Kind::VorbisComment:
        return QStringLiteral("tone.ogg");
    case Kind::OpusComment:
        return QStringLiteral("tone.opus");
    case Kind::FlacComment:
        return QStringLiteral("tone.flac");
    case Kind::WavPackApe:
        return QStringLiteral("tone.wv");
    case Kind::MonkeyApe:
        return QStringLiteral("silence.ape");
    case Kind::Mp4:
        return QStringLiteral("tone.m4a");
    case Kind::Asf:
        return QStringLiteral("tone.wma");
    // The ID3 kinds and APEv2 on MP3 share the MP3 file.
    default:
        return QStringLiteral("tone.mp3");
    }
}

// Replaces the file's tags by title text and artist text + " &".
bool writeTag(const QString &path, const TagRow &row)
{
    const QByteArray name = QFile::encodeName(path);
    // The suffix makes the artist differ from the title, so a reader that mixes up the two fields
    // is noticed.
    const QString artist = row.text + QStringLiteral(" &");
    switch (row.kind) {
    case Kind::Id3v24Utf8:
    case Kind::Id3v23Utf16:
    case Kind::Id3v2Latin1Frame: {
        TagLib::MPEG::File file(name.constData());
        // Drops the tags the template came with, so that none of them can supply the title
        // instead. It has to come before ID3v2Tag(true), because strip() also frees the tag
        // objects the file holds.
        file.strip();
        TagLib::ID3v2::Tag *tag = file.ID3v2Tag(true);
        // TIT2 is the title frame and TPE1 the lead performer.
        for (const auto &[id, text] : {std::pair{"TIT2", row.text}, std::pair{"TPE1", artist}}) {
            const bool latin1 = row.kind == Kind::Id3v2Latin1Frame;
            auto *frame = new TagLib::ID3v2::TextIdentificationFrame(id, latin1 ? TagLib::String::Latin1
                                                                         : row.kind == Kind::Id3v24Utf8
                                                                             ? TagLib::String::UTF8
                                                                             : TagLib::String::UTF16);
            frame->setText(latin1 ? bytesOf(text, row.codePage) : utf8(text));
            // The tag takes ownership of the frame.
            tag->addFrame(frame);
        }
        // UTF-8 text frames exist from ID3v2.4 on; the UTF-16 row is saved as 2.3 to cover the
        // older layout. The Latin-1 frames go out as 2.4.
        const auto version = row.kind == Kind::Id3v23Utf16 ? TagLib::ID3v2::v3 : TagLib::ID3v2::v4;
        return file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, version);
    }
    case Kind::Id3v1: {
        TagLib::MPEG::File file(name.constData());
        file.strip();
        // TagLib renders ID3v1 text as Latin-1 and writes nothing for a string with characters
        // above U+00FF. Russian text therefore has to come through bytesOf(), which keeps each
        // character within one byte.
        file.ID3v1Tag(true)->setTitle(bytesOf(row.text, row.codePage));
        file.ID3v1Tag()->setArtist(bytesOf(artist, row.codePage));
        return file.save(TagLib::MPEG::File::ID3v1);
    }
    case Kind::ApeOnMp3: {
        TagLib::MPEG::File file(name.constData());
        file.strip();
        // The argument true creates the tag that strip() has just removed; the next line then gets
        // the same tag without asking for creation.
        file.APETag(true)->setTitle(utf8(row.text));
        file.APETag()->setArtist(utf8(artist));
        return file.save(TagLib::MPEG::File::APE);
    }
    case Kind::WavPackApe: {
        TagLib::WavPack::File file(name.constData());
        file.strip();
        file.APETag(true)->setTitle(utf8(row.text));
        file.APETag()->setArtist(utf8(artist));
        return file.save();
    }
    case Kind::MonkeyApe:
        // The whole file is written anew, so the copied template gives no more than the name.
        // 66150 samples at 44100 Hz are 1.5 seconds of silence, and the tag is appended behind
        // them.
        return audioformatfiles::writeFile(
            path, audioformatfiles::silentApe(2, 44100, 66150) +
                      audioformatfiles::apeTextTag({{"Title", row.text}, {"Artist", artist}}));
    case Kind::VorbisComment: {
        TagLib::Ogg::Vorbis::File file(name.constData());
        // Nothing is stripped here: the setters replace title and artist, and other fields stay as
        // the template has them.
        file.tag()->setTitle(utf8(row.text));
        file.tag()->setArtist(utf8(artist));
        return file.save();
    }
    case Kind::OpusComment: {
        TagLib::Ogg::Opus::File file(name.constData());
        file.tag()->setTitle(utf8(row.text));
        file.tag()->setArtist(utf8(artist));
        return file.save();
    }
    case Kind::FlacComment: {
        TagLib::FLAC::File file(name.constData());
        // The Xiph comment is addressed directly, since a FLAC file can carry ID3 tags as well and
        // tag() stands for the union of them.
        file.xiphComment(true)->setTitle(utf8(row.text));
        file.xiphComment()->setArtist(utf8(artist));
        return file.save();
    }
    case Kind::Mp4: {
        TagLib::MP4::File file(name.constData());
        file.tag()->setTitle(utf8(row.text));
        file.tag()->setArtist(utf8(artist));
        return file.save();
    }
    case Kind::Asf: {
        TagLib::ASF::File file(name.constData());
        file.tag()->setTitle(utf8(row.text));
        file.tag()->setArtist(utf8(artist));
        return file.save();
    }
    }
    // Each Kind has a case that returns. A new one without a case would end here, and
    // importTagTable() would fail with the row's name.
    return false;
}

} // namespace

// The slots run in the order they are declared, and later ones build on earlier ones:
// initTestCase() makes the formats folder from which files are copied, and importTagTable() fills
// tagged for tagTable(). init() and cleanup() surround each function and, in the data-driven ones,
// each row, so every one of them works with a database opened afresh.
class TestKcFormatImport : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QSharedPointer<KcDatabase> db;
    // The singleton, not owned here. It holds callbacks that capture this object.
    KcAudioLibrary *library = nullptr;
    encoding::KcTextDecoder decoder{"UTF-8"};
    QList<KiPlugin *> providers;
    QStringList formatFiles;

    // Keeps what importTagTable() read, because tagTable() runs with a different database.
    QHash<QString, QPair<QString, QString>> tagged; // file -> title, artist

    QString path(const QString &relative) const { return dir.filePath(relative); }

    // The file of the tag table's row.
    QString tagFile(int row) const
    {
        const QString name = templateOf(tagRows().at(row).kind);
        // Row 0 is an MP3 kind and gives "tags/0.mp3"; row 15, the first Vorbis one, gives
        // "tags/15.ogg". The number keeps rows with the same template apart.
        return path(QStringLiteral("tags/%1.%2").arg(row).arg(name.section(QLatin1Char('.'), 1)));
    }

    // Adds folder and waits until the whole chain has ended.
    void importFolder(const QString &folder)
    {
        // Both spies exist before the job starts, so no signal can be missed.
        QSignalSpy covers(library, &KcAudioLibrary::updateCoversFinished);
        QSignalSpy end(library, &KcAudioLibrary::signalEndOfProcessing);
        library->addDirs({folder}, true);
        // Either signal ends the wait. On a timeout the macro leaves this helper alone: the test
        // is marked as failed, but the caller goes on with its checks.
        QTRY_VERIFY_WITH_TIMEOUT(covers.count() + end.count() > 0, kctest::waitMs(60000));
    }

    QString valueOf(const QByteArray &sql, const QString &file)
    {
        return column(db, sql, QDir::toNativeSeparators(file)).value(0, QStringLiteral("<none>"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QDir().mkpath(path(QStringLiteral("formats")));
        formatFiles = audioformatfiles::makeFormatFolder(path(QStringLiteral("formats")));
        QVERIFY(!formatFiles.isEmpty());

        for (const char *name : {"tagprovider.so", "apereader.so", "cyrillicdetector.so"}) {
            // The loader is a local, but its destructor does not unload the library, so the
            // instances kept in providers and decoder stay valid.
            QPluginLoader loader(kctree::bin("/plugins/") + QLatin1String(name));
            QObject *instance = loader.instance();
            QVERIFY2(instance, qPrintable(loader.errorString()));
            // The interface an object implements decides where it goes, not its file name.
            if (auto *provider = qobject_cast<KiAudioTrackProviderPlugin *>(instance))
                providers.append(provider);
            if (auto *detector = qobject_cast<sdk::encoding::KiEncodingDetectorPlugin *>(instance))
                decoder.setDetectors({detector});
        }
        // Two of the three plug-ins provide tracks; the third is the detector.
        QCOMPARE(providers.size(), 2);

        core::KcHashFilesStorage::instance()->setRoot(path(QStringLiteral("files")));
        library = KcAudioLibrary::instance();
        library->setTextDecoder(
            [this](const char *text, int length) { return decoder.decode(text, length); });
        // Both callbacks ignore the counter they are handed: the plug-ins stay loaded for the
        // whole run, so there is nothing to release.
        library->setTrackProviders([this](QAtomicInt *) { return providers; }, [](QAtomicInt *) {});
        previousHandler = qInstallMessageHandler(collect);
    }

    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }

    void init()
    {
        // The file is named after the test function, so functions do not see each other's tracks.
        // The rows of one data-driven function share a name and open the same file again, which is
        // why their checks look tracks up by full path.
        db = KcDatabase::open(path(QStringLiteral("%1.data").arg(QTest::currentTestFunction())));
        // The tables have to exist before the library is given the database.
        library::KcLibrarySchema::prepare(db);
        KcAudioLibrary::setDatabase(db);
        QMutexLocker locker(&messagesLock);
        messages.clear();
    }

    void cleanup()
    {
        // The threads stop first, so none of them still works with the old database when the next
        // init() hands over another one.
        library->stopAllThreads();
        // Called by name through the meta-object. The library lives in this thread, so the slot
        // runs at once and is done before the next test starts.
        QMetaObject::invokeMethod(library, "onUpdateTimerTimeout");
    }

    // One track per file, titled and timed; the text file beside them is
    // named in the log once.
    void importsEveryFormat()
    {
        const QString folder = path(QStringLiteral("formats"));
        QVERIFY(audioformatfiles::writeFile(folder + QStringLiteral("/notes.txt"), "Not a sound.\n"));
        importFolder(folder);
        QStringList files = column(db, "SELECT \"file\" FROM \"KcAudioTrack\"");
        // Both lists are sorted because the order in which tracks are added is not part of the
        // check.
        files.sort();
        QStringList expected;
        for (const QString &name : std::as_const(formatFiles))
            expected << QDir::toNativeSeparators(folder + QLatin1Char('/') + name);
        expected.sort();
        QCOMPARE(files, expected);
        for (const QString &name : std::as_const(formatFiles)) {
            const QString file = folder + QLatin1Char('/') + name;
            // The expected title follows from the name: "tone.ogg" gives the stem "tone", then
            // "Tone", then "Tone ogg".
            const QString stem = name.section(QLatin1Char('.'), 0, 0);
            const QString title =
                stem.left(1).toUpper() + stem.mid(1) + QLatin1Char(' ') + name.section(QLatin1Char('.'), 1);
            QCOMPARE(valueOf("SELECT \"title\" FROM \"KcAudioTrack\" WHERE \"file\" = ?", file), title);
            const int length =
                valueOf("SELECT \"length\" FROM \"KcAudioTrack\" WHERE \"file\" = ?", file).toInt();
            // A broad range is enough here; exact rounding has its own test. A file without a
            // track reads as 0 and fails.
            QVERIFY2(length >= 1 && length <= 5,
                     qPrintable(name + QLatin1Char(' ') + QString::number(length)));
        }
        // Taken before the list is read, since worker threads may still be logging.
        QMutexLocker locker(&messagesLock);
        const QStringList named = messages.filter(QStringLiteral("not a supported format"));
        QCOMPARE(named.size(), 1);
        QVERIFY2(named.first().endsWith(QStringLiteral("notes.txt")), qPrintable(named.first()));
    }

    // A file named as another format the player plays is read as what it
    // holds: added with its title and length, and nothing named as unread.
    void filesReadByWhatTheyHold()
    {
        const QString folder = path(QStringLiteral("misnamed"));
        QVERIFY(QDir().mkpath(folder));
        // Each pair is the real file and the misleading name it is copied to, here Vorbis audio
        // called "vorbis.mp3".
        const QList<QPair<QString, QString>> copies{
            {"tone.ogg", "vorbis.mp3"}, {"tone.wav", "wave.flac"}, {"tone.mp3", "mpeg.ogg"}};
        for (const auto &[from, to] : copies)
            QVERIFY(QFile::copy(path(QStringLiteral("formats/") + from), folder + QLatin1Char('/') + to));
        importFolder(folder);
        for (const auto &[from, to] : copies) {
            const QString file = folder + QLatin1Char('/') + to;
            // The title comes from the source's name, as it was written into the tag: "vorbis.mp3"
            // must show "Tone ogg". A title guessed from the new name or suffix would not match.
            const QString title = QStringLiteral("Tone ") + from.section(QLatin1Char('.'), 1);
            QCOMPARE(valueOf("SELECT \"title\" FROM \"KcAudioTrack\" WHERE \"file\" = ?", file), title);
            const int length =
                valueOf("SELECT \"length\" FROM \"KcAudioTrack\" WHERE \"file\" = ?", file).toInt();
            QVERIFY2(length >= 1 && length <= 5, qPrintable(to + QLatin1Char(' ') + QString::number(length)));
        }
        QMutexLocker locker(&messagesLock);
        QCOMPARE(messages.filter(QStringLiteral("not a supported format")), QStringList());
    }

    // Files no provider reads make one line for the whole job, with their
    // number and the first of their names.
    void unreadFilesMakeOneLine()
    {
        const QString folder = path(QStringLiteral("unread"));
        QVERIFY(QDir().mkpath(folder));
        for (int i = 0; i < 10; ++i)
            QVERIFY(audioformatfiles::writeFile(folder + QStringLiteral("/empty%1.mp3").arg(i), {}));
        QVERIFY(audioformatfiles::writeFile(folder + QStringLiteral("/notes.txt"), "Not a sound.\n"));
        importFolder(folder);
        QMutexLocker locker(&messagesLock);
        const QStringList named = messages.filter(QStringLiteral("not a supported format"));
        QCOMPARE(named.size(), 1);
        QVERIFY2(named.first().contains(QStringLiteral(": 11 of 11 files not added")),
                 qPrintable(named.first()));
        // Ten empty MP3 files and the text file make 11. With 8 counted as "more", three are named
        // in full.
        QVERIFY2(named.first().endsWith(QStringLiteral(" and 8 more")), qPrintable(named.first()));
        // Each named file is given with its folder, so counting the folder counts the names shown.
        QCOMPARE(named.first().count(QDir::toNativeSeparators(folder)), KcRefusalSummary::namesShown);
    }

    // Every format keeps its length in whole seconds rounded to the nearest
    // one, whichever reader measured it.
    void lengthsRoundToTheNearestSecond_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // empty: a tone of seconds encoded by ffmpeg
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("length");
        using audioformatfiles::protrackerModule;
        using audioformatfiles::silentApe;
        // One pattern lasts 1.28 seconds and five last 6.4, which round to 1 and 6.
        QTest::newRow("module of 1.28 s") << "short.mod" << protrackerModule("Short", 1) << 1.28 << 1;
        QTest::newRow("module of 6.4 s") << "long.mod" << protrackerModule("Long", 5) << 6.4 << 6;
        // 28400 samples at 8000 Hz are 3.55 seconds and must become 4, where cutting off would
        // give 3. The next row, 27600 samples or 3.45 seconds, must become 3, where rounding up
        // would give 4.
        QTest::newRow("APE of 3.55 s") << "up.ape" << silentApe(1, 8000, 28400) << 3.55 << 4;
        QTest::newRow("APE of 3.45 s") << "down.ape" << silentApe(1, 8000, 27600) << 3.45 << 3;
        // 3200 samples are 0.4 seconds. The nearest whole number would be 0, but the expected
        // length is 1: a very short track does not get a length of zero.
        QTest::newRow("APE of 0.4 s") << "blip.ape" << silentApe(1, 8000, 3200) << 0.4 << 1;
        QTest::newRow("FLAC of 3.55 s") << "up.flac" << QByteArray() << 3.55 << 4;
        QTest::newRow("WAVE of 3.45 s") << "down.wav" << QByteArray() << 3.45 << 3;
    }
    void lengthsRoundToTheNearestSecond()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        // Used for encoding a tone; in the rows that bring their own content it merely documents
        // the duration.
        QFETCH(double, seconds);
        // A folder for each row, so that an import finds that row's file and no other.
        const QString folder =
            path(QStringLiteral("lengths/") + QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + QLatin1Char('/') + name;
        if (content.isEmpty())
            QVERIFY(audioformatfiles::encodeTone(file, {}, name, seconds));
        else
            QVERIFY(audioformatfiles::writeFile(file, content));
        importFolder(folder);
        // QTEST compares with the "length" column of the current row, so it is not fetched above.
        QTEST(valueOf("SELECT \"length\" FROM \"KcAudioTrack\" WHERE \"file\" = ?", file).toInt(), "length");
    }

    // A folder and a file whose names hold the Latin-1 byte 0xE9 are found,
    // read and stored under names that give their bytes back.
    void namesThatAreNotUtf8()
    {
        // A lone 0xE9 is not valid UTF-8, so the names are put together as bytes and the folder
        // and file are made with POSIX calls, which take them unchanged.
        const QByteArray folder = QFile::encodeName(path(QStringLiteral("latin1"))) + "\xe9";
        const QByteArray file = folder + "/caf\xe9.mp3";
        QCOMPARE(::mkdir(folder.constData(), 0700), 0);
        // The copy is made under a plain name first because QFile::copy() takes a QString;
        // rename() then gives it the name in bytes.
        const QString copy = path(QStringLiteral("copy.mp3"));
        QVERIFY(QFile::copy(path(QStringLiteral("formats/tone.mp3")), copy));
        QCOMPARE(::rename(QFile::encodeName(copy).constData(), file.constData()), 0);
        // KcLocalFileName::decode() turns the byte into a form a QString can carry, and encode()
        // below has to give exactly the original bytes back.
        importFolder(path(QStringLiteral("latin1")) + KcLocalFileName::decode("\xe9"));
        const QStringList files = column(db, "SELECT \"file\" FROM \"KcAudioTrack\"");
        QCOMPARE(files.size(), 1);
        QCOMPARE(KcLocalFileName::encode(files.first()), file);
        QCOMPARE(valueOf("SELECT \"title\" FROM \"KcAudioTrack\" WHERE \"file\" = ?", files.first()),
                 QStringLiteral("Tone mp3"));
        QCOMPARE(::unlink(file.constData()), 0); // QTemporaryDir cannot list them
        QCOMPARE(::rmdir(folder.constData()), 0);
    }

    // Covers in FLAC pictures, MP4 "covr" atoms and ASF pictures.
    void readsCovers()
    {
        const QString folder = path(QStringLiteral("covers"));
        QDir().mkpath(folder);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // A small image made here is enough: the test asks whether a cover was stored, not what it
        // shows.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(&buffer, "PNG"));
        for (const char *name : {"tone.flac", "tone.m4a", "tone.wma"})
            QVERIFY(QFile::copy(path(QStringLiteral("formats/")) + QLatin1String(name),
                                folder + QLatin1Char('/') + QLatin1String(name)));
        {
            // Each file is edited in a block of its own, so that TagLib has closed it before the
            // import reads it.
            TagLib::FLAC::File file(QFile::encodeName(folder + QStringLiteral("/tone.flac")).constData());
            // Each file gets its own album title, so the covered albums tell which format's
            // picture was read.
            file.xiphComment(true)->setAlbum("Pictures");
            auto *picture = new TagLib::FLAC::Picture;
            picture->setType(TagLib::FLAC::Picture::FrontCover);
            picture->setMimeType("image/png");
            picture->setData(vector(png));
            // The file takes ownership of the picture, which therefore has to be on the heap. The
            // MP4 and ASF pictures below are values and need no such care.
            file.addPicture(picture);
            QVERIFY(file.save());
        }
        {
            TagLib::MP4::File file(QFile::encodeName(folder + QStringLiteral("/tone.m4a")).constData());
            file.tag()->setAlbum("Atoms");
            file.tag()->setItem("covr", TagLib::MP4::CoverArtList().append(
                                            TagLib::MP4::CoverArt(TagLib::MP4::CoverArt::PNG, vector(png))));
            QVERIFY(file.save());
        }
        {
            TagLib::ASF::File file(QFile::encodeName(folder + QStringLiteral("/tone.wma")).constData());
            file.tag()->setAlbum("Attributes");
            TagLib::ASF::Picture picture;
            picture.setType(TagLib::ASF::Picture::FrontCover);
            picture.setMimeType("image/png");
            picture.setPicture(vector(png));
            file.tag()->addAttribute("WM/Picture", TagLib::ASF::Attribute(picture));
            QVERIFY(file.save());
        }
        importFolder(folder);
        QStringList covered =
            column(db, "SELECT \"title\" FROM \"KcAudioAlbum\" WHERE \"cover\" IS NOT NULL");
        // Sorted to match the expected list, in which "Atoms" comes before "Attributes".
        covered.sort();
        QCOMPARE(covered, (QStringList{"Atoms", "Attributes", "Pictures"}));
    }

    // Every row's file of the tag table imported in one job.
    void importTagTable()
    {
        QDir().mkpath(path(QStringLiteral("tags")));
        const QList<TagRow> rows = tagRows();
        for (int i = 0; i < rows.size(); ++i) {
            const QString name = templateOf(rows[i].kind);
            const QString target = tagFile(i);
            QVERIFY(QFile::copy(path(QStringLiteral("formats/") + name), target));
            // QFile::copy() carries the permissions over, so a read-only source would give a copy
            // that writeTag() cannot change.
            QVERIFY(QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner));
            QVERIFY2(writeTag(target, rows[i]), rows[i].name.constData());
        }
        importFolder(path(QStringLiteral("tags")));
        for (int i = 0; i < rows.size(); ++i) {
            const QString file = tagFile(i);
            // The values are read now, while this function's database is open. tagTable() gets a
            // database named after itself, which holds none of these tracks.
            tagged.insert(file, {valueOf("SELECT \"title\" FROM \"KcAudioTrack\" WHERE \"file\" = ?", file),
                                 valueOf("SELECT \"KcAudioArtist\".\"name\" FROM \"KcAudioTrack\" JOIN "
                                         "\"KcAudioArtist\" ON \"KcAudioArtist\".\"id\" = "
                                         "\"KcAudioTrack\".\"artist\" WHERE \"file\" = ?",
                                         file)});
        }
    }

    // Builds the same rows in the same order as importTagTable(), so that the paths match the keys
    // of tagged.
    void tagTable_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        const QList<TagRow> rows = tagRows();
        for (int i = 0; i < rows.size(); ++i)
            QTest::newRow(rows[i].name.constData()) << tagFile(i) << rows[i].text;
    }

    // Title and artist read back as written.
    void tagTable()
    {
        QFETCH(QString, file);
        QFETCH(QString, text);
        QVERIFY(tagged.contains(file));
        QCOMPARE(tagged.value(file).first, text);
        QCOMPARE(tagged.value(file).second, text + QStringLiteral(" &"));
    }
};

QTEST_MAIN(TestKcFormatImport)
#include "tst_kcformatimport.moc"
