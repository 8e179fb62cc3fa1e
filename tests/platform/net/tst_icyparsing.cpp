#include "platform/audio/net/httpresponsehead.h"
#include "platform/audio/net/icyconnector.h"
#include "platform/audio/net/icydemuxer.h"
#include "platform/audio/net/neturl.h"
#include "platform/audio/net/playlistparser.h"

#include <QtTest>

using namespace audio::net;

namespace
{

struct Collector : IcyDemuxer::Sink {
    std::string audioBytes;
    std::vector<std::string> texts;
    void audio(const uint8_t *data, size_t length) override
    {
        audioBytes.append(reinterpret_cast<const char *>(data), length);
    }
    void metadata(std::string_view text) override { texts.emplace_back(text); }
};

std::string metaBlock(const std::string &text)
{
    const size_t blocks = (text.size() + 15) / 16;
    std::string out(1, char(blocks));
    out += text;
    out.append(blocks * 16 - text.size(), '\0');
    return out;
}

} // namespace

class TestIcyParsing : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void responseHead_data();
    void responseHead();
    void headBounds();
    void demuxerSplitsAtAnyChunking();
    void playlists_data();
    void playlists();
    void playlistDetection_data();
    void playlistDetection();
    void urls_data();
    void urls();
    void redirectsAndProxies();
    void requestText();
};

void TestIcyParsing::responseHead_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("icy");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("lines");
    QTest::addColumn<qint64>("metaInterval"); // -1: refused
    QTest::addColumn<QByteArray>("body");

    const int complete = int(HttpResponseHead::State::Complete);
    const int malformed = int(HttpResponseHead::State::Malformed);
    const int needMore = int(HttpResponseHead::State::NeedMore);
    QTest::newRow("icy") << QByteArray("ICY 200 OK\r\nicy-br:128\r\nicy-metaint:8192\r\n\r\nBODY") << complete
                         << true << 200 << 3 << qint64(8192) << QByteArray("BODY");
    QTest::newRow("http, bare newlines") << QByteArray("HTTP/1.1 302 Found\nLocation: /x\n\n") << complete
                                         << false << 302 << 2 << qint64(0) << QByteArray();
    QTest::newRow("metaint 0") << QByteArray("ICY 200 OK\r\nicy-metaint:0\r\n\r\n") << complete << true << 200
                               << 2 << qint64(-1) << QByteArray();
    QTest::newRow("metaint 2^31") << QByteArray("ICY 200 OK\r\nicy-metaint: 2147483648\r\n\r\n") << complete
                                  << true << 200 << 2 << qint64(-1) << QByteArray();
    QTest::newRow("metaint text") << QByteArray("ICY 200 OK\r\nICY-METAINT: 12a\r\n\r\n") << complete << true
                                  << 200 << 2 << qint64(-1) << QByteArray();
    QTest::newRow("no status line") << QByteArray("hello\r\n\r\n") << malformed << false << 0 << 0
                                    << qint64(0) << QByteArray();
    QTest::newRow("bad code") << QByteArray("HTTP/1.0 2x0 OK\r\n\r\n") << malformed << false << 0 << 0
                              << qint64(0) << QByteArray();
    QTest::newRow("unfinished") << QByteArray("ICY 200 OK\r\nicy-br:") << needMore << true << 200 << 1
                                << qint64(0) << QByteArray();
}

void TestIcyParsing::responseHead()
{
    QFETCH(QByteArray, input);
    QFETCH(int, state);
    // Whole and byte by byte give the same result.
    for (const bool bytewise : {false, true}) {
        HttpResponseHead head;
        std::string body;
        const size_t step = bytewise ? 1 : size_t(input.size());
        for (qsizetype at = 0; at < input.size(); at += qsizetype(step)) {
            const size_t length = std::min<size_t>(step, size_t(input.size() - at));
            size_t consumed = 0;
            const bool wasComplete = head.state() == HttpResponseHead::State::Complete;
            head.feed(input.constData() + at, length, consumed);
            body.append(input.constData() + at + consumed,
                        wasComplete || head.state() == HttpResponseHead::State::Complete ? length - consumed
                                                                                         : 0);
        }
        QCOMPARE(int(head.state()), state);
        if (state == int(HttpResponseHead::State::Malformed))
            continue;
        QTEST(head.isIcy(), "icy");
        QTEST(head.statusCode(), "status");
        QTEST(int(head.lines().size()), "lines");
        if (state == int(HttpResponseHead::State::Complete)) {
            const auto interval = head.metaInterval();
            QTEST(interval ? qint64(*interval) : qint64(-1), "metaInterval");
            QTEST(QByteArray::fromStdString(body), "body");
        }
    }
}

void TestIcyParsing::headBounds()
{
    // A line without end stops at the bound instead of growing.
    HttpResponseHead longLine;
    const std::string start = "HTTP/1.0 200 OK\r\nX: ";
    size_t consumed = 0;
    longLine.feed(start.data(), start.size(), consumed);
    const std::string chunk(4096, 'x');
    int chunks = 0;
    while (longLine.state() == HttpResponseHead::State::NeedMore && chunks < 100) {
        longLine.feed(chunk.data(), chunk.size(), consumed);
        ++chunks;
    }
    QCOMPARE(longLine.state(), HttpResponseHead::State::Malformed);
    QVERIFY(chunks <= 3);

    // So does a head of endless short lines.
    HttpResponseHead manyLines;
    manyLines.feed(start.data(), 17, consumed);
    const std::string line = "X-A: 1\r\n";
    for (int i = 0; i < 1000 && manyLines.state() == HttpResponseHead::State::NeedMore; ++i)
        manyLines.feed(line.data(), line.size(), consumed);
    QCOMPARE(manyLines.state(), HttpResponseHead::State::Malformed);
    QCOMPARE(manyLines.lines().size(), HttpResponseHead::maxLines);
}

void TestIcyParsing::demuxerSplitsAtAnyChunking()
{
    const std::string audio1(16, 'a'), audio2(16, 'b'), audio3(16, 'c'), audio4(7, 'd');
    const std::string stream = audio1 + metaBlock("StreamTitle='One';") + audio2 + std::string(1, '\0') +
                               audio3 + metaBlock(std::string(4000, 'z')) + audio4;
    for (size_t chunk = 1; chunk <= stream.size(); ++chunk) {
        IcyDemuxer demuxer(16);
        Collector sink;
        for (size_t at = 0; at < stream.size(); at += chunk) {
            const size_t length = std::min(chunk, stream.size() - at);
            demuxer.feed(reinterpret_cast<const uint8_t *>(stream.data() + at), length, sink);
        }
        QCOMPARE(sink.audioBytes, audio1 + audio2 + audio3 + audio4);
        QCOMPARE(sink.texts.size(), size_t(2)); // the empty block is dropped
        QCOMPARE(sink.texts[0], std::string("StreamTitle='One';"));
        QCOMPARE(sink.texts[1].size(), size_t(4000));
    }

    // A block cut off by the end of the connection is never reported.
    IcyDemuxer cut(4);
    Collector sink;
    const std::string partial = "abcd" + std::string(1, char(2)) + "StreamTitle";
    cut.feed(reinterpret_cast<const uint8_t *>(partial.data()), partial.size(), sink);
    QVERIFY(cut.inMetadata());
    QVERIFY(sink.texts.empty());
}

void TestIcyParsing::playlists_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("entry"); // empty: none

    QTest::newRow("pls")
        << QByteArray(
               "[playlist]\r\nNumberOfEntries=2\r\nFile1=http://a/1\r\nTitle1=x\r\nFile2=http://b/2\r\n")
        << QByteArray("http://a/1");
    QTest::newRow("pls, empty first file")
        << QByteArray("[Playlist]\nFile1=\nFile2= http://b/2 \n") << QByteArray("http://b/2");
    QTest::newRow("pls without files") << QByteArray("[playlist]\nNumberOfEntries=0\n") << QByteArray();
    QTest::newRow("m3u") << QByteArray("#EXTM3U\n#EXTINF:-1,Station\n\nhttp://c/3\nhttp://d/4\n")
                         << QByteArray("http://c/3");
    QTest::newRow("m3u comments only") << QByteArray("#EXTM3U\n# nothing\n") << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestIcyParsing::playlists()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, entry);
    const auto first = PlaylistParser::firstEntry(body.toStdString());
    QCOMPARE(first ? QByteArray::fromStdString(*first) : QByteArray(), entry);
}

void TestIcyParsing::playlistDetection_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<bool>("playlist");

    QTest::newRow("pls type") << QByteArray("audio/x-scpls") << QByteArray("/listen") << true;
    QTest::newRow("m3u type, charset")
        << QByteArray("audio/x-mpegurl; charset=utf-8") << QByteArray("/") << true;
    QTest::newRow("pls path, text type") << QByteArray("text/plain") << QByteArray("/radio.PLS?x=1") << true;
    QTest::newRow("audio type wins") << QByteArray("audio/mpeg") << QByteArray("/radio.m3u") << false;
    QTest::newRow("stream") << QByteArray("audio/mpeg") << QByteArray("/stream") << false;
}

void TestIcyParsing::playlistDetection()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, target);
    QTEST(PlaylistParser::isPlaylist(contentType.toStdString(), target.toStdString()), "playlist");
}

void TestIcyParsing::urls_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("host"); // empty: refused
    QTest::addColumn<int>("port");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("user");

    QTest::newRow("plain") << QByteArray("HTTP://Radio.example:8000/live?x=1") << QByteArray("Radio.example")
                           << 8000 << QByteArray("/live?x=1") << QByteArray();
    QTest::newRow("no path") << QByteArray("http://host") << QByteArray("host") << 80 << QByteArray("/")
                             << QByteArray();
    QTest::newRow("credentials") << QByteArray("http://me:secret@host/a#frag") << QByteArray("host") << 80
                                 << QByteArray("/a") << QByteArray("me");
    QTest::newRow("ipv6") << QByteArray("http://[::1]:8080/s") << QByteArray("::1") << 8080
                          << QByteArray("/s") << QByteArray();
    QTest::newRow("https port") << QByteArray("https://host/") << QByteArray("host") << 443 << QByteArray("/")
                                << QByteArray();
    QTest::newRow("port 0") << QByteArray("http://host:0/") << QByteArray() << 0 << QByteArray()
                            << QByteArray();
    QTest::newRow("port too big") << QByteArray("http://host:65536/") << QByteArray() << 0 << QByteArray()
                                  << QByteArray();
    QTest::newRow("line break") << QByteArray("http://host/a\r\nX: y") << QByteArray() << 0 << QByteArray()
                                << QByteArray();
    QTest::newRow("no scheme") << QByteArray("host/a") << QByteArray() << 0 << QByteArray() << QByteArray();
    QTest::newRow("no host") << QByteArray("http:///a") << QByteArray() << 0 << QByteArray() << QByteArray();
}

void TestIcyParsing::urls()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, host);
    const auto url = NetUrl::parse(text.toStdString());
    QCOMPARE(url.has_value(), !host.isEmpty());
    if (!url)
        return;
    QCOMPARE(QByteArray::fromStdString(url->host), host);
    QTEST(int(url->port), "port");
    QTEST(QByteArray::fromStdString(url->target), "target");
    QTEST(QByteArray::fromStdString(url->user), "user");
}

void TestIcyParsing::redirectsAndProxies()
{
    const NetUrl base = *NetUrl::parse("http://a.example:8000/list.pls");
    QCOMPARE(base.resolve("/stream")->toString(), std::string("http://a.example:8000/stream"));
    QCOMPARE(base.resolve("//b.example/x")->toString(), std::string("http://b.example/x"));
    QCOMPARE(base.resolve("http://c.example/y")->toString(), std::string("http://c.example/y"));
    QVERIFY(!base.resolve("relative"));

    const auto proxy = NetUrl::parseProxy("user:pass@proxy.example:3128");
    QVERIFY(proxy);
    QCOMPARE(proxy->host, std::string("proxy.example"));
    QCOMPARE(int(proxy->port), 3128);
    QCOMPARE(proxy->password, std::string("pass"));
    QCOMPARE(int(NetUrl::parseProxy("http://proxy.example:3128/")->port), 3128);
    QCOMPARE(int(NetUrl::parseProxy("proxy.example")->port), 80);
    QVERIFY(!NetUrl::parseProxy(""));

    NetOptions options;
    options.proxy = std::string();
    qputenv("http_proxy", "http://envproxy:3128/");
    qputenv("no_proxy", "localhost, .internal.example");
    QCOMPARE(IcyConnector::proxyFor(base, options)->host, std::string("envproxy"));
    QVERIFY(!IcyConnector::proxyFor(*NetUrl::parse("http://radio.internal.example/"), options));
    QVERIFY(!IcyConnector::proxyFor(*NetUrl::parse("http://localhost/"), options));
    options.proxy.reset();
    QVERIFY(!IcyConnector::proxyFor(base, options));
    qunsetenv("http_proxy");
    qunsetenv("no_proxy");
}

void TestIcyParsing::requestText()
{
    const NetUrl url = *NetUrl::parse("http://u:p@radio.example:8000/live");
    const NetUrl proxy = *NetUrl::parseProxy("user:pw@proxy:8080");
    const std::string direct = IcyConnector::request(url, nullptr, "Agent\r\nX-Evil: 1");
    QVERIFY(direct.starts_with("GET /live HTTP/1.0\r\nHost: radio.example:8000\r\n"));
    QVERIFY(direct.find("User-Agent: AgentX-Evil: 1\r\n") != std::string::npos);
    QVERIFY(direct.find("Icy-MetaData: 1\r\n") != std::string::npos);
    QVERIFY(direct.find("Authorization: Basic dTpw\r\n") != std::string::npos);
    QVERIFY(direct.ends_with("\r\n\r\n"));

    const std::string proxied = IcyConnector::request(url, &proxy, "");
    QVERIFY(proxied.starts_with("GET http://radio.example:8000/live HTTP/1.0\r\n"));
    QVERIFY(proxied.find("Proxy-Authorization: Basic dXNlcjpwdw==\r\n") != std::string::npos);
    QVERIFY(proxied.find(std::string("User-Agent: ") + IcyConnector::defaultAgent) != std::string::npos);
}

QTEST_APPLESS_MAIN(TestIcyParsing)
#include "tst_icyparsing.moc"
