/*
 * Serves canned HTTP and ICY replies on the loopback address from a thread of its own, so that a
 * test can ask for a stream, a playlist or a faulty reply by its path. On that thread serve() ties
 * a Connection to each socket, gathers the request and hands it to answer(). The path selects
 * either a fixed reply or a stream, which a timer feeds through pump() and nextBlock() at the
 * configured rate, with titles between stretches of audio. Strings shared with the test's thread
 * are guarded by m_mutex.
 */
#include "icytestserver.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace
{

constexpr int metaInterval = 8192;

// Owned by its socket, so that it lives as long as anything of the socket
// (its pump timer, a queued slot) may still run.
struct Connection : QObject {
    explicit Connection(QObject *socket) : QObject(socket) {}
    QByteArray request;
    QByteArray mode;
    QElapsedTimer clock;
    // Counts audio without the titles, since pump() measures the rate and the stop limits in audio
    // bytes.
    qint64 audioSent = 0;
    qint64 payloadAt = 0;
    int interval = metaInterval;
    // Audio bytes left before the next title. It carries over between blocks, so titles stay in
    // place however the audio is split up.
    int untilMeta = metaInterval;
    bool answered = false;
};

// Valid only after serve() has set the property; the pointer is used unchecked.
Connection &state(QTcpSocket *socket)
{
    return *static_cast<Connection *>(socket->property("icy").value<void *>());
}

} // namespace

IcyTestServer::IcyTestServer(QByteArray payload, const QSslConfiguration &tls)
    : m_payload(std::move(payload)), m_tls(tls)
{
    m_thread.start();
    // Gives the call an object living on m_thread to run on. The blocking call returns once
    // start() is done, so m_port is set before url() can be used.
    auto *context = new QObject;
    context->moveToThread(&m_thread);
    QMetaObject::invokeMethod(
        context,
        [this, context] {
            start();
            context->setParent(m_server);
        },
        Qt::BlockingQueuedConnection);
}

IcyTestServer::~IcyTestServer()
{
    // The server, its sockets and their timers belong to m_thread and have to be deleted there,
    // while its event loop still runs. Destroying this object from m_thread itself would deadlock.
    QMetaObject::invokeMethod(
        m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void IcyTestServer::start()
{
    // Without a certificate the server speaks plain TCP; url() uses the same test to choose the
    // scheme.
    if (m_tls.localCertificate().isNull()) {
        m_server = new QTcpServer;
    } else {
        auto *server = new QSslServer;
        server->setSslConfiguration(m_tls);
        m_server = server;
    }
    // No port is given, so the system picks a free one.
    m_server->listen(QHostAddress::LocalHost);
    m_port = m_server->serverPort();
    connect(m_server, &QTcpServer::pendingConnectionAvailable, m_server, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection())
            serve(socket);
    });
}

QByteArray IcyTestServer::url(const QByteArray &path) const
{
    const QByteArray scheme = m_tls.localCertificate().isNull() ? "http" : "https";
    return scheme + "://127.0.0.1:" + QByteArray::number(m_port) + path;
}

void IcyTestServer::redirectElsewhere(const QByteArray &url)
{
    QMutexLocker lock(&m_mutex);
    m_elsewhere = url;
}

// Takes effect at the next title block of streams already running; an empty title brings back the
// numbered ones.
void IcyTestServer::setTitle(const QByteArray &title)
{
    QMutexLocker lock(&m_mutex);
    m_title = title;
}

QByteArray IcyTestServer::lastRequest() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastRequest;
}

void IcyTestServer::serve(QTcpSocket *socket)
{
    ++m_open;
    ++m_total;
    auto *connection = new Connection(socket);
    socket->setProperty("icy", QVariant::fromValue<void *>(connection));
    // Deleting the server then takes the open sockets with it.
    socket->setParent(m_server);
    connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
        --m_open;
        // The deletion below waits for the event loop, and until then a timer could still pump
        // into the closed socket.
        for (QTimer *timer : socket->findChildren<QTimer *>())
            timer->stop();
        socket->deleteLater();
    });
    // Caps each connection's life. With the socket as context, the call is dropped if the socket
    // is gone first.
    QTimer::singleShot(lifetimeMs.load(), socket, [socket] { socket->abort(); });
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        Connection &c = state(socket);
        c.request += socket->readAll();
        // A request may come in pieces, and the blank line ends its head. The flag keeps later
        // data from starting a second reply.
        if (!c.answered && c.request.contains("\r\n\r\n")) {
            c.answered = true;
            {
                QMutexLocker lock(&m_mutex);
                m_lastRequest = c.request;
            }
            answer(socket, c.request);
        }
    });
}

void IcyTestServer::answer(QTcpSocket *socket, const QByteArray &head)
{
    Connection &c = state(socket);
    // The second word of the request line, "/stream" in "GET /stream HTTP/1.0". A malformed line
    // gives an empty mode and ends in the 404.
    c.mode = head.split(' ').value(1);
    c.interval = c.untilMeta = metaIntervalBytes.load();
    const QByteArray icyHead = "icy-br:128\r\nicy-name:Test Station\r\nicy-url:http://example.invalid/\r\n"
                               "icy-metaint:" +
                               QByteArray::number(c.interval) + "\r\nContent-Type: audio/mpeg\r\n\r\n";
    if (c.mode.startsWith("http://"))
        c.mode = c.mode.mid(c.mode.indexOf('/', 7));
    if (c.mode == "/slow") {
        c.mode = "/stream";
        // Runs this method again with a made-up request line once the delay is over.
        QTimer::singleShot(slowMs.load(), socket, [this, socket] { answer(socket, "GET /stream "); });
        return;
    }
    if (c.mode == "/stream" || c.mode == "/cut" || c.mode == "/stall" || c.mode == "/latin1" ||
        c.mode == "/freeze") {
        socket->write("ICY 200 OK\r\n" + icyHead);
    } else if (c.mode == "/http") {
        socket->write("HTTP/1.0 200 OK\r\n" + icyHead);
    } else if (c.mode == "/redirect") {
        socket->write("HTTP/1.1 302 Found\r\nLocation: /stream\r\nContent-Length: 0\r\n\r\n");
        // Closes after the written bytes have gone out, so the reply is not cut.
        socket->disconnectFromHost();
        return;
    } else if (c.mode == "/list.pls" || c.mode == "/list.m3u") {
        const QByteArray body = c.mode == "/list.pls"
                                    ? "[playlist]\nNumberOfEntries=1\nFile1=" + url("/stream") + "\n"
                                    : "#EXTM3U\n#EXTINF:-1,Test\n" + url("/stream") + "\n";
        socket->write("HTTP/1.0 200 OK\r\nContent-Type: " +
                      QByteArray(c.mode == "/list.pls" ? "audio/x-scpls" : "audio/x-mpegurl") + "\r\n\r\n" +
                      body);
        socket->disconnectFromHost();
        return;
    } else if (c.mode == "/elsewhere") {
        QMutexLocker lock(&m_mutex);
        socket->write("HTTP/1.1 302 Found\r\nLocation: " + m_elsewhere + "\r\n\r\n");
        socket->disconnectFromHost();
        return;
    } else if (c.mode == "/text") {
        socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" +
                      QByteArray("<html><body>No station here.</body></html>\n").repeated(2000));
        socket->disconnectFromHost();
        return;
    } else if (c.mode == "/once") {
        socket->write("HTTP/1.0 200 OK\r\n\r\n" + m_payload);
        socket->disconnectFromHost();
        return;
    } else if (c.mode == "/silent") {
        // Sends nothing and stays open until the client leaves or the lifetime ends.
        return;
    } else if (c.mode == "/endless" || c.mode == "/metaint1") {
        QByteArray block(16384, 'x');
        if (c.mode == "/metaint1") {
            socket->write("ICY 200 OK\r\nicy-metaint:1\r\nContent-Type: audio/mpeg\r\n\r\n");
            // The fixed seed gives the same bytes in each run. With an interval of 1, a length
            // byte is due after each audio byte.
            QRandomGenerator random(45);
            random.fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
        } else {
            // The header line is never ended; the blocks below go on lengthening it.
            socket->write("HTTP/1.0 200 OK\r\nX-Long: ");
        }
        auto *timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket, [socket, block] {
            // Waits while 64 KiB are unsent, so a slow client does not make the buffer grow
            // without end.
            if (socket->bytesToWrite() < 65536)
                socket->write(block);
        });
        timer->start(5);
        return;
    } else if (c.mode == "/metaint0" || c.mode == "/metaintbig") {
        // The larger value is one more than a signed 32-bit integer can hold.
        socket->write("ICY 200 OK\r\nicy-metaint:" + QByteArray(c.mode == "/metaint0" ? "0" : "2147483648") +
                      "\r\n\r\n" + QByteArray(20000, 'a'));
        return;
    } else {
        socket->write("HTTP/1.0 404 Not Found\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    c.clock.start();
    auto *timer = new QTimer(socket);
    connect(timer, &QTimer::timeout, socket, [this, socket] { pump(socket); });
    timer->start(10);
    pump(socket);
}

QByteArray IcyTestServer::nextBlock(QTcpSocket *socket, qint64 audioBytes)
{
    Connection &c = state(socket);
    QByteArray out;
    while (audioBytes > 0) {
        // Stops at whichever comes first: the amount asked for, the next title or the payload's
        // end. With a payload of 5000 bytes and an interval of 8192, the first pieces are 5000 and
        // 3192, then a title follows.
        const qint64 take = std::min<qint64>({audioBytes, c.untilMeta, m_payload.size() - c.payloadAt});
        out += m_payload.mid(c.payloadAt, take);
        // Wraps to the start, so the payload repeats; it must not be empty.
        c.payloadAt = (c.payloadAt + take) % m_payload.size();
        c.untilMeta -= int(take);
        c.audioSent += take;
        audioBytes -= take;
        if (c.untilMeta == 0) {
            c.untilMeta = c.interval;
            if (c.mode == "/cut") {
                // The length byte promises 4 * 16 = 64 bytes, but 16 follow.
                out += char(4) + QByteArray("StreamTitle='cut");
                return out;
            }
            const int period = titlePeriodMs.load();
            // With a period of 500 ms, the title at 1700 ms has number 3.
            const qint64 number = period > 0 ? c.clock.elapsed() / period : 0;
            const QByteArray artist = c.mode == "/latin1" ? "Pingus Caf\xE9 Orchestra" : "Artist";
            QByteArray title = artist + " - Song " + QByteArray::number(number);
            if (c.mode != "/latin1") {
                QMutexLocker lock(&m_mutex);
                if (!m_title.isEmpty())
                    title = m_title;
            }
            QByteArray text = "StreamTitle='" + title + "';StreamUrl='';";
            // The length byte counts units of 16, rounded up: 43 bytes of text take 3 units,
            // padded with 5 zeros. One byte allows at most 255 units, or 4080 bytes.
            const int blocks = int((text.size() + 15) / 16);
            text.append(QByteArray(blocks * 16 - text.size(), '\0'));
            out += char(blocks) + text;
        }
    }
    return out;
}

void IcyTestServer::pump(QTcpSocket *socket)
{
    Connection &c = state(socket);
    if (c.mode == "/cut") {
        // The timer may fire again before the connection is down; the test keeps the block from
        // being sent twice.
        if (c.audioSent == 0) {
            socket->write(nextBlock(socket, metaInterval));
            socket->disconnectFromHost();
        }
        return;
    }
    const qint64 stop = c.mode == "/freeze" ? freezeAfterBytes.load() : stopAfterBytes.load();
    if (stop > 0 && c.audioSent >= stop) {
        // A frozen stream goes quiet but keeps its connection, while the others close at their
        // limit.
        if (c.mode != "/freeze")
            socket->disconnectFromHost();
        return;
    }
    const int rate = bytesPerSecond.load();
    qint64 due = 0;
    if (rate <= 0) {
        // Without a rate, the client's own reading sets the pace.
        due = socket->bytesToWrite() < 65536 ? 16384 : 0;
    } else {
        qint64 elapsed = c.clock.elapsed();
        if (c.mode == "/stall") {
            const int pause = stallMs.load();
            const int after = stallAfterMs.load();
            // In the pause, what was due before it is still sent (a late
            // pump tops it up), then nothing.
            if (elapsed >= after && elapsed < after + pause)
                elapsed = after;
            else if (elapsed >= after + pause)
                elapsed -= pause;
        }
        // Works from the total owed since the start, so a late tick is made up by the next. At
        // 16000 bytes per second with a burst of 4000, 20000 bytes are owed after one second, less
        // what was sent.
        due = elapsed * rate / 1000 + std::max(rate / 10, burstBytes.load()) - c.audioSent;
    }
    // Trims the last block so that the audio ends exactly at the limit.
    if (stop > 0)
        due = std::min(due, stop - c.audioSent);
    if (due > 0)
        socket->write(nextBlock(socket, due));
}
