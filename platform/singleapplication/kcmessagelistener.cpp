/*
 * Runs an event loop on its own thread that takes connections of the same user, joins the parts of
 * each message and answers with one byte. Descriptors accepted by the listening sockets reach
 * take(), which wraps them in a QLocalSocket with a timeout; read() collects parts, and answer()
 * acknowledges and emits the message or refuses it. The count of open connections rises in take()
 * and falls when the socket is destroyed, which also lets the listening sockets accept again.
 */
#include "platform/singleapplication/kcmessagelistener.h"

#include "platform/singleapplication/kclisteningsocket.h"
#include "platform/singleapplication/kcsingleapplicationlog.h"

#include <QDataStream>
#include <QLocalSocket>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// The top bit of a part's word; the other 31 bits hold its size.
constexpr quint32 MoreParts = 0x80000000u;
// Connections at once: a second start opens one at a time.
constexpr int MaxConnections = 32;
} // namespace

uint KcMessageListener::peerUser(qintptr descriptor)
{
    struct ucred credentials {
    };
    socklen_t size = sizeof(credentials);
    // On failure uint(-1) matches no ordinary user, so a comparison with getuid() turns the peer
    // away.
    if (descriptor < 0 || ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return uint(-1);
    return credentials.uid;
}

QByteArray KcMessageListener::frame(const QByteArray &message)
{
    QByteArray framed;
    QDataStream stream(&framed, QIODevice::WriteOnly);
    qsizetype at = 0;
    // Runs at least once, so an empty message still travels as one part of size 0. A message of
    // 2,500,000 bytes makes parts of 1,048,576, 1,048,576 and 402,848 bytes, the first two marked
    // with MoreParts.
    do {
        const qsizetype size = std::min<qsizetype>(message.size() - at, MaxPartBytes);
        const bool last = at + size == message.size();
        stream << (quint32(size) | (last ? 0u : MoreParts));
        stream.writeRawData(message.constData() + at, int(size));
        at += size;
    } while (at < message.size());
    return framed;
}

KcMessageListener::KcMessageListener(const QStringList &names, QObject *parent)
    : QThread(parent), socketNames(names)
{
}

void KcMessageListener::run()
{
    // A quarter of the descriptors the process may open, at most.
    struct rlimit limit {
    };
    maxOpen = MaxConnections;
    // A limit of 1024 gives 256, cut to 32; a limit of 64 gives 16; a limit below 4 gives 0,
    // raised to 1 so that messages still get in.
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        maxOpen = int(std::clamp<rlim_t>(limit.rlim_cur / 4, 1, MaxConnections));
    std::vector<std::unique_ptr<KcListeningSocket>> sockets;
    for (const QString &name : socketNames) {
        auto socket = std::make_unique<KcListeningSocket>(
            name, [this] { return open < maxOpen; }, nullptr);
        if (!socket->listen()) {
            qCWarning(lcSingleApplication).noquote()
                << "KcMessageListener::run: cannot listen on" << name << ":" << socket->errorString();
            continue;
        }
        connect(socket.get(), &KcListeningSocket::accepted, socket.get(),
                [this](qintptr descriptor) { take(descriptor); });
        listening << socket.get();
        sockets.push_back(std::move(socket));
    }
    if (sockets.empty())
        return;
    // Goes first, with the connections still open, and takes no more.
    QObject connections;
    connectionParent = &connections;
    exec();
    // Emptied before the connections are destroyed: their destroyed handlers walk this list, and
    // resume() would accept new ones under a parent that is going away.
    listening.clear();
}

void KcMessageListener::take(qintptr descriptor)
{
    if (const uint peer = peerUser(descriptor); peer != ::getuid()) {
        qCWarning(lcSingleApplication).noquote()
            << QStringLiteral("KcMessageListener: a connection of user %1 refused").arg(peer);
        ::close(int(descriptor));
        return;
    }
    auto *socket = new QLocalSocket(connectionParent);
    // Until the socket has adopted the descriptor, closing it falls to this method.
    if (!socket->setSocketDescriptor(descriptor)) {
        ::close(int(descriptor));
        delete socket;
        return;
    }
    // Counted after the early returns, so each increment has a destroyed handler to undo it.
    ++open;
    // Direct, because the QThread object belongs to the thread that made it: a queued call would
    // change open and listening over there.
    connect(
        socket, &QObject::destroyed, this,
        [this] {
            // Lowered first, as resume() asks for room at once.
            --open;
            for (KcListeningSocket *listener : std::as_const(listening))
                listener->resume();
        },
        Qt::DirectConnection);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A sender that does not finish a part in time is closed: a second
    // start writes its message at once.
    auto *timeout = new QTimer(socket);
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, socket,
            [socket] {
                qCDebug(lcSingleApplication)
                    << "KcMessageListener: a connection sent no whole message in time; closed";
                socket->abort();
                socket->deleteLater();
            });
    timeout->start(MessageTimeoutMs);
    auto message = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket, message, timeout] {
        read(socket, *message);
        // After read() has aborted the connection the timer is not started again.
        if (socket->state() == QLocalSocket::ConnectedState)
            timeout->start(MessageTimeoutMs);
    });
    if (socket->bytesAvailable() > 0)
        Q_EMIT socket->readyRead();
}

// Takes every whole part that has arrived; the last one completes the
// message, which is answered.
void KcMessageListener::read(QLocalSocket *socket, QByteArray &message)
{
    while (socket->bytesAvailable() >= 4) {
        quint32 word = 0;
        // Only peeked: if the part is not complete yet, the next call must find the same word at
        // the front.
        QDataStream(socket->peek(4)) >> word;
        const quint32 size = word & ~MoreParts;
        // Checked before any of the part is taken. The total includes the parts already joined: 63
        // MiB plus a part of 1 MiB still passes, one byte more does not.
        if (size > MaxPartBytes || message.size() + qint64(size) > MaxMessageBytes) {
            qCWarning(lcSingleApplication).noquote()
                << "KcMessageListener: a message longer than it may be; connection closed";
            socket->abort();
            socket->deleteLater();
            return;
        }
        if (socket->bytesAvailable() < qint64(4 + size))
            return;
        socket->skip(4);
        message += socket->read(size);
        // The exchange leaves the buffer empty, so another message on the same connection starts
        // afresh.
        if ((word & MoreParts) == 0)
            answer(socket, std::exchange(message, {}));
    }
}

void KcMessageListener::answer(QLocalSocket *socket, const QByteArray &bytes)
{
    const QString message = QString::fromUtf8(bytes);
    // Pairs with the storeRelease() in refuse(), which another thread may call.
    if (refusing.loadAcquire() != 0) {
        socket->putChar(Refused);
        socket->flush();
        qCDebug(lcSingleApplication).noquote() << "KcSingleApplication: message refused while quitting:"
                                               << message.section(QLatin1Char('\n'), 0, 0);
        return;
    }
    // Answered before the message is handed on, so the sender does not wait for the receivers'
    // work.
    socket->putChar(Ack);
    socket->flush();
    // Its first line only: what follows may be paths and addresses with
    // passwords, which have no place in a log.
    qCDebug(lcSingleApplication).noquote()
        << "KcSingleApplication: message received:" << message.section(QLatin1Char('\n'), 0, 0);
    Q_EMIT messageReceived(message);
}
