#include "platform/singleapplication/kcmessagelistener.h"

#include "platform/singleapplication/kcsingleapplicationlog.h"

#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <unistd.h>

namespace
{
constexpr quint32 MaxMessageBytes = 1 << 20;
} // namespace

uint KcMessageListener::peerUser(qintptr descriptor)
{
    struct ucred credentials {
    };
    socklen_t size = sizeof(credentials);
    if (descriptor < 0 || ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return uint(-1);
    return credentials.uid;
}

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
        if (const uint peer = peerUser(socket->socketDescriptor()); peer != ::getuid()) {
            qCWarning(lcSingleApplication).noquote()
                << QStringLiteral("KcMessageListener: a connection of user %1 refused").arg(peer);
            delete socket;
            continue;
        }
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
            if (refusing.loadAcquire() != 0) {
                socket->putChar(Refused);
                socket->flush();
                qCDebug(lcSingleApplication).noquote()
                    << "KcSingleApplication: message refused while quitting:"
                    << message.section(QLatin1Char('\n'), 0, 0);
                return;
            }
            socket->putChar(Ack);
            socket->flush();
            // Its first line only: what follows may be paths and addresses
            // with passwords, which have no place in a log.
            qCDebug(lcSingleApplication).noquote()
                << "KcSingleApplication: message received:" << message.section(QLatin1Char('\n'), 0, 0);
            Q_EMIT messageReceived(message);
        });
        if (socket->bytesAvailable() > 0)
            Q_EMIT socket->readyRead();
    }
}
