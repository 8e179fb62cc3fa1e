#ifndef ICYTESTSERVER_H
#define ICYTESTSERVER_H

// A station on 127.0.0.1 for network tests, serving from its own thread:
//   /stream      "ICY 200 OK", icy-br 128, icy-metaint metaIntervalBytes
//                (8192 unless set), the payload in a
//                loop at bytesPerSecond, a StreamTitle in every block; the
//                title number steps every titlePeriodMs; ends after
//                stopAfterBytes audio bytes when that is set
//   /http        the same with an "HTTP/1.0 200 OK" status line
//   /latin1      the same with titles in ISO-8859-1 ("Pingus Caf\xE9 Orchestra")
//   /redirect    302 to /stream          /list.pls, /list.m3u  playlists of /stream
//   /silent      accepts and never answers
//   /endless     a header line that never ends
//   /metaint0, /metaintbig   icy-metaint 0 and 2147483648
//   /text        a web page, no audio
//   /once        the payload once, without a type or ICY headers, then closes
//   /elsewhere   302 to the address given to redirectElsewhere()
//   /cut         one audio block, then half a metadata block, then closes
//   /stall       stallAfterMs of audio, a pause of stallMs, then the stream
//   /slow        the /stream answer, but only after slowMs
//   /freeze      the /stream answer, freezeAfterBytes of audio, then nothing
//                (the connection stays open)
//   /metaint1    icy-metaint 1 and pseudo-random bytes without end
// Timed streams send burstBytes at once, as stations do on connect.
// Every request's head is recorded (lastRequest) for proxy and agent checks.
// The server closes every connection after lifetimeMs, so a stream without
// end never outlives the test that forgot it.
// With a TLS configuration the server speaks https only.

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QSslConfiguration>
#include <QThread>

#include <atomic>

class QTcpServer;
class QTcpSocket;

class IcyTestServer : public QObject
{
    Q_OBJECT
public:
    explicit IcyTestServer(QByteArray payload = QByteArray(4096, 'a'), const QSslConfiguration &tls = {});
    ~IcyTestServer() override;

    quint16 port() const { return m_port; }
    // The address of path on this server (https:// when it speaks TLS).
    QByteArray url(const QByteArray &path) const;
    QByteArray lastRequest() const;
    void redirectElsewhere(const QByteArray &url);
    // The StreamTitle every block of /stream and /http carries from now on,
    // in place of the numbered "Artist - Song N"; empty: the numbered one.
    void setTitle(const QByteArray &title);
    int connectionsOpen() const { return m_open.load(); }
    int connectionsTotal() const { return m_total.load(); }

    std::atomic<int> bytesPerSecond{0}; // 0: as fast as the client takes it
    std::atomic<int> titlePeriodMs{0};  // 0: the title never changes
    std::atomic<int> metaIntervalBytes{8192};
    std::atomic<int> stallMs{3000};
    std::atomic<int> stallAfterMs{1000};
    std::atomic<int> slowMs{1000};
    std::atomic<int> burstBytes{0};
    std::atomic<qint64> stopAfterBytes{0};
    std::atomic<qint64> freezeAfterBytes{8192};
    std::atomic<int> lifetimeMs{60000};

private:
    void start();
    void serve(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QByteArray &head);
    void pump(QTcpSocket *socket);
    QByteArray nextBlock(QTcpSocket *socket, qint64 audioBytes);

    QThread m_thread;
    QTcpServer *m_server = nullptr;
    quint16 m_port = 0;
    QByteArray m_payload;
    mutable QMutex m_mutex;
    QByteArray m_lastRequest;
    QByteArray m_elsewhere;
    QByteArray m_title;
    QSslConfiguration m_tls;
    std::atomic<int> m_open{0};
    std::atomic<int> m_total{0};
};

#endif // ICYTESTSERVER_H
