#include "platform/singleapplication/kcsingleapplication.h"

#include "platform/singleapplication/kcmessagelistener.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcSingleApplication, "kestrella.singleapplication")

namespace
{
// Longest socket path that fits struct sockaddr_un with room to spare.
constexpr int MaxSocketPath = 100;

// $XDG_RUNTIME_DIR, else a folder of this user's own in the temporary folder
// ("kestrella-<uid>", made 0700, tightened when found wider). Empty when that
// folder is not a real folder owned by this user: another user may have made
// it to squat the lock.
QString runtimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime;
    const QString folder = QDir::tempPath() + QStringLiteral("/kestrella-%1").arg(::getuid());
    const QByteArray name = QFile::encodeName(folder);
    ::mkdir(name.constData(), 0700);
    struct stat status {
    };
    if (::lstat(name.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid())
        return QString();
    if ((status.st_mode & 077) != 0 && ::chmod(name.constData(), 0700) != 0)
        return QString();
    return folder;
}
} // namespace

KcSingleApplication::KcSingleApplication(const QString &id, int &argc, char **argv) : QApplication(argc, argv)
{
    const QString base = QStringLiteral("%1-%2").arg(id).arg(::getuid());
    const QString folder = runtimeFolder();
    if (folder.isEmpty()) {
        qCWarning(lcSingleApplication)
            << "KcSingleApplication: no private folder for the instance lock"
            << "(XDG_RUNTIME_DIR unset, the one in the temporary folder is not ours),"
            << "running alone";
        return;
    }
    socketName = folder + QLatin1Char('/') + base + QStringLiteral(".socket");
    if (socketName.size() > MaxSocketPath)
        socketName = base; // QLocalServer puts a plain name into the temporary folder

    lock = std::make_unique<QLockFile>(folder + QLatin1Char('/') + base + QStringLiteral(".lock"));
    lock->setStaleLockTime(0); // stale only when its process is gone, never by age
    if (lock->tryLock(0)) {
        startServer();
    } else if (lock->error() == QLockFile::LockFailedError) {
        otherRunning = true;
    } else {
        qCWarning(lcSingleApplication) << "KcSingleApplication: cannot take the instance lock, running alone";
    }
}

KcSingleApplication::~KcSingleApplication()
{
    // The socket goes before the lock: closing the server removes its socket
    // file, which by then could belong to the next instance that took the
    // released lock. The listener only talks to local sockets: its thread
    // ends at once.
    if (listenerThread) {
        listenerThread->quit();
        listenerThread->wait();
    }
}

void KcSingleApplication::startServer()
{
    listenerThread = new QThread(this);
    listenerThread->setObjectName(QStringLiteral("KcMessageListener"));
    listener = new KcMessageListener(socketName);
    listener->moveToThread(listenerThread);
    connect(listenerThread, &QThread::started, listener, &KcMessageListener::listen);
    connect(listenerThread, &QThread::finished, listener, &QObject::deleteLater);
    connect(listener, &KcMessageListener::messageReceived, this, [this](const QString &message) {
        Q_EMIT messageReceived(message);
        if (activateOnMessage)
            activateWindow();
    });
    connect(this, &QCoreApplication::aboutToQuit, this, &KcSingleApplication::refuseMessages);
    listenerThread->start();
}

bool KcSingleApplication::event(QEvent *event)
{
    if (event->type() == QEvent::Quit)
        refuseMessages();
    return QApplication::event(event);
}

void KcSingleApplication::refuseMessages()
{
    if (listener)
        listener->refuse();
}

bool KcSingleApplication::waitToRun(int timeout)
{
    if (!otherRunning || !lock->tryLock(timeout))
        return false;
    otherRunning = false;
    startServer();
    return true;
}

bool KcSingleApplication::isRunning() const
{
    return otherRunning;
}

KcSingleApplication::Delivery KcSingleApplication::sendMessage(const QString &message, int timeout)
{
    if (!otherRunning)
        return Delivery::NoAnswer;
    QDeadlineTimer deadline(timeout);
    QLocalSocket socket;
    // The running instance may still be starting its server: retry until the deadline.
    for (;;) {
        socket.connectToServer(socketName);
        if (socket.waitForConnected(int(qMax<qint64>(deadline.remainingTime(), 0))))
            break;
        if (deadline.hasExpired())
            return Delivery::NoAnswer;
        QThread::msleep(50);
    }
    const QByteArray bytes = message.toUtf8();
    QByteArray frame;
    QDataStream(&frame, QIODevice::WriteOnly) << quint32(bytes.size());
    frame += bytes;
    socket.write(frame);
    if (!socket.waitForBytesWritten(int(qMax<qint64>(deadline.remainingTime(), 0))))
        return Delivery::NoAnswer;
    while (socket.bytesAvailable() < 1) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return Delivery::NoAnswer;
    }
    char answer = 0;
    if (!socket.getChar(&answer))
        return Delivery::NoAnswer;
    if (answer == KcMessageListener::Refused)
        return Delivery::Refused;
    return answer == KcMessageListener::Ack ? Delivery::Received : Delivery::NoAnswer;
}

void KcSingleApplication::setActivationWindow(QWidget *w, bool activate)
{
    window = w;
    activateOnMessage = activate;
}

void KcSingleApplication::activateWindow()
{
    if (!window)
        return;
    window->showNormal();
    window->raise();
    window->activateWindow();
    if (QWindow *handle = window->windowHandle())
        handle->requestActivate();
}
