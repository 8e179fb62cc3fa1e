/*
 * Keeps a non-blocking Unix stream socket listening at a path and hands out accepted descriptors
 * through a signal. listen() makes the socket file, notes its device and inode, and sets up a
 * notifier that drives acceptWaiting() and a folder watcher that drives checkFile(). The latter
 * listens again when the file at the path is not the noted one. Without room or descriptors the
 * notifier is switched off, and resume() switches it on again.
 */
#include "platform/singleapplication/kclisteningsocket.h"

#include "platform/singleapplication/kcsingleapplicationlog.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
// How long an accept that found no descriptor left waits before the next
// try: connections that end meanwhile give theirs back.
constexpr int NoDescriptorRetryMs = 500;
constexpr int Backlog = 64;

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}
} // namespace

KcListeningSocket::KcListeningSocket(const QString &name, std::function<bool()> hasRoom, QObject *parent)
    : QObject(parent), path(name), room(std::move(hasRoom))
{
}

KcListeningSocket::~KcListeningSocket()
{
    close();
}

void KcListeningSocket::close()
{
    // Goes before its descriptor is closed, or it would watch a number that is closed or already
    // reused.
    delete notifier;
    notifier = nullptr;
    if (handle < 0)
        return;
    ::close(handle);
    handle = -1;
    // Removed only when it is still ours: a later instance may listen there.
    struct stat status {
    };
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &status) == 0 && status.st_dev == device && status.st_ino == inode)
        ::unlink(name.constData());
}

bool KcListeningSocket::listen()
{
    close();
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Equal is too long as well, since the path keeps a terminating zero: with a sun_path of 108
    // bytes, 107 pass and 108 do not.
    if (name.size() >= qsizetype(sizeof(address.sun_path))) {
        error = QStringLiteral("the path is too long for a socket");
        return false;
    }
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    // A socket left behind by an instance that ended: whoever held the
    // instance lock it belonged to has let go of it.
    struct stat status {
    };
    // A file of another kind is left alone, and bind() then fails because the path is taken.
    if (::lstat(name.constData(), &status) == 0 && S_ISSOCK(status.st_mode))
        ::unlink(name.constData());
    handle = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (handle < 0) {
        error = systemError();
        return false;
    }
    // The order counts: bind() makes the file, chmod() closes it to others, and only then does
    // listen() let anyone connect. The final lstat() gives the identity that close() and
    // checkFile() compare.
    if (::bind(handle, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0 ||
        ::chmod(name.constData(), 0600) != 0 || ::listen(handle, Backlog) != 0 ||
        ::lstat(name.constData(), &status) != 0) {
        error = systemError();
        ::close(handle);
        handle = -1;
        return false;
    }
    device = status.st_dev;
    inode = status.st_ino;
    notifier = new QSocketNotifier(handle, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &KcListeningSocket::acceptWaiting);
    // Made once and kept across close(), so it still works after a failed listen(). It watches the
    // folder because the file itself is replaced; the change listen() causes there finds the noted
    // inode and ends in checkFile().
    if (!watcher) {
        watcher = new QFileSystemWatcher(this);
        if (!watcher->addPath(QFileInfo(path).absolutePath()))
            qCWarning(lcSingleApplication).noquote()
                << "KcListeningSocket::listen: cannot watch the folder of" << path;
        connect(watcher, &QFileSystemWatcher::directoryChanged, this, &KcListeningSocket::checkFile);
    }
    return true;
}

void KcListeningSocket::resume()
{
    // While a retry is pending the notifier stays off; the timer clears the flag and calls this
    // itself.
    if (notifier && !retrying) {
        notifier->setEnabled(true);
        acceptWaiting();
    }
}

void KcListeningSocket::acceptWaiting()
{
    // Asked again before each accept, as the receiver of accepted() may have used up the last
    // place.
    while (handle >= 0 && room()) {
        const int connection = ::accept4(handle, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (connection >= 0) {
            Q_EMIT accepted(connection);
            continue;
        }
        // Concerns this one attempt or a connection already gone, so the next is tried at once.
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return; // none waits
        // No descriptor left, or no memory: connections that end meanwhile
        // give theirs back.
        qCWarning(lcSingleApplication).noquote()
            << "KcListeningSocket: cannot take a connection:" << systemError() << "; trying again";
        // The connection still waiting keeps the socket readable, so an enabled notifier would
        // fire again and again until the retry.
        notifier->setEnabled(false);
        retrying = true;
        QTimer::singleShot(NoDescriptorRetryMs, this, [this] {
            retrying = false;
            resume();
        });
        return;
    }
    // No room: the connections wait in the kernel's queue until resume().
    if (notifier)
        notifier->setEnabled(false);
}

void KcListeningSocket::checkFile()
{
    struct stat status {
    };
    // The watcher also reports changes to other entries of the folder, which end here.
    if (handle >= 0 && ::lstat(QFile::encodeName(path).constData(), &status) == 0 &&
        status.st_dev == device && status.st_ino == inode)
        return;
    qCWarning(lcSingleApplication).noquote()
        << "KcListeningSocket: the socket" << path << "went; listening there again";
    // After a failure handle is -1, so the next change in the folder leads to another attempt.
    if (!listen())
        qCWarning(lcSingleApplication).noquote()
            << "KcListeningSocket: cannot listen on" << path << ":" << error;
}
