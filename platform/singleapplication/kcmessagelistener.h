#ifndef KCMESSAGELISTENER_H
#define KCMESSAGELISTENER_H

#include <QAtomicInt>
#include <QString>
#include <QThread>

class QLocalServer;

// The message server of the running instance, a thread of its own that
// KcSingleApplication starts and ends (quit(), then wait()): a message is
// acknowledged as soon as it is read, however long the GUI thread is busy
// (building the interface, a start-up box), and handed on by
// messageReceived, which its receivers on the GUI thread get queued, in
// order. The server and its sockets live on the thread, inside run().
// A message travels as a 32-bit big-endian length and its UTF-8 bytes; the
// receiver answers one byte: Ack when it takes the message, Refused once its
// instance quits (the message is dropped: its event loop has ended). A
// connection from a process of another user is closed unread, with a warning.
class KcMessageListener : public QThread
{
    Q_OBJECT
public:
    static constexpr char Ack = 0x06;
    static constexpr char Refused = 0x15;

    // The user id of the process at the other end of the connected local
    // socket descriptor; uint(-1) when it cannot be read. Any thread.
    static uint peerUser(qintptr descriptor);

    KcMessageListener(const QString &name, QObject *parent);

    // From now on every message is answered Refused and not handed on. Any
    // thread; a message read before is answered and handed on as usual.
    void refuse() { refusing.storeRelease(1); }

Q_SIGNALS:
    // Emitted on the listener's thread.
    void messageReceived(const QString &message);

protected:
    // Removes a stale socket, listens and answers until quit(); a failure
    // to listen is logged and ends the thread, leaving the instance without
    // messages.
    void run() override;

private:
    void accept(QLocalServer &server);

    const QString socketName;
    QAtomicInt refusing;
};

#endif // KCMESSAGELISTENER_H
