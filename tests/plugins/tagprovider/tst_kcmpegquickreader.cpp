/*
 * Builds small MP3 files in memory, byte by byte, and checks that two ways of reading them give
 * the same tags and audio properties. The helpers nest: text bodies go into frames, frames into an
 * ID3v2 tag, and MPEG audio follows the tag. Each data row pairs such a file with whether the
 * quick reader should answer for it. The test writes the file to disk, asks the quick reader
 * directly, then compares the normal read with TagLib's field by field.
 */
#include "plugins/tagprovider/kcmpegquickreader.h"
#include "plugins/tagprovider/kctagfilereader.h"

#include <QTemporaryDir>
#include <QtTest>

namespace
{

QByteArray bigEndian(quint32 value)
{
    const char bytes[] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    return QByteArray(bytes, 4);
}

// Seven bits go into each byte, so the top bit stays clear: 300 becomes 00 00 02 2c (2 * 128 +
// 44). Bits above the 28th are dropped.
QByteArray synchsafe(quint32 value)
{
    QByteArray bytes;
    for (int shift : {21, 14, 7, 0})
        bytes += char((value >> shift) & 0x7f);
    return bytes;
}

// Ten header bytes (id, size, two zero flag bytes), then the body; the size leaves the header out.
// Version 4 writes the size synchsafe, and the two forms differ from 128 bytes up.
QByteArray frame(int version, const char *id, const QByteArray &body)
{
    const quint32 size = quint32(body.size());
    return QByteArray(id) + (version == 4 ? synchsafe(size) : bigEndian(size)) + QByteArray(2, '\0') + body;
}

// The leading byte is the frame's text encoding: 0 here, 3 in utf8(), 1 in utf16(). The text is
// already in bytes, so "\xe9" goes in unchanged.
QByteArray latin1(const QByteArray &text)
{
    return '\0' + text;
}

QByteArray utf8(const QString &text)
{
    return '\3' + text.toUtf8();
}

QByteArray utf16(const QString &text)
{
    // Encoding byte 1, then the little-endian byte order mark, so each character follows low byte
    // first: "T" is 54 00.
    QByteArray bytes("\x01\xff\xfe", 3);
    for (QChar c : text)
        bytes += char(c.unicode() & 0xff) + QByteArray(1, char(c.unicode() >> 8));
    return bytes;
}

// The size counts frames and padding but not the ten header bytes. The flags are the byte at index
// 5, which the "unsynchronised tag" row overwrites.
QByteArray tag(int version, const QByteArray &frames, int padding = 0)
{
    const QByteArray body = frames + QByteArray(padding, '\0');
    return QByteArray("ID3") + char(version) + '\0' + '\0' + synchsafe(quint32(body.size())) + body;
}

QByteArray png()
{
    return QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/"
                                  "pLvAAAAAElFTkSuQmCC");
}

// Encoding, MIME type, picture type, description and data; the zero bytes end the two strings.
// Type 3 is the front cover.
QByteArray picture(char type, const QByteArray &data)
{
    return QByteArray(1, '\0') + "image/png" + '\0' + type + "desc" + '\0' + data;
}

// count frames of low-rate MPEG-2 layer III (8 kbit/s, 16 kHz, mono; 36 bytes).
QByteArray lowRateAudio(int count)
{
    // 72 * 8000 / 16000 gives the 36 bytes. A frame lasts 36 ms, so 56 of them make about two
    // seconds.
    QByteArray one(36, '\0');
    one[0] = char(0xff);
    one[1] = char(0xf3);
    one[2] = char(0x18);
    one[3] = char(0xc0);
    return one.repeated(count);
}

// count frames of MPEG-1 layer III (128 kbit/s, 44.1 kHz, joint stereo; 417 bytes).
QByteArray cdRateAudio(int count, bool info)
{
    QByteArray one(417, '\0');
    one[0] = char(0xff);
    one[1] = char(0xfb);
    one[2] = char(0x90);
    one[3] = char(0x40);
    QByteArray audio = one.repeated(count);
    // The block sits behind the 4 header bytes and 32 bytes of side information. Sixteen bytes
    // replace sixteen, so the frame keeps its 417 bytes; the flags value 3 announces both counts.
    // For 500 frames the byte count is 208500.
    if (info) // an encoder's "Info" frame in front: frame count and byte count
        audio.replace(4 + 32, 16,
                      QByteArray("Info") + bigEndian(3) + bigEndian(quint32(count)) +
                          bigEndian(quint32(audio.size())));
    return audio;
}

// TCON has to stay last: the "genre number" row cuts the frames off there and appends its own.
QByteArray commonFrames(int version)
{
    return frame(version, "TIT2", latin1("Song")) + frame(version, "TPE1", latin1("Art\xe9st")) +
           frame(version, "TALB", latin1("Album")) + frame(version, "TRCK", latin1("3/10")) +
           frame(version, version == 4 ? "TDRC" : "TYER", latin1("1987")) +
           frame(version, "TCON", latin1("Rock"));
}

// A failing QVERIFY2 returns only from this helper, so the test goes on to the remaining fields.
void compareText(const KcTagText &actual, const KcTagText &expected, const char *field)
{
    QVERIFY2(actual.unicode == expected.unicode && actual.legacy == expected.legacy,
             qPrintable(QStringLiteral("%1: \"%2\"/\"%3\" instead of \"%4\"/\"%5\"")
                            .arg(QLatin1String(field), actual.unicode, QString::fromLatin1(actual.legacy),
                                 expected.unicode, QString::fromLatin1(expected.legacy))));
}

} // namespace

class TestKcMpegQuickReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Whatever the quick reader answers equals TagLib's reading; the files
    // it leaves alone are read by TagLib as before.
    void readsAsTagLib_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("quick");
        const QByteArray v23 = commonFrames(3);
        const QByteArray v24 = commonFrames(4);
        QTest::newRow("v2.3 ISO-8859-1, cover")
            << tag(3, v23 + frame(3, "APIC", picture(3, png()))) + lowRateAudio(56) << true;
        QTest::newRow("v2.4 UTF-8, padding")
            << tag(4,
                   frame(4, "TIT2", utf8(QStringLiteral("Привет"))) +
                       frame(4, "TPE1", utf8(QStringLiteral("Ünïcode"))) + frame(4, "TPOS", latin1("2/2")) +
                       frame(4, "TCOM", utf8(QStringLiteral("Composer"))) + frame(4, "TPE2", latin1("Band")) +
                       frame(4, "TDRC", latin1("2001-05-06")),
                   300) +
                   lowRateAudio(200)
            << true;
        // The explicit length 4 keeps the leading zero byte, which would otherwise end the string
        // at once.
        QTest::newRow("v2.3 UTF-16, comments, lyrics")
            << tag(3, frame(3, "TIT2", utf16(QStringLiteral("Tïtle"))) +
                          frame(3, "TALB", utf16(QStringLiteral("Älbum"))) +
                          frame(3, "COMM", QByteArray("\0eng", 4) + "desc" + '\0' + "described") +
                          frame(3, "COMM", QByteArray("\0eng", 4) + '\0' + "plain") +
                          frame(3, "USLT", QByteArray("\0eng", 4) + '\0' + "la la")) +
                   lowRateAudio(30)
            << true;
        QTest::newRow("second picture is the front cover")
            << tag(3, v23 + frame(3, "APIC", picture(0, "other")) + frame(3, "APIC", picture(3, png()))) +
                   cdRateAudio(80, false)
            << true;
        QTest::newRow("Info frame") << tag(4, v24) + cdRateAudio(500, true) << true;
        QTest::newRow("no title, artist or album")
            << tag(3, frame(3, "TPE2", latin1("Band")) + frame(3, "APIC", picture(3, png()))) +
                   lowRateAudio(56)
            << true;
        // "TAG" and 125 bytes make the 128-byte ID3v1 block, well inside the last 160 bytes handed
        // to the quick reader.
        QTest::newRow("ID3v1 at the end")
            << tag(3, v23) + lowRateAudio(56) + "TAG" + QByteArray(125, 'x') << false;
        QTest::newRow("genre number")
            << tag(3, v23.left(v23.indexOf("TCON")) + frame(3, "TCON", latin1("(17)"))) + lowRateAudio(56)
            << false;
        QTest::newRow("two values") << tag(4, frame(4, "TPE1", latin1(QByteArray("One\0Two", 7)))) +
                                           lowRateAudio(56)
                                    << false;
        QTest::newRow("unsynchronised tag")
            << QByteArray(tag(3, v23)).replace(5, 1, "\x80") + lowRateAudio(56) << false;
        // The eight zero bytes lie outside the tag's stated size, so no sync bytes stand where the
        // tag ends.
        QTest::newRow("no frame behind the tag")
            << tag(3, v23) + QByteArray(8, '\0') + lowRateAudio(56) << false;
    }

    void readsAsTagLib()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, quick);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.mp3"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(file) == file.size());
        // Closing flushes the buffered bytes before the readers open the path.
        out.close();

        QCOMPARE(KcMpegQuickReader::read(file, file.right(160), file.size(), true).has_value(), quick);
        const std::optional<KcTagValues> expected = KcTagFileReader::readWithTagLib(path, true);
        const std::optional<KcTagValues> actual = KcTagFileReader::read(path, true);
        // Both must hold a value before the comparisons below dereference them.
        QVERIFY(expected && actual);
        compareText(actual->title, expected->title, "title");
        compareText(actual->artist, expected->artist, "artist");
        compareText(actual->album, expected->album, "album");
        compareText(actual->albumArtist, expected->albumArtist, "album artist");
        compareText(actual->composer, expected->composer, "composer");
        compareText(actual->genre, expected->genre, "genre");
        compareText(actual->comment, expected->comment, "comment");
        compareText(actual->lyrics, expected->lyrics, "lyrics");
        QCOMPARE(actual->year, expected->year);
        QCOMPARE(actual->trackNumber, expected->trackNumber);
        QCOMPARE(actual->diskNumber, expected->diskNumber);
        QCOMPARE(actual->length, expected->length);
        QCOMPARE(actual->bitRate, expected->bitRate);
        QCOMPARE(actual->sampleRate, expected->sampleRate);
        QCOMPARE(actual->channels, expected->channels);
        QCOMPARE(actual->cover, expected->cover);
        QCOMPARE(actual->fileSize, qint64(file.size()));
        QCOMPARE(expected->fileSize, qint64(file.size()));
        // Without the cover asked for, none is read.
        QVERIFY(KcTagFileReader::read(path, false)->cover.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestKcMpegQuickReader)
#include "tst_kcmpegquickreader.moc"
