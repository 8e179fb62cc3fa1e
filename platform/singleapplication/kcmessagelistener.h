#ifndef KCMESSAGELISTENER_H
#define KCMESSAGELISTENER_H

#include <QAtomicInt>
#include <QObject>
#include <QString>

class QLocalServer;

// The message server of the running instance, on a thread of its own
// (KcSingleApplication starts and joins it): a message is acknowledged as
// soon as it is read, however long the GUI thread is busy (building the
// interface, a start-up box), and handed on by messageReceived, which its
// receivers on the GUI thread get queued, in order.
// A message travels as a 32-bit big-endian length and its UTF-8 bytes; the
// receiver answers one byte: Ack when it takes the message, Refused once its
// instance quits (the message is dropped: its event loop has ended).
class KcMessageListener : public QObject
{
    Q_OBJECT
public:
    static constexpr char Ack = 0x06;
    static constexpr char Refused = 0x15;

    explicit KcMessageListener(const QString &name);

    // From now on every message is answered Refused and not handed on. Any
    // thread; a message read before is answered and handed on as usual.
    void refuse() { refusing.storeRelease(1); }

    // On the listener's thread: removes a stale socket and listens; a
    // failure is logged and leaves the instance without messages.
    void listen();

Q_SIGNALS:
    void messageReceived(const QString &message);

private:
    void onNewConnection();

    QString socketName;
    QLocalServer *server = nullptr;
    QAtomicInt refusing;
};

#endif // KCMESSAGELISTENER_H
