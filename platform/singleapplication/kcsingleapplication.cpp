#include "platform/singleapplication/kcsingleapplication.h"

#include "platform/singleapplication/kcinstanceclaim.h"
#include "platform/singleapplication/kclegacyinstance.h"
#include "platform/singleapplication/kcmessagelistener.h"
#include "platform/singleapplication/kcsingleapplicationlog.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
// The player's data folder in the home folder, shared with the update
// program: the instance folder's place when XDG_RUNTIME_DIR is no use.
const QString DataFolder = QStringLiteral(".Kestrella");

// Whether the folder of status is this user's own and closed to everyone
// else (0700 or narrower).
bool isPrivate(const struct stat &status)
{
    return S_ISDIR(status.st_mode) && status.st_uid == ::getuid() && (status.st_mode & 077) == 0;
}

// $XDG_RUNTIME_DIR when it is a folder of this user's closed to others
// (as its definition demands), else the private folder "instance" of the
// data folder, made 0700 and tightened when found wider. Nobody else can
// make either first: the first is the user's by its owner and mode, the
// second lies in the user's home. Empty when the second is no real folder
// of this user's either.
QString instanceFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    struct stat status {
    };
    if (!runtime.isEmpty()) {
        if (::stat(QFile::encodeName(runtime).constData(), &status) == 0 && isPrivate(status))
            return runtime;
        if (QFileInfo::exists(runtime))
            qCWarning(lcSingleApplication).noquote()
                << QStringLiteral("KcSingleApplication: XDG_RUNTIME_DIR %1 is not a folder of this user's "
                                  "closed to others; not used")
                       .arg(runtime);
    }
    const QString data = QDir::homePath() + QLatin1Char('/') + DataFolder;
    const QString folder = data + QStringLiteral("/instance");
    const QByteArray name = QFile::encodeName(folder);
    ::mkdir(QFile::encodeName(data).constData(), 0700);
    ::mkdir(name.constData(), 0700);
    if (::lstat(name.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid())
        return QString();
    if ((status.st_mode & 077) != 0 && ::chmod(name.constData(), 0700) != 0)
        return QString();
    return folder;
}
} // namespace

const qint64 KcSingleApplication::MaxMessageBytes = KcMessageListener::MaxMessageBytes;

KcSingleApplication::KcSingleApplication(const QString &id, int &argc, char **argv) : QApplication(argc, argv)
{
    const QString base = QStringLiteral("%1-%2").arg(id).arg(::getuid());
    const QString folder = instanceFolder();
    if (folder.isEmpty()) {
        qCWarning(lcSingleApplication)
            << "KcSingleApplication: no private folder for the instance claim"
            << "(XDG_RUNTIME_DIR is no use, the one in the data folder is not ours)";
    } else {
        socketName = folder + QLatin1Char('/') + base + QStringLiteral(".socket");
        if (QFile::encodeName(socketName).size() >= qsizetype(sizeof(sockaddr_un::sun_path))) {
            // Too long for a socket address: the same folder, reached through
            // a descriptor of this process, which every process opens for
            // itself.
            folderHandle = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (folderHandle >= 0)
                socketName = QStringLiteral("/proc/self/fd/%1/%2.socket").arg(folderHandle).arg(base);
            else
                qCWarning(lcSingleApplication) << "KcSingleApplication: cannot open the instance folder";
        }
        if (folderHandle >= 0 || !socketName.startsWith(QStringLiteral("/proc/")))
            claim = std::make_unique<KcInstanceClaim>(folder + QLatin1Char('/') + base +
                                                      QStringLiteral(".claim"));
    }
    legacy = KcLegacyInstance::locate(id);

    switch (claimInstance()) {
    case Claim::Ours:
        startServer();
        break;
    case Claim::OtherRuns:
        otherRunning = true;
        break;
    case Claim::None:
        qCWarning(lcSingleApplication).noquote()
            << QStringLiteral("KcSingleApplication: cannot take the instance claim%1; running alone")
                   .arg(claim ? QStringLiteral(" ") + claim->path + QStringLiteral(": ") + claim->failure()
                              : QString());
        break;
    }
}

KcSingleApplication::Claim KcSingleApplication::claimInstance()
{
    if (claim && claim->tryTake() == KcInstanceClaim::State::HeldByOther) {
        otherSocket = socketName;
        otherIsPrevious = false;
        return Claim::OtherRuns;
    }
    if (legacy && legacy->take() == KcLegacyInstance::State::HeldByOther) {
        // The previous release runs: it is the one instance.
        if (claim)
            claim->release();
        otherSocket = legacy->socketName();
        otherIsPrevious = true;
        qCDebug(lcSingleApplication).noquote()
            << "KcSingleApplication: the previous release runs, at" << otherSocket;
        return Claim::OtherRuns;
    }
    return (claim && claim->isTaken()) || (legacy && legacy->isTaken()) ? Claim::Ours : Claim::None;
}

bool KcSingleApplication::otherHoldsClaim() const
{
    if (otherIsPrevious)
        return legacy->isHeldByOther();
    return KcInstanceClaim::isHeld(claim->path);
}

KcSingleApplication::~KcSingleApplication()
{
    releaseInstance();
    if (folderHandle >= 0)
        ::close(folderHandle);
}

void KcSingleApplication::releaseInstance()
{
    // The socket goes before the claim: closing the server removes its
    // socket file, which by then could belong to the next instance that
    // took the released claim. The listener only talks to local sockets:
    // its thread ends at once.
    if (listener) {
        listener->quit();
        listener->wait();
        delete listener;
        listener = nullptr;
    }
    legacy.reset();
    claim.reset();
}

void KcSingleApplication::startServer()
{
    QStringList names;
    if (claim && claim->isTaken())
        names << socketName;
    if (legacy && legacy->isTaken() && legacy->servesSocket() && !names.contains(legacy->socketName()))
        names << legacy->socketName();
    if (names.isEmpty())
        return;
    listener = new KcMessageListener(names, this);
    listener->setObjectName(QStringLiteral("KcMessageListener"));
    connect(listener, &KcMessageListener::messageReceived, this, &KcSingleApplication::messageReceived);
    connect(this, &QCoreApplication::aboutToQuit, this, &KcSingleApplication::refuseMessages);
    listener->start();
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
    if (!otherRunning)
        return false;
    const QDeadlineTimer deadline(timeout);
    for (;;) {
        switch (claimInstance()) {
        case Claim::Ours:
            otherRunning = false;
            startServer();
            return true;
        case Claim::None:
            otherRunning = false;
            return true;
        case Claim::OtherRuns:
            break;
        }
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
}

bool KcSingleApplication::isRunning() const
{
    return otherRunning;
}

KcSingleApplication::Delivery KcSingleApplication::sendMessage(const QString &message, int timeout)
{
    if (!otherRunning)
        return Delivery::NoAnswer;
    const QByteArray bytes = message.toUtf8();
    if (bytes.size() > MaxMessageBytes)
        return Delivery::TooLarge;
    QDeadlineTimer deadline(timeout);
    QLocalSocket socket;
    // The running instance may still be starting its server, or be
    // quitting: retry until the deadline, or until it let go of its claim.
    for (;;) {
        socket.connectToServer(otherSocket);
        if (socket.waitForConnected(int(qMax<qint64>(deadline.remainingTime(), 0))))
            break;
        if (!otherHoldsClaim())
            return Delivery::Refused;
        if (deadline.hasExpired())
            return Delivery::NoAnswer;
        QThread::msleep(50);
    }
    // A stranger's process at the socket gets nothing, not even "activate".
    if (const uid_t peer = KcMessageListener::peerUser(socket.socketDescriptor()); peer != ::getuid()) {
        qCWarning(lcSingleApplication).noquote()
            << QStringLiteral("KcSingleApplication::sendMessage: %1 is served by user %2, not by this user; "
                              "nothing sent")
                   .arg(otherSocket)
                   .arg(peer);
        return Delivery::NoAnswer;
    }
    socket.write(KcMessageListener::frame(bytes));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(qMax<qint64>(deadline.remainingTime(), 0))))
            return Delivery::NoAnswer;
    }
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
