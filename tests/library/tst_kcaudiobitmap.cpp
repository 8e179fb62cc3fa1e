#include "common/kchashfilesstorage.h"
#include "library/audio/kcaudiobitmap.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

using library::audio::KcAudioBitmap;

namespace
{

QByteArray png(int width, int height)
{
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
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(image);
    const qsizetype frame = bytes.indexOf("\xFF\xC2");
    if (frame < 0)
        return {};
    bytes[frame + 5] = char(height >> 8);
    bytes[frame + 6] = char(height & 0xff);
    bytes[frame + 7] = char(width >> 8);
    bytes[frame + 8] = char(width & 0xff);
    return bytes;
}

} // namespace

class TestKcAudioBitmap : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void init() { QVERIFY(core::KcHashFilesStorage::instance()->setRoot(m_dir.path() + "/files")); }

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
        fitting.setData(jpegClaiming(600, 300));
        QCOMPARE(fitting.smallPixmap().size(), QSize(150, 75));
    }

    // A PNG whose text chunk claims 1.2 GB after the pixels is kept but not
    // decoded: the PNG library would allocate the claimed length.
    void chunkLongerThanThePictureIsNotDecoded()
    {
        QByteArray damaged = png(300, 200);
        damaged.insert(damaged.size() - 12, QByteArray::fromHex("4a300025") + "tEXtdate:modify");
        KcAudioBitmap bitmap;
        bitmap.setData(damaged);
        QVERIFY(!bitmap.hash().isEmpty());
        QCOMPARE(bitmap.smallHash(), bitmap.hash());
    }

    void unstorablePictureHasNoPixmaps()
    {
        QFile blocker(m_dir.path() + "/blocker");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        core::KcHashFilesStorage::instance()->setRoot(blocker.fileName() + "/files");
        KcAudioBitmap bitmap;
        bitmap.setData(png(400, 400));
        QVERIFY(bitmap.hash().isEmpty());
        QVERIFY(bitmap.smallHash().isEmpty());
        QVERIFY(bitmap.pixmap().isNull());
        QVERIFY(bitmap.smallPixmap().isNull());

        KcAudioBitmap missing;
        missing.setFile(m_dir.path() + "/missing.png");
        QVERIFY(missing.hash().isEmpty());
    }
};

QTEST_MAIN(TestKcAudioBitmap)
#include "tst_kcaudiobitmap.moc"
