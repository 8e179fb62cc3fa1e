#ifndef KCLISTENINGSOCKET_H
#define KCLISTENINGSOCKET_H

#include <QObject>
#include <QString>

#include <functional>

#include <sys/types.h>

class QFileSystemWatcher;
class QSocketNotifier;

// A listening local socket at a path, for the message listener, on the
// thread it lives on. Unlike QLocalServer, which closes its socket and
// removes its file when an accept fails (no descriptor left), it never gives
// up its path while it lives:
// - it takes a connection only while the owner's room() says so; the others
//   wait in the kernel's queue until resume();
// - an accept that finds no descriptor left is tried again a little later;
// - when its file goes (removed by someone), it listens again at the path.
// The socket file is made readable and writable by its owner only. The
// destructor closes the socket and removes the file when it is still its
// own.
class KcListeningSocket : public QObject
{
    Q_OBJECT
public:
    KcListeningSocket(const QString &path, std::function<bool()> room, QObject *parent);
    ~KcListeningSocket() override;

    // Removes what lies at the path (a socket left by an instance that
    // ended) and listens. False, with errorString(), when it cannot.
    bool listen();
    QString errorString() const { return error; }
    // Takes the connections that waited while there was no room.
    void resume();

Q_SIGNALS:
    // A connection taken; its receiver owns the descriptor.
    void accepted(qintptr descriptor);

private:
    void acceptWaiting();
    void checkFile();
    void close();

    const QString path;
    const std::function<bool()> room;
    QString error;
    int handle = -1;
    dev_t device = 0;
    ino_t inode = 0;
    QSocketNotifier *notifier = nullptr;
    QFileSystemWatcher *watcher = nullptr;
    bool retrying = false;
};

#endif // KCLISTENINGSOCKET_H
