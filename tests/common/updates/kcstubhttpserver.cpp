/*
 * Answers HTTP requests on a local port for the update tests. The bytes of each connection gather
 * in buffers until a whole request is there; onReadyRead then records it, picks the reply by path
 * and closes the connection, so the next request needs a new one.
 */
#include "kcstubhttpserver.h"

#include <QTcpSocket>

KcStubHttpServer::KcStubHttpServer(QObject *parent) : QObject(parent)
{
    // Port 0 lets the system pick a free one, which url() then reports.
    server.listen(QHostAddress::LocalHost, 0);
    connect(&server, &QTcpServer::newConnection, this, &KcStubHttpServer::onNewConnection);
}

QUrl KcStubHttpServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path));
}

void KcStubHttpServer::onNewConnection()
{
    while (QTcpSocket *socket = server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void KcStubHttpServer::onReadyRead(QTcpSocket *socket)
{
    QByteArray &buffer = buffers[socket];
    buffer += socket->readAll();
    const int headerEnd = int(buffer.indexOf("\r\n\r\n"));
    // The header is still incomplete: the bytes stay in the buffer for the next readyRead.
    if (headerEnd < 0)
        return;
    Request request;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = int(lines[i].indexOf(':'));
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                   lines[i].mid(colon + 1).trimmed());
    }
    // A missing content-length gives 0, so a request without one is complete at the end of its
    // header.
    const int length = request.headers.value("content-length").toInt();
    if (buffer.size() < headerEnd + 4 + length)
        return;
    request.body = buffer.mid(headerEnd + 4, length);
    buffer.remove(0, headerEnd + 4 + length);

    // The query is cut off, so /lastVersion/?format=xml looks up /lastVersion/.
    const QByteArray path = request.target.split('?').value(0);
    const Reply reply = replies.value(path, defaultReply);
    requests << request;
    // Content-Length announces missingBytes more than is sent: with 20 bytes of body and 100
    // missing it says 120, and the client sees a cut transfer.
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(reply.status) +
                        " Stub\r\nContent-Type: text/xml\r\n" +
                        (reply.location.isEmpty() ? QByteArray() : "Location: " + reply.location + "\r\n") +
                        "Content-Length: " + QByteArray::number(reply.body.size() + reply.missingBytes) +
                        "\r\nConnection: close\r\n\r\n" + reply.body;
    socket->write(answer);
    socket->disconnectFromHost();
    Q_EMIT requestReceived();
}
