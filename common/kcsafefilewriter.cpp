#include "common/kcsafefilewriter.h"

#include "common/kccommonlog.h"

#include <QFile>
#include <QSaveFile>
#include <QThread>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// A large file goes to the disk a slice at a time, so that a stopped worker
// thread (the player quits) does not wait for the rest of it.
constexpr qint64 sliceBytes = qint64(1) << 20;

bool interrupted()
{
    return QThread::currentThread()->isInterruptionRequested();
}

// Writes every byte; a short or refused write (a full disk) is a failure.
bool writeAll(QFileDevice &file, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        if (interrupted())
            return false;
        const qint64 written =
            file.write(bytes.constData() + done, std::min(sliceBytes, bytes.size() - done));
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

QString systemError(int code)
{
    return qt_error_string(code);
}
} // namespace

void KcSafeFileWriter::warn(const QString &path, const QString &reason)
{
    qCWarning(lcCommon).noquote() << QStringLiteral(
                                         "KcSafeFileWriter: cannot write %1: %2; the previous file is kept")
                                         .arg(path, reason);
}

bool KcSafeFileWriter::write(const QString &path, const QByteArray &bytes,
                             QFileDevice::Permissions permissions, QString *failure)
{
    const auto fail = [&](const QString &reason) {
        if (failure)
            *failure = reason;
        else
            warn(path, reason);
        return false;
    };
    // Unbuffered: a write the disk refuses fails here, not in a flush at
    // commit whose result the commit does not look at.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    QString reason;
    if (permissions && !file.setPermissions(permissions))
        reason = file.errorString();
    else if (!writeAll(file, bytes) && !interrupted())
        reason = file.errorString().isEmpty() ? QStringLiteral("only part of the bytes were written")
                                              : file.errorString();
    else if (interrupted()) {
        file.cancelWriting();
        return false;
    } else if (::fsync(file.handle()) != 0)
        reason = systemError(errno);
    else if (!file.commit())
        reason = file.errorString();
    if (reason.isEmpty())
        return true;
    file.cancelWriting();
    return fail(reason);
}

bool KcSafeFileWriter::replace(const QString &temporary, const QString &path)
{
    const QByteArray from = QFile::encodeName(temporary);
    QString reason;
    const int fd = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = systemError(errno);
    } else {
        if (::fsync(fd) != 0)
            reason = systemError(errno);
        if (::close(fd) != 0 && reason.isEmpty())
            reason = systemError(errno);
    }
    if (reason.isEmpty() && std::rename(from.constData(), QFile::encodeName(path).constData()) != 0)
        reason = systemError(errno);
    if (reason.isEmpty())
        return true;
    QFile::remove(temporary);
    warn(path, reason);
    return false;
}
