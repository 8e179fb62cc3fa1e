#ifndef KCMESSAGELISTENER_H
#define KCMESSAGELISTENER_H

#include <QObject>
#include <QString>

class QLocalServer;

// The message server of the running instance, on a thread of its own
// (KcSingleApplication starts and joins it): a message is acknowledged as
// soon as it is read, however long the GUI thread is busy (building the
// interface, a start-up box), and handed on by messageReceived, which its
// receivers on the GUI thread get queued, in order.
// A message travels as a 32-bit big-endian length and its UTF-8 bytes; the
// receiver answers one acknowledgement byte. A connection from a process of
// another user is closed unread, with a warning.
class KcMessageListener : public QObject
{
    Q_OBJECT
public:
    static constexpr char Ack = 0x06;

    // The user id of the process at the other end of the connected local
    // socket descriptor; uint(-1) when it cannot be read. Any thread.
    static uint peerUser(qintptr descriptor);

    explicit KcMessageListener(const QString &name);

    // On the listener's thread: removes a stale socket and listens; a
    // failure is logged and leaves the instance without messages.
    void listen();

Q_SIGNALS:
    void messageReceived(const QString &message);

private:
    void onNewConnection();

    QString socketName;
    QLocalServer *server = nullptr;
};

#endif // KCMESSAGELISTENER_H
