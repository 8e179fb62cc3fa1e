#include "platform/singleapplication/kcmessagelistener.h"

#include "platform/singleapplication/kcsingleapplicationlog.h"

#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>

namespace
{
constexpr quint32 MaxMessageBytes = 1 << 20;
} // namespace

KcMessageListener::KcMessageListener(const QString &name, QObject *parent) : QThread(parent), socketName(name)
{
}

void KcMessageListener::run()
{
    QLocalServer::removeServer(socketName);
    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server.listen(socketName)) {
        qCWarning(lcSingleApplication).noquote()
            << "KcMessageListener::run: cannot listen on" << socketName << ":" << server.errorString();
        return;
    }
    connect(&server, &QLocalServer::newConnection, &server, [this, &server] { accept(server); });
    exec();
}

void KcMessageListener::accept(QLocalServer &server)
{
    while (QLocalSocket *socket = server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (socket->bytesAvailable() < 4)
                return;
            quint32 size = 0;
            QDataStream(socket->peek(4)) >> size;
            if (size > MaxMessageBytes) {
                socket->abort();
                return;
            }
            if (socket->bytesAvailable() < qint64(4 + size))
                return;
            socket->skip(4);
            const QString message = QString::fromUtf8(socket->read(size));
            socket->putChar(Ack);
            socket->flush();
            qCDebug(lcSingleApplication).noquote() << "KcSingleApplication: message received:" << message;
            Q_EMIT messageReceived(message);
        });
        if (socket->bytesAvailable() > 0)
            Q_EMIT socket->readyRead();
    }
}
