/*
 * Holds an exclusive flock through one descriptor, which is stored once the lock is won, so a
 * handle of 0 or more means the claim is ours. Closing that descriptor gives the claim up, while
 * isHeld() probes with a descriptor of its own.
 */
#include "platform/singleapplication/kcinstanceclaim.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

KcInstanceClaim::KcInstanceClaim(const QString &file) : path(file) {}

KcInstanceClaim::~KcInstanceClaim()
{
    release();
}

KcInstanceClaim::State KcInstanceClaim::tryTake()
{
    if (handle >= 0)
        return State::Taken;
    // No O_TRUNC, nothing written: an existing file is only locked.
    const int file =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file < 0) {
        failureText = QString::fromLocal8Bit(std::strerror(errno));
        return State::Failed;
    }
    if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
        // Saved first: close() may overwrite errno, which decides the result below.
        const int error = errno;
        ::close(file);
        failureText = QString::fromLocal8Bit(std::strerror(error));
        return error == EWOULDBLOCK ? State::HeldByOther : State::Failed;
    }
    handle = file;
    return State::Taken;
}

void KcInstanceClaim::release()
{
    if (handle < 0)
        return;
    ::close(handle); // the lock goes with the last descriptor of the file
    handle = -1;
}

bool KcInstanceClaim::isHeld(const QString &path)
{
    const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0)
        return false;
    // A shared lock fails against an exclusive one but not against another probe's. A claim this
    // process took through tryTake() counts as held too.
    const bool held = ::flock(file, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(file);
    return held;
}
