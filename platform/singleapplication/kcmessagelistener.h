#ifndef KCMESSAGELISTENER_H
#define KCMESSAGELISTENER_H

#include <QAtomicInt>
#include <QByteArray>
#include <QStringList>
#include <QThread>

class KcListeningSocket;
class QLocalSocket;

// The message server of the running instance, a thread of its own that
// KcSingleApplication starts and ends (quit(), then wait()): a message is
// acknowledged as soon as it is read, however long the GUI thread is busy
// (building the interface, a start-up box), and handed on by
// messageReceived, which its receivers on the GUI thread get queued, in
// order. It listens at one or more socket paths (KcListeningSocket); the
// sockets and connections live on the thread, inside run().
//
// A message travels as one or more parts, each a 32-bit big-endian word and
// that many UTF-8 bytes (at most MaxPartBytes); the word's top bit says that
// more parts of the same message follow (a message of one part is what the
// previous release sends and takes). The receiver answers one byte once the
// last part is in: Ack when it takes the message, Refused once its instance
// quits (the message is dropped: its event loop has ended).
//
// A connection is closed unread when it comes from a process of another user
// (with a warning), when a part claims more than MaxPartBytes or the parts
// more than MaxMessageBytes, and when it has not sent a whole part within
// MessageTimeoutMs. At most a few connections are open at once, well below
// the process's limit of descriptors; the others wait their turn.
class KcMessageListener : public QThread
{
    Q_OBJECT
public:
    static constexpr char Ack = 0x06;
    static constexpr char Refused = 0x15;
    static constexpr quint32 MaxPartBytes = 1 << 20;
    static constexpr qint64 MaxMessageBytes = qint64(64) << 20;
    static constexpr int MessageTimeoutMs = 5000;

    // The user id of the process at the other end of the connected local
    // socket descriptor; uint(-1) when it cannot be read. Any thread.
    static uint peerUser(qintptr descriptor);
    // The message's UTF-8 bytes as they travel: in parts of at most
    // MaxPartBytes. Any thread.
    static QByteArray frame(const QByteArray &message);

    KcMessageListener(const QStringList &names, QObject *parent);

    // From now on every message is answered Refused and not handed on. Any
    // thread; a message read before is answered and handed on as usual.
    void refuse() { refusing.storeRelease(1); }

Q_SIGNALS:
    // Emitted on the listener's thread.
    void messageReceived(const QString &message);

protected:
    // Listens and answers until quit(); a path it cannot listen at is
    // logged and left out, and with none the thread ends, leaving the
    // instance without messages.
    void run() override;

private:
    void take(qintptr descriptor);
    void read(QLocalSocket *socket, QByteArray &message);
    void answer(QLocalSocket *socket, const QByteArray &message);

    const QStringList socketNames;
    QAtomicInt refusing;
    // On the thread, inside run().
    QList<KcListeningSocket *> listening;
    QObject *connectionParent = nullptr;
    int open = 0;
    int maxOpen = 0;
};

#endif // KCMESSAGELISTENER_H
