/*
 * Checks how a KcAudioBitmap stores a cover and derives its small picture. Bytes or a file go in,
 * the shared KcHashFilesStorage keeps them under a hash, and the bitmap answers with hashes and
 * pixmaps of the full and the small picture. A cover that is not scaled or not decoded uses its
 * own hash as the small one. The helpers build covers in memory, some with false size claims or
 * with names of other files, and an inotify watch tells whether those files were opened. The
 * storage is one instance for all tests, so init() has to set its root before each of them.
 */
#include "common/kchashfilesstorage.h"
#include "library/audio/kcaudiobitmap.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using library::audio::KcAudioBitmap;

namespace
{

QByteArray png(int width, int height)
{
    // A new QImage holds undefined pixels; filling it makes the encoded bytes repeatable.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A small progressive JPEG whose frame header claims width x height: what a
// decoder allocates follows the claim, not the bytes.
QByteArray jpegClaiming(int width, int height)
{
    // The real picture stays at 64 x 64, so the file is small whatever size its header is made to
    // claim.
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // Progressive pictures have a frame header of their own, marked FF C2, which is what the
    // search below looks for.
    writer.setProgressiveScanWrite(true);
    writer.write(image);
    // After the two marker bytes come two of length and one of precision, so the height starts at
    // offset 5 and the width at 7, each with its high byte first. 5600 is 0x15E0 and is written as
    // 15 E0.
    const qsizetype frame = bytes.indexOf("\xFF\xC2");
    if (frame < 0)
        return {};
    bytes[frame + 5] = char(height >> 8);
    bytes[frame + 6] = char(height & 0xff);
    bytes[frame + 7] = char(width >> 8);
    bytes[frame + 8] = char(width & 0xff);
    return bytes;
}

// A one-colour GIF picture: Qt writes none. Its LZW codes stay 3 bits wide,
// a clear code before every second pixel.
QByteArray gif(int width, int height)
{
    // GIF stores its numbers low byte first: 300 is 0x012C and becomes 2C 01.
    const auto le16 = [](int value) { return QByteArray(1, char(value & 0xff)) + char(value >> 8); };
    QByteArray bytes =
        "GIF89a" + le16(width) + le16(height) + QByteArray::fromHex("810000008080800000000000000000");
    // The image block: its position, its size, no flags, and a minimum code size of 2. That size
    // makes 4 the clear code and 5 the end code, and lets codes start at 3 bits.
    bytes += "," + le16(0) + le16(0) + le16(width) + le16(height) + '\0' + '\2';
    QByteArray data;
    quint32 bits = 0;
    int count = 0;
    // Packs codes from the lowest bit up and passes on each full byte. The first codes 4, 1, 1
    // make 4 + 8 + 64 = 0x4C after nine bits; that byte is written and one bit stays for the next
    // code.
    const auto put = [&](quint32 code) {
        bits |= code << count;
        for (count += 3; count >= 8; count -= 8, bits >>= 8)
            data += char(bits & 0xff);
    };
    for (int pixel = 0; pixel < width * height; ++pixel) {
        // A decoder adds table entries as it reads and would move on to 4-bit codes once the table
        // filled. Clearing it every two pixels keeps it too small for that.
        if (pixel % 2 == 0)
            put(4);
        put(1);
    }
    put(5);
    // The last code seldom ends on a byte boundary; the bits left over go out in a byte padded
    // with zeros.
    if (count > 0)
        data += char(bits & 0xff);
    // GIF data comes in blocks of at most 255 bytes, each led by its length. The zero byte added
    // on return is the empty block that ends them.
    for (qsizetype at = 0; at < data.size(); at += 255)
        bytes += char(qMin<qsizetype>(255, data.size() - at)) + data.mid(at, 255);
    return bytes + '\0' + ';';
}

QByteArray encoded(const char *format, int width, int height)
{
    // The other formats are left to Qt. If it cannot write one, the result is empty, and
    // coverFormats() fails on that before testing anything.
    if (qstrcmp(format, "gif") == 0)
        return gif(width, height);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return QImageWriter(&buffer, format).write(image) ? bytes : QByteArray();
}

// An SVG picture whose image element names path, which Qt's SVG reader
// opens while it reads the picture's size.
QByteArray svgNaming(const QString &path)
{
    return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"300\" height=\"300\">"
           "<image width=\"300\" height=\"300\" xlink:href=\"" +
           path.toUtf8() + "\"/></svg>";
}

// An SVG picture of shapes rectangles: seconds to parse.
QByteArray svgOfShapes(int shapes)
{
    QByteArray bytes("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"300\">");
    // A rectangle takes at most 42 characters, since x has no more than three digits, so 48 each
    // avoids growing the array again and again.
    bytes.reserve(shapes * 48);
    for (int i = 0; i < shapes; ++i)
        bytes += "<rect x=\"" + QByteArray::number(i % 300) + "\" y=\"1\" width=\"2\" height=\"2\"/>";
    return bytes + "</svg>";
}

// Counts the opens of the files it watches.
class OpenWatch
{
public:
    // Non-blocking, so that reading an empty queue in opens() fails at once instead of waiting for
    // an event. The object owns the descriptor and closes it.
    OpenWatch() : fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~OpenWatch() { ::close(fd); }
    bool watch(const QString &path)
    {
        // The path must exist by now, or the watch cannot be added and false is returned.
        return inotify_add_watch(fd, path.toLocal8Bit().constData(), IN_OPEN) >= 0;
    }
    // Reading takes the events out of the queue, so each call reports only the opens since the
    // call before it.
    int opens() const
    {
        char events[4096];
        int count = 0;
        for (ssize_t got; (got = ::read(fd, events, sizeof events)) > 0;) {
            // One read can return several events of different lengths: a fixed header, then len
            // bytes of name. Each step has to skip both parts to land on the next event.
            for (ssize_t at = 0; at < got; ++count)
                at += ssize_t(sizeof(inotify_event)) +
                      reinterpret_cast<const inotify_event *>(events + at)->len;
        }
        return count;
    }

private:
    int fd;
};

} // namespace

class TestKcAudioBitmap : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    // Runs before each test function and each data row, and so also undoes the root that
    // unstorablePictureHasNoPixmaps() sets.
    void init() { QVERIFY(core::KcHashFilesStorage::instance()->setRoot(m_dir.path() + "/files")); }

    // A small picture is made only if both sides exceed 150: 1000x100 stays as it is, though it is
    // wide. Otherwise the longer side becomes 150 and the shape is kept, so 600x300 is divided by
    // 4 to 150x75.
    void smallPicture_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QSize>("smallSize"); // invalid: the picture is its own small picture
        QTest::newRow("150x150") << 150 << 150 << QSize();
        QTest::newRow("151x150") << 151 << 150 << QSize();
        QTest::newRow("150x2000") << 150 << 2000 << QSize();
        QTest::newRow("1000x100") << 1000 << 100 << QSize();
        QTest::newRow("151x151") << 151 << 151 << QSize(150, 150);
        QTest::newRow("600x300") << 600 << 300 << QSize(150, 75);
    }
    void smallPicture()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QSize, smallSize);
        KcAudioBitmap bitmap;
        QCOMPARE(bitmap.type(), 0);
        bitmap.setData(png(width, height));
        QVERIFY(!bitmap.hash().isEmpty());
        QCOMPARE(bitmap.pixmap().size(), QSize(width, height));
        if (!smallSize.isValid()) {
            QCOMPARE(bitmap.smallHash(), bitmap.hash());
        } else {
            QVERIFY(bitmap.smallHash() != bitmap.hash());
            QCOMPARE(bitmap.smallPixmap().size(), smallSize);
            // Read back through the storage, which shows that the small picture is a file there
            // under its own hash and not just a pixmap in memory.
            QImage stored(core::KcHashFilesStorage::instance()->path(bitmap.smallHash()), "PNG");
            QCOMPARE(stored.size(), smallSize);
        }
    }

    void identicalBytesShareOneFile()
    {
        const QByteArray bytes = png(400, 400);
        KcAudioBitmap first;
        KcAudioBitmap second;
        first.setData(bytes);
        second.setData(bytes);
        QCOMPARE(second.hash(), first.hash());
        QCOMPARE(second.smallHash(), first.smallHash());
        // The storage puts a file in a folder named by the first four characters of its hash, with
        // the full hash as its file name.
        const QString folder = m_dir.path() + "/files/" + first.hash().left(4);
        QCOMPARE(QDir(folder).entryList(QDir::Files).count(QStringLiteral("%1").arg(first.hash())), 1);
    }

    void fileAndUndecodableData()
    {
        const QString path = m_dir.path() + "/cover.png";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(png(300, 200));
        file.close();
        KcAudioBitmap fromFile;
        fromFile.setFile(path);
        QCOMPARE(fromFile.pixmap().size(), QSize(300, 200));
        QCOMPARE(fromFile.smallPixmap().size(), QSize(150, 100));

        KcAudioBitmap garbage;
        // Bytes that are no picture are stored all the same and get a hash; only the pixmap stays
        // null, and the small hash falls back to the full one.
        garbage.setData("not a picture");
        QVERIFY(!garbage.hash().isEmpty());
        QCOMPARE(garbage.smallHash(), garbage.hash());
        QVERIFY(garbage.pixmap().isNull());
    }

    // A cover that claims more than 4096 x 4096 pixels is kept but never
    // decoded (a 600-byte file would otherwise take over 200 MB); one within
    // the bound still gets its small picture.
    void hugeClaimIsNotDecoded_data()
    {
        QTest::addColumn<bool>("fromFile");
        QTest::newRow("bytes") << false;
        QTest::newRow("file") << true;
    }
    void hugeClaimIsNotDecoded()
    {
        QFETCH(bool, fromFile);
        // 5600 * 5600 is 31360000 pixels, above the 16777216 of 4096 * 4096.
        const QByteArray huge = jpegClaiming(5600, 5600);
        QVERIFY(!huge.isEmpty());
        const QString path = m_dir.path() + "/huge.jpg";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(huge);
        file.close();
        KcAudioBitmap bitmap;
        if (fromFile)
            bitmap.setFile(path);
        else
            bitmap.setData(huge);
        QVERIFY(!bitmap.hash().isEmpty());
        QCOMPARE(bitmap.smallHash(), bitmap.hash());

        KcAudioBitmap fitting;
        // The same kind of patched file within the bound gets its small picture, so the refusal
        // above comes from the claimed size and not from the patching.
        fitting.setData(jpegClaiming(600, 300));
        QCOMPARE(fitting.smallPixmap().size(), QSize(150, 75));
    }

    // A PNG whose text chunk claims 1.2 GB after the pixels is kept but not
    // decoded: the PNG library would allocate the claimed length.
    void chunkLongerThanThePictureIsNotDecoded()
    {
        QByteArray damaged = png(300, 200);
        // The closing IEND chunk of a PNG is 12 bytes long: length, type and checksum, 4 bytes
        // each. The damaged chunk goes in just before it, after the pixels. Its length field
        // 4a300025, high byte first, is 1244659749.
        damaged.insert(damaged.size() - 12, QByteArray::fromHex("4a300025") + "tEXtdate:modify");
        KcAudioBitmap bitmap;
        bitmap.setData(damaged);
        QVERIFY(!bitmap.hash().isEmpty());
        QCOMPARE(bitmap.smallHash(), bitmap.hash());
    }

    // Covers are decoded only from the raster formats their first bytes
    // name; a vector picture is kept undecoded and opens none of the files
    // it names (a FIFO there would block the reader for good).
    void coverFormats_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("shown"); // invalid: not decoded
        // Only the names are made here; coverFormats() creates both files under the same names, so
        // the two places have to agree.
        const QString fifo = m_dir.path() + "/fifo";
        const QString file = m_dir.path() + "/named.png";
        QTest::newRow("svg naming a fifo") << svgNaming(fifo) << QSize();
        QTest::newRow("svg naming a file") << svgNaming(file) << QSize();
        QTest::newRow("svg naming a file url") << svgNaming("file://" + file) << QSize();
        QTest::newRow("svg naming /dev/stdin") << svgNaming("/dev/stdin") << QSize();
        QTest::newRow("svg of 200000 shapes") << svgOfShapes(200000) << QSize();
        // The first bytes name a raster format that the rest does not follow. Decoding must fail
        // there and not go on to the SVG reader.
        QTest::newRow("svg with a bmp's first bytes") << "BM" + svgNaming(file) << QSize();
        for (const char *format : {"jpeg", "png", "gif", "bmp", "webp"})
            QTest::newRow(format) << encoded(format, 300, 200) << QSize(300, 200);
    }
    void coverFormats()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, shown);
        QVERIFY(!bytes.isEmpty());
        const QString fifo = m_dir.path() + "/fifo";
        const QString file = m_dir.path() + "/named.png";
        // The folder outlives the rows, and mkfifo() fails on an existing path, so only the first
        // row creates the FIFO.
        QVERIFY(QFile::exists(fifo) || ::mkfifo(fifo.toLocal8Bit().constData(), 0600) == 0);
        QFile named(file);
        QVERIFY(named.open(QIODevice::WriteOnly));
        // A real picture, so that a reader following the name would find something to load.
        named.write(png(300, 300));
        named.close();
        // Watching starts after the files are written, so that the test's own open of named.png is
        // not counted.
        OpenWatch watch;
        QVERIFY(watch.watch(fifo));
        QVERIFY(watch.watch(file));

        KcAudioBitmap bitmap;
        bitmap.setData(bytes);
        QVERIFY(!bitmap.hash().isEmpty());
        // Checked once after storing and again after the pixmaps are asked for, since either step
        // could decode the cover.
        QCOMPARE(watch.opens(), 0);
        // A null pixmap has the size 0 x 0, whereas a default QSize is -1 x -1 and would not
        // compare equal.
        QCOMPARE(bitmap.pixmap().size(), shown.isValid() ? shown : QSize(0, 0));
        QCOMPARE(bitmap.smallPixmap().size(), shown.isValid() ? QSize(150, 100) : QSize(0, 0));
        QCOMPARE(watch.opens(), 0);
    }

    void unstorablePictureHasNoPixmaps()
    {
        QFile blocker(m_dir.path() + "/blocker");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The root lies below a regular file, so its folders cannot be created whatever rights the
        // user running the test has.
        core::KcHashFilesStorage::instance()->setRoot(blocker.fileName() + "/files");
        KcAudioBitmap bitmap;
        bitmap.setData(png(400, 400));
        // An empty hash is how the bitmap tells that nothing was stored; with no file behind them,
        // both pixmaps are null, although the bytes themselves were a valid picture.
        QVERIFY(bitmap.hash().isEmpty());
        QVERIFY(bitmap.smallHash().isEmpty());
        QVERIFY(bitmap.pixmap().isNull());
        QVERIFY(bitmap.smallPixmap().isNull());

        KcAudioBitmap missing;
        missing.setFile(m_dir.path() + "/missing.png");
        QVERIFY(missing.hash().isEmpty());
    }
};

// The tests create pixmaps, which need a GUI application object.
QTEST_MAIN(TestKcAudioBitmap)
#include "tst_kcaudiobitmap.moc"
