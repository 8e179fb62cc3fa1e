/*
 * Tests an NTP client thread against a small UDP server on the loopback address, and the way a
 * mail sender handles socket errors and proxy logins. Responder and Receiver live in the main
 * thread, so the main event loop has to run while the client waits for its answer; the QTRY macro
 * keeps it going. Progress comes back as posted events, which the Receiver turns into strings that
 * can be compared. The name of a data row also tells the Responder how to spoil its reply.
 */
#include "common/dormant/kcntpclient.h"
#include "common/dormant/kcntpprocessevent.h"
#include "common/dormant/kcntpprocessingthread.h"
#include "common/dormant/mailsender.h"
#include "tests/fixtures/kctesttime.h"

#include <QDateTime>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>

namespace
{

// Collects the progress events posted to it.
class Receiver : public QObject
{
public:
    // The type check makes the cast below valid; other events go on to QObject. Posted events are
    // delivered in the receiver's own thread, so the lists need no lock.
    bool event(QEvent *event) override
    {
        if (event->type() != KcNtpProcessEvent::EventType)
            return QObject::event(event);
        const auto *progress = static_cast<KcNtpProcessEvent *>(event);
        events << QString("%1 %2").arg(progress->progress).arg(progress->text);
        maxima << progress->maximum;
        return true;
    }
    QStringList events;
    QList<int> maxima;
};

// A time server on 127.0.0.1 that answers each request as told.
class Responder : public QObject
{
public:
    explicit Responder(const QString &givenAnswer) : answer(givenAnswer)
    {
        // Port 0 lets the system pick a free port, which port() then reports to the client.
        socket.bind(QHostAddress::LocalHost, 0);
        connect(&socket, &QUdpSocket::readyRead, this, [this] {
            while (socket.hasPendingDatagrams()) {
                const QNetworkDatagram request = socket.receiveDatagram();
                // The request is read even when no reply is sent; otherwise the loop would never
                // run out of datagrams.
                if (this->answer != "silent")
                    socket.writeDatagram(reply(request.data()), request.senderAddress(),
                                         request.senderPort());
            }
        });
    }

    quint16 port() const { return socket.localPort(); }

private:
    // Builds the 48-byte NTP header. A usable reply has server mode, a nonzero stratum and the
    // client's own timestamp echoed back, and each of the bad answers breaks just one of these or
    // the length.
    QByteArray reply(const QByteArray &request) const
    {
        QByteArray packet(48, '\0');
        // The version sits in bits 3 to 5 and the mode in the lowest three: 4 << 3 | 4 is 36, a
        // version 4 server reply, and mode 3 marks a client.
        packet[0] = char((4 << 3) | (answer == "client mode" ? 3 : 4));
        packet[1] = char(answer == "kiss of death" ? 0 : 2);
        const QByteArray now = KcNtpClient::fromUnixMs(QDateTime::currentMSecsSinceEpoch() + 5000);
        // Bytes 40 to 47 of the request hold its transmit time. A server copies them to bytes 24
        // to 31, which lets the client match a reply to its request.
        packet.replace(24, 8, answer == "not our request" ? QByteArray(8, '\1') : request.mid(40, 8));
        packet.replace(32, 8, now);
        packet.replace(40, 8, now);
        // Forty bytes end just before the transmit timestamp, the field that carries the server's
        // time.
        return answer == "short" ? packet.left(40) : packet;
    }

    QUdpSocket socket;
    QString answer;
};

} // namespace

class TestKcNtpClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void progressEvents()
    {
        Receiver receiver;
        // This thread is never started. Its slots are called directly, so port 1 is never
        // contacted.
        KcNtpProcessingThread thread(&receiver, QHostAddress::LocalHost, 1, 1000);
        for (int state = 0; state <= 4; ++state)
            QVERIFY(QMetaObject::invokeMethod(&thread, "onClientStateChanged", Q_ARG(int, state)));
        QVERIFY(!thread.isDone());
        QVERIFY(QMetaObject::invokeMethod(&thread, "onClientStateChanged", Q_ARG(int, 6)));
        // Nothing has arrived yet, which shows that the events are posted and not sent directly;
        // the next line delivers them.
        QVERIFY(receiver.events.isEmpty());
        QCoreApplication::sendPostedEvents(&receiver);
        QCOMPARE(receiver.events, QStringList({"5 Connecting to NTP server...", "30 Connected",
                                               "60 Read server time...", "90 Processing..."}));
        QVERIFY(QMetaObject::invokeMethod(&thread, "onClientStateChanged", Q_ARG(int, 5)));
        QVERIFY(thread.isDone());

        KcNtpProcessingThread failing(&receiver, QHostAddress::LocalHost, 1, 1000);
        QVERIFY(QMetaObject::invokeMethod(&failing, "onClientError", Q_ARG(QString, "no route")));
        QVERIFY(failing.isDone());
        QCoreApplication::sendPostedEvents(&receiver);
        // The first four events were checked above. State 5 added "100 Complete", and the error is
        // reported with progress -1.
        QCOMPARE(receiver.events.mid(4), QStringList({"100 Complete", "-1 no route"}));
        QCOMPARE(receiver.maxima, QList<int>(6, 100));
    }

    void exchange_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<QStringList>("events");
        // The good row gets 30 seconds so that a slow machine does not run into the timeout. The
        // bad rows have to wait the timeout out, so theirs is short.
        QTest::newRow("good") << "good" << 30000
                              << QStringList({"5 Connecting to NTP server...", "30 Connected",
                                              "60 Read server time...", "90 Processing...", "100 Complete"});
        const QStringList failed = {"5 Connecting to NTP server...", "30 Connected",
                                    "-1 No answer from the time server"};
        // Each bad reply ends just like silence: it is ignored, and the client gives up when its
        // time has run out.
        for (const char *answer : {"silent", "short", "client mode", "kiss of death", "not our request"})
            QTest::newRow(answer) << answer << 300 << failed;
    }

    void exchange()
    {
        QFETCH(QString, answer);
        QFETCH(int, timeoutMs);
        QFETCH(QStringList, events);
        Responder responder(answer);
        Receiver receiver;
        KcNtpProcessingThread thread(&receiver, QHostAddress::LocalHost, responder.port(), timeoutMs);
        thread.start();
        // This waits only for the expected number of events. After the thread has ended, the
        // remaining posted events are delivered too, so a surplus one would show up in the
        // comparison.
        QTRY_COMPARE_WITH_TIMEOUT(receiver.events.size(), events.size(), kctest::waitMs(40000));
        QVERIFY(thread.wait(kctest::waitMs(10000)));
        QCoreApplication::sendPostedEvents(&receiver);
        QCOMPARE(receiver.events, events);
        QVERIFY(thread.isDone());
    }

    void timestampsCrossTheEra()
    {
        // NTP counts seconds from 1900 in 32 bits, which wrap in February 2036. A time in 2040
        // therefore has its top bit clear and must be read as the next era, while one in 2020 has
        // it set. The extra 250 ms are a quarter second, which the binary fraction holds exactly.
        const qint64 in2040 = QDateTime(QDate(2040, 3, 1), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch();
        const QByteArray stamp = KcNtpClient::fromUnixMs(in2040 + 250);
        QCOMPARE(quint8(stamp.at(0)) & 0x80, 0);
        QCOMPARE(KcNtpClient::toUnixMs(stamp), in2040 + 250);
        const qint64 in2020 = QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
        QCOMPARE(KcNtpClient::toUnixMs(KcNtpClient::fromUnixMs(in2020)), in2020);
    }

    void socketErrorNames_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("name");
        // The index in this table is the numeric socket error, so the order must not change. Value
        // 11 has no name of its own and gives the fallback text.
        const char *names[] = {"ConnectionRefusedError",
                               "RemoteHostClosedError",
                               "HostNotFoundError",
                               "SocketAccessError",
                               "SocketResourceError",
                               "SocketTimeoutError",
                               "DatagramTooLargeError",
                               "NetworkError",
                               "AddressInUseError",
                               "SocketAddressNotAvailableError",
                               "UnsupportedSocketOperationError",
                               "Unknown Error",
                               "ProxyAuthenticationRequiredError"};
        for (int value = 0; value <= 12; ++value)
            QTest::addRow("%d", value) << value << names[value];
        // These values lie outside the table on both sides and must yield the fallback instead of
        // an array access out of range.
        for (int value :
             {-1, 13, int(QAbstractSocket::OperationError), int(QAbstractSocket::SslInternalError)})
            QTest::addRow("%d", value) << value << "Unknown Error";
    }

    void socketErrorNames()
    {
        QFETCH(int, error);
        QFETCH(QString, name);
        MailSender sender;
        QVERIFY(QMetaObject::invokeMethod(
            &sender, "errorReceived",
            Q_ARG(QAbstractSocket::SocketError, QAbstractSocket::SocketError(error))));
        QCOMPARE(sender.lastError(), "Socket error [" + name + "]");
    }

    void refusedConnection()
    {
        // Listening and closing again yields a port that was free a moment ago, so the connection
        // attempt meets no listener and is refused.
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        const quint16 port = server.serverPort();
        server.close();
        MailSender sender;
        QTcpSocket socket;
        // Watching starts before connecting, so an early error is not missed.
        sender.watch(&socket);
        socket.connectToHost(QHostAddress::LocalHost, port);
        QTRY_COMPARE_WITH_TIMEOUT(sender.lastError(), "Socket error [ConnectionRefusedError]",
                                  kctest::waitMs(20000));
    }

    void proxyCredentials()
    {
        MailSender sender;
        QAuthenticator stored;
        stored.setUser("user");
        stored.setPassword("secret");
        sender.setProxyAuthenticator(stored);
        // The slot fills this object through the pointer. Sender and test share a thread, so the
        // call is direct and finishes while the object is still in scope.
        QAuthenticator asked;
        QVERIFY(QMetaObject::invokeMethod(&sender, "proxyAuthentication",
                                          Q_ARG(QNetworkProxy, QNetworkProxy()),
                                          Q_ARG(QAuthenticator *, &asked)));
        QCOMPARE(asked.user(), "user");
        QCOMPARE(asked.password(), "secret");
    }
};

// Sockets and posted events need an event loop but no display, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestKcNtpClient)
#include "tst_kcntpclient.moc"
