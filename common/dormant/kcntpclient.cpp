/*
 * Sends one 48-byte request over UDP and works out the clock offset from the first acceptable
 * reply. query opens a fresh socket, notes the send time and starts the time-out; readReply
 * filters datagrams and computes the result, while fail reports a time-out or socket error. The
 * finished flag lets only one outcome through per query.
 */
#include "common/dormant/kcntpclient.h"

#include <QDateTime>
#include <QNetworkDatagram>
#include <QtEndian>
#include <QUdpSocket>

namespace
{

constexpr qint64 secondsFrom1900To1970 = 2208988800LL;
constexpr int packetSize = 48;

} // namespace

KcNtpClient::KcNtpClient(QObject *parent) : QObject(parent)
{
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, [this] { fail(tr("No answer from the time server")); });
}

// Needs at least 8 bytes, which the callers ensure: big-endian seconds, then a fraction in units
// of 1/2^32 second.
qint64 KcNtpClient::toUnixMs(const QByteArray &timestamp)
{
    const auto *bytes = reinterpret_cast<const uchar *>(timestamp.constData());
    const quint32 seconds = qFromBigEndian<quint32>(bytes);
    const quint32 fraction = qFromBigEndian<quint32>(bytes + 4);
    // Seconds of 0 thus mean 2^32 after 1900, which is 2085978496 after 1970.
    const qint64 since1900 = (seconds & 0x80000000u) ? qint64(seconds) : qint64(seconds) + (qint64(1) << 32);
    return (since1900 - secondsFrom1900To1970) * 1000 + qint64((quint64(fraction) * 1000) >> 32);
}

QByteArray KcNtpClient::fromUnixMs(qint64 ms)
{
    const qint64 since1900 = ms / 1000 + secondsFrom1900To1970;
    const quint32 seconds = quint32(since1900 & 0xffffffff);
    // 250 ms becomes 0x40000000, a quarter of 2^32.
    const quint32 fraction = quint32(((ms % 1000) << 32) / 1000);
    QByteArray timestamp(8, '\0');
    auto *bytes = reinterpret_cast<uchar *>(timestamp.data());
    qToBigEndian(seconds, bytes);
    qToBigEndian(fraction, bytes + 4);
    return timestamp;
}

void KcNtpClient::query(const QHostAddress &server, quint16 port, int timeoutMs)
{
    finished = false;
    Q_EMIT stateChanged(1);
    // Dropping the old socket also drops late replies to an earlier query.
    delete socket;
    socket = new QUdpSocket(this);
    connect(socket, &QUdpSocket::readyRead, this, &KcNtpClient::readReply);
    socket->connectToHost(server, port);
    if (!socket->waitForConnected(0) && socket->state() != QAbstractSocket::ConnectedState) {
        fail(socket->errorString());
        return;
    }
    Q_EMIT stateChanged(2);
    QByteArray request(packetSize, '\0');
    request[0] = char((4 << 3) | 3); // version 4, client mode
    sentTimestamp = fromUnixMs(QDateTime::currentMSecsSinceEpoch());
    // The server copies this transmit field into bytes 24 to 31 of its reply, where readReply
    // checks it.
    request.replace(40, 8, sentTimestamp);
    timer.start(timeoutMs);
    if (socket->write(request) != packetSize)
        fail(socket->errorString());
}

void KcNtpClient::readReply()
{
    while (!finished && socket->hasPendingDatagrams()) {
        const QByteArray reply = socket->receiveDatagram().data();
        // Taken before any checks, so their time does not count as network delay.
        const qint64 arrived = QDateTime::currentMSecsSinceEpoch();
        if (reply.size() < packetSize)
            continue;
        const int mode = reply.at(0) & 7;
        const int stratum = quint8(reply.at(1));
        const QByteArray originate = reply.mid(24, 8);
        const QByteArray transmit = reply.mid(40, 8);
        if (mode != 4 || stratum < 1 || stratum > 15 || originate != sentTimestamp ||
            transmit == QByteArray(8, '\0'))
            continue;
        timer.stop();
        Q_EMIT stateChanged(3);
        Q_EMIT stateChanged(4);
        const qint64 t1 = toUnixMs(sentTimestamp);
        const qint64 t2 = toUnixMs(reply.mid(32, 8));
        const qint64 t3 = toUnixMs(transmit);
        // Averaging cancels equal travel times: sent 1000, received 1600, answered 1610 and
        // arrived 1110 give (600 + 500) / 2 = 550.
        m_offset = ((t2 - t1) + (t3 - arrived)) / 2;
        // Offset and flag are set before state 5, so its listeners can read the result.
        finished = true;
        Q_EMIT stateChanged(5);
    }
}

void KcNtpClient::fail(const QString &message)
{
    if (finished)
        return;
    finished = true;
    timer.stop();
    Q_EMIT error(message);
}
