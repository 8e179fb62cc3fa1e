#ifndef KCNTPCLIENT_H
#define KCNTPCLIENT_H

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QTimer>

class QUdpSocket;

// One SNTP exchange with a time server named by the caller: states 1
// connecting, 2 connected, 3 reading the server time, 4 processing, 5
// complete, or error. A reply counts only when it is at least 48 bytes, in
// server mode, of stratum 1..15, answers our very request and carries a
// transmit time; anything else is ignored until the time-out. Runs on the
// thread it lives on.
class KcNtpClient : public QObject
{
    Q_OBJECT
public:
    explicit KcNtpClient(QObject *parent = nullptr);

    void query(const QHostAddress &server, quint16 port, int timeoutMs);
    // The server's clock minus ours, in milliseconds, after state 5.
    qint64 offset() const { return m_offset; }

    // Milliseconds since 1970 of an NTP timestamp; 32-bit seconds wrap in
    // 2036, so times with the top bit clear belong to the next era.
    static qint64 toUnixMs(const QByteArray &timestamp);
    static QByteArray fromUnixMs(qint64 ms);

Q_SIGNALS:
    void error(const QString &errorMessage);
    void stateChanged(int state);

private:
    void readReply();
    void fail(const QString &message);

    QUdpSocket *socket = nullptr;
    QTimer timer;
    QByteArray sentTimestamp;
    qint64 m_offset = 0;
    bool finished = false;
};

#endif // KCNTPCLIENT_H
