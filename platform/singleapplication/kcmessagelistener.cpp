#include "platform/singleapplication/kcmessagelistener.h"

#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSingleApplication)

namespace
{
constexpr quint32 MaxMessageBytes = 1 << 20;
} // namespace

KcMessageListener::KcMessageListener(const QString &name) : socketName(name) {}

void KcMessageListener::listen()
{
    QLocalServer::removeServer(socketName);
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(socketName)) {
        qCWarning(lcSingleApplication).noquote()
            << "KcMessageListener::listen: cannot listen on" << socketName << ":" << server->errorString();
        return;
    }
    connect(server, &QLocalServer::newConnection, this, &KcMessageListener::onNewConnection);
}

void KcMessageListener::onNewConnection()
{
    while (QLocalSocket *socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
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
            if (refusing.loadAcquire() != 0) {
                socket->putChar(Refused);
                socket->flush();
                qCDebug(lcSingleApplication).noquote()
                    << "KcSingleApplication: message refused while quitting:" << message;
                return;
            }
            socket->putChar(Ack);
            socket->flush();
            qCDebug(lcSingleApplication).noquote() << "KcSingleApplication: message received:" << message;
            Q_EMIT messageReceived(message);
        });
        if (socket->bytesAvailable() > 0)
            Q_EMIT socket->readyRead();
    }
}
