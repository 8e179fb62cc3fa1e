#include "icytestserver.h"

#include "platform/audio/net/aviodownload.h"
#include "platform/audio/net/icydownload.h"
#include "tests/fixtures/kctesttime.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QtTest>

#include <thread>

using namespace audio::net;
using namespace std::chrono_literals;

namespace
{

// Counting bytes, so a metadata byte left in the audio shows as a break.
QByteArray countingPayload()
{
    QByteArray payload(251 * 40, '\0');
    for (int i = 0; i < payload.size(); ++i)
        payload[i] = char(i % 251);
    return payload;
}

NetOptions quickOptions()
{
    NetOptions options;
    options.connectTimeoutMs = 1000;
    options.followPlaylists = true;
    return options;
}

// Reads exactly count bytes from the ring, or fewer when it ends.
QByteArray readBytes(DownloadRing &ring, int count)
{
    QByteArray out(count, '\0');
    int at = 0;
    while (at < count) {
        size_t taken = 0;
        const auto result =
            ring.read(reinterpret_cast<uint8_t *>(out.data()) + at, size_t(count - at), taken,
                      std::chrono::steady_clock::now() + std::chrono::milliseconds(kctest::waitMs(5000)));
        if (result != DownloadRing::ReadResult::Data)
            break;
        at += int(taken);
    }
    out.resize(at);
    return out;
}

} // namespace

class TestNetDownload : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void streamsAudioAndMetadata();
    void followsRedirectsAndPlaylists_data();
    void followsRedirectsAndPlaylists();
    void refusesBadServers_data();
    void refusesBadServers();
    void abortEndsConnectAtOnce();
    void serverCutInMetadataEndsCleanly();
    void readTimeoutEndsStalledDownload();
    void proxyAndAgent();
    void fullRingHoldsConnectionUntilClosed();
    void ffmpegProtocolsGiveTheSameStream();
};

void TestNetDownload::streamsAudioAndMetadata()
{
    const QByteArray payload = countingPayload();
    IcyTestServer server(payload);
    IcyDownload download(quickOptions());
    QCOMPARE(download.open(server.url("/stream").toStdString()), NetError::None);
    QVERIFY(download.isIcy());
    QCOMPARE(QByteArray::fromStdString(download.headerLines().front()), QByteArray("ICY 200 OK"));
    QCOMPARE(QByteArray(download.headerValue("icy-br")->data(), 3), QByteArray("128"));
    QVERIFY(download.connected());
    // 5000 ms at 128 kbit/s.
    QCOMPARE(download.ring().capacity(), size_t(80000));

    std::atomic<int> metadataCalls{0};
    download.start({[&] { ++metadataCalls; }, {}});
    const QByteArray audio = readBytes(download.ring(), 50000);
    QCOMPARE(audio.size(), 50000);
    for (int i = 0; i < audio.size(); ++i) {
        if (audio[i] != payload[i % payload.size()])
            QFAIL(qPrintable(QString("audio differs at byte %1").arg(i)));
    }
    QTRY_VERIFY(metadataCalls.load() >= 6);
    QCOMPARE(QByteArray::fromStdString(download.metadata()),
             QByteArray("StreamTitle='Artist - Song 0';StreamUrl='';"));
}

void TestNetDownload::followsRedirectsAndPlaylists_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("redirect") << QByteArray("/redirect");
    QTest::newRow("pls") << QByteArray("/list.pls");
    QTest::newRow("m3u") << QByteArray("/list.m3u");
    QTest::newRow("http status line") << QByteArray("/http");
}

void TestNetDownload::followsRedirectsAndPlaylists()
{
    QFETCH(QByteArray, path);
    IcyTestServer server;
    IcyDownload download(quickOptions());
    QCOMPARE(download.open(server.url(path).toStdString()), NetError::None);
    QCOMPARE(download.isIcy(), path != "/http");
    QVERIFY(download.headerValue("icy-metaint"));
    download.start({});
    QVERIFY(download.ring().waitFor(1000, std::chrono::steady_clock::now() +
                                              std::chrono::milliseconds(kctest::waitMs(5000))));
}

void TestNetDownload::refusesBadServers_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("error");
    QTest::newRow("never answers") << QByteArray("/silent") << int(NetError::Timeout);
    QTest::newRow("endless header line") << QByteArray("/endless") << int(NetError::Malformed);
    QTest::newRow("icy-metaint 0") << QByteArray("/metaint0") << int(NetError::Malformed);
    QTest::newRow("icy-metaint 2^31") << QByteArray("/metaintbig") << int(NetError::Malformed);
    QTest::newRow("404") << QByteArray("/missing") << int(NetError::Http);
    QTest::newRow("closed port") << QByteArray() << int(NetError::Open);
}

void TestNetDownload::refusesBadServers()
{
    QFETCH(QByteArray, path);
    IcyTestServer server;
    QByteArray url = server.url(path);
    if (path.isEmpty()) {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        url = "http://127.0.0.1:" + QByteArray::number(closed.serverPort()) + "/";
    }
    NetOptions options = quickOptions();
    options.connectTimeoutMs = 400;
    IcyDownload download(options);
    QElapsedTimer clock;
    clock.start();
    QTEST(int(download.open(url.toStdString())), "error");
    QVERIFY2(clock.elapsed() < kctest::waitMs(1000), qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!download.connected());
}

void TestNetDownload::abortEndsConnectAtOnce()
{
    IcyTestServer server;
    NetOptions options = quickOptions();
    options.connectTimeoutMs = 30000;
    IcyDownload download(options);
    std::thread aborter([&] {
        std::this_thread::sleep_for(100ms);
        download.abort();
    });
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(download.open(server.url("/silent").toStdString()), NetError::Aborted);
    aborter.join();
    QVERIFY(clock.elapsed() < kctest::waitMs(500));
    QTRY_COMPARE(server.connectionsOpen(), 0);
}

void TestNetDownload::serverCutInMetadataEndsCleanly()
{
    IcyTestServer server;
    IcyDownload download(quickOptions());
    QCOMPARE(download.open(server.url("/cut").toStdString()), NetError::None);
    std::atomic<bool> ended{false};
    std::atomic<int> metadataCalls{0};
    download.start({[&] { ++metadataCalls; }, [&] { ended = true; }});
    QCOMPARE(readBytes(download.ring(), 20000).size(), 8192);
    QTRY_VERIFY(ended.load());
    QVERIFY(!download.connected());
    QCOMPARE(download.endReason(), NetError::None);
    QCOMPARE(metadataCalls.load(), 0);
    QVERIFY(download.metadata().empty());
}

void TestNetDownload::readTimeoutEndsStalledDownload()
{
    IcyTestServer server;
    server.bytesPerSecond = 16000;
    server.stallMs = 5000;
    NetOptions options = quickOptions();
    options.readTimeoutMs = 300;
    IcyDownload download(options);
    QCOMPARE(download.open(server.url("/stall").toStdString()), NetError::None);
    std::atomic<bool> ended{false};
    download.start({{}, [&] { ended = true; }});
    QTRY_VERIFY_WITH_TIMEOUT(ended.load(), kctest::waitMs(3000));
    QVERIFY(!download.connected());
    QCOMPARE(download.endReason(), NetError::Timeout);
    QVERIFY(download.receivedBytes() >= 16000);
    QTRY_COMPARE(server.connectionsOpen(), 0);
}

void TestNetDownload::proxyAndAgent()
{
    IcyTestServer proxy;
    NetOptions options = quickOptions();
    options.proxy = "user:pw@127.0.0.1:" + std::to_string(proxy.port());
    options.agent = "Test Agent";
    IcyDownload download(options);
    QCOMPARE(download.open("http://radio.invalid:8000/stream"), NetError::None);
    const QByteArray request = proxy.lastRequest();
    QVERIFY2(request.startsWith("GET http://radio.invalid:8000/stream HTTP/1.0\r\n"), request.constData());
    QVERIFY(request.contains("\r\nHost: radio.invalid:8000\r\n"));
    QVERIFY(request.contains("\r\nProxy-Authorization: Basic dXNlcjpwdw==\r\n"));
    QVERIFY(request.contains("\r\nUser-Agent: Test Agent\r\n"));
}

void TestNetDownload::fullRingHoldsConnectionUntilClosed()
{
    IcyTestServer server;
    NetOptions options = quickOptions();
    options.bufferMs = 100;
    QElapsedTimer clock;
    {
        IcyDownload download(options);
        QCOMPARE(download.open(server.url("/stream").toStdString()), NetError::None);
        download.start({});
        QTRY_COMPARE(download.ring().size(), download.ring().capacity());
        QTest::qWait(200);
        QCOMPARE(download.ring().size(), download.ring().capacity());
        QVERIFY(download.connected());
        clock.start();
    }
    // Waiting on the held connection would never end (no read time-out).
    QVERIFY(clock.elapsed() < kctest::waitMs(1000));
    QTRY_COMPARE(server.connectionsOpen(), 0);
}

void TestNetDownload::ffmpegProtocolsGiveTheSameStream()
{
    // The download used for https:// and ftp://, here over plain http.
    const QByteArray payload = countingPayload();
    IcyTestServer server(payload);
    AvioDownload download(quickOptions());
    QCOMPARE(download.open(server.url("/stream").toStdString()), NetError::None);
    QVERIFY(!download.isIcy());
    QCOMPARE(QByteArray(download.headerValue("icy-br")->data(), 3), QByteArray("128"));
    QVERIFY(std::find(download.headerLines().begin(), download.headerLines().end(), "icy-br:128") !=
            download.headerLines().end());
    std::atomic<int> metadataCalls{0};
    download.start({[&] { ++metadataCalls; }, {}});
    const QByteArray audio = readBytes(download.ring(), 50000);
    QCOMPARE(audio.size(), 50000);
    QVERIFY(audio == payload.repeated(6).left(50000));
    QTRY_VERIFY(metadataCalls.load() >= 1);
    QCOMPARE(QByteArray::fromStdString(download.metadata()),
             QByteArray("StreamTitle='Artist - Song 0';StreamUrl='';"));

    AvioDownload silent(quickOptions());
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(silent.open(server.url("/silent").toStdString()), NetError::Timeout);
    QVERIFY(clock.elapsed() < kctest::waitMs(2000));
}

QTEST_GUILESS_MAIN(TestNetDownload)
#include "tst_netdownload.moc"
