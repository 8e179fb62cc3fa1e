#include "sdk/kclocalfilename.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>

class TestKcLocalFileName : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every byte string comes back whole; UTF-8 reads as Qt reads it.
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("ascii") << QByteArray("/music/a b.mp3") << true;
        QTest::newRow("utf-8") << QByteArray("/music/caf\xc3\xa9 \xf0\x9f\x8e\xb5.mp3") << true;
        QTest::newRow("latin-1") << QByteArray("/music/caf\xe9.mp3") << false;
        QTest::newRow("cut sequence at end") << QByteArray("/music/x\xe2\x82") << false;
        QTest::newRow("overlong slash") << QByteArray("/a\xc0\xaf"
                                                      "b")
                                        << false;
        QTest::newRow("encoded surrogate") << QByteArray("/a\xed\xb3\xa9") << false;
        QTest::newRow("beyond U+10FFFF") << QByteArray("/a\xf4\x90\x80\x80") << false;
        QTest::newRow("every high byte") << [] {
            QByteArray all;
            for (int b = 0x80; b <= 0xFF; ++b)
                all += char(b);
            return all;
        }() << false;
    }

    void roundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, utf8);
        const QString name = KcLocalFileName::decode(bytes);
        QCOMPARE(KcLocalFileName::encode(name), bytes);
        QCOMPARE(name == QFile::decodeName(bytes), utf8);
        QVERIFY(!name.contains(QChar::ReplacementCharacter));
    }

    // Two names that differ only in a byte that is not UTF-8 stay two names.
    void distinctBytesStayDistinct()
    {
        QVERIFY(KcLocalFileName::decode("caf\xe9") != KcLocalFileName::decode("caf\xe8"));
    }

    // A dropped file: URL carries the name's bytes percent-encoded.
    void fromUrl_data()
    {
        QTest::addColumn<QByteArray>("url");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("latin-1") << QByteArray("file:///music/caf%E9%20x.mp3")
                                 << QByteArray("/music/caf\xe9 x.mp3");
        QTest::newRow("utf-8") << QByteArray("file:///music/caf%C3%A9.mp3")
                               << QByteArray("/music/caf\xc3\xa9.mp3");
        QTest::newRow("percent in name")
            << QByteArray("file:///music/100%25.mp3") << QByteArray("/music/100%.mp3");
        QTest::newRow("not a file") << QByteArray("http://host/caf%E9.mp3") << QByteArray();
    }

    void fromUrl()
    {
        QFETCH(QByteArray, url);
        QFETCH(QByteArray, bytes);
        QCOMPARE(KcLocalFileName::encode(KcLocalFileName::fromUrl(QUrl::fromEncoded(url))), bytes);
    }

    // The system is asked with the name's own bytes.
    void reachesTheFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray raw = QFile::encodeName(dir.path()) + "/caf\xe9.mp3";
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "12345", 5), ssize_t(5));
        ::close(fd);
        const QString name = KcLocalFileName::decode(raw);
        QVERIFY(!QFile::exists(name));
        QVERIFY(KcLocalFileName::exists(name));
        QVERIFY(KcLocalFileName::isFile(name));
        QVERIFY(!KcLocalFileName::isDir(name));
        QVERIFY(KcLocalFileName::isDir(dir.path()));
        QCOMPARE(KcLocalFileName::size(name), qint64(5));
        QCOMPARE(KcLocalFileName::size(KcLocalFileName::decode(raw + "x")), qint64(-1));
        QVERIFY(KcLocalFileName::remove(name));
        QVERIFY(!KcLocalFileName::exists(name));
        QVERIFY(!KcLocalFileName::remove(name));
    }
};

QTEST_GUILESS_MAIN(TestKcLocalFileName)
#include "tst_kclocalfilename.moc"
