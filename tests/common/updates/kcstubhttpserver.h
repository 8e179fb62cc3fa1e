#ifndef KCSTUBHTTPSERVER_H
#define KCSTUBHTTPSERVER_H

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

// A tiny HTTP/1.1 server on 127.0.0.1 for tests: records every request and
// answers each with the reply queued for its path (or the default reply).
class KcStubHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Request {
        QByteArray method;
        QByteArray target;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };
    struct Reply {
        int status = 200;
        QByteArray body = {};
        // Announced length minus sent bytes: > 0 closes the connection early.
        int missingBytes = 0;
        // Sent as the Location header when not empty (a redirect).
        QByteArray location = {};
    };

    explicit KcStubHttpServer(QObject *parent = nullptr);

    QUrl url(const QString &path = QStringLiteral("/")) const;
    void setReply(const Reply &reply) { defaultReply = reply; }
    void setReply(const QByteArray &path, const Reply &reply) { replies.insert(path, reply); }

    QList<Request> requests;

Q_SIGNALS:
    void requestReceived();

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);

    Reply defaultReply;
    QMap<QByteArray, Reply> replies;
    QMap<QTcpSocket *, QByteArray> buffers;
    // Last, so that its sockets go before the buffers they may still touch.
    QTcpServer server;
};

#endif // KCSTUBHTTPSERVER_H
