#include "core/kcinstanceexit.h"

#include "library/db/kcdatabase.h"
#include "platform/log/kclogger.h"
#include "platform/singleapplication/kcsingleapplication.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QThread>

#include <unistd.h>

namespace
{
// How long a thread must stay held to count: a local disk answers within it.
constexpr int heldMs = 200;

// Whether the kernel function a thread sleeps in waits for a FUSE share's
// answer: such a wait is interruptible until the first signal, and waits
// on past SIGKILL once the share's server has read the request.
bool waitsForShare(const QString &taskPath)
{
    QFile wchan(taskPath + QStringLiteral("/wchan"));
    if (!wchan.open(QIODevice::ReadOnly))
        return false;
    const QByteArray function = wchan.readAll();
    return function.contains("fuse") || function.contains("request_wait_answer");
}

// The ids of this process's threads, but the calling one, that wait in the
// kernel for a disk or a share.
QSet<QString> threadsInDiskWait()
{
    QSet<QString> held;
    const QString self = QString::number(::gettid());
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (task == self)
            continue;
        QFile stat(tasks.filePath(task) + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "id (name) state ...": the name may hold spaces and parentheses.
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        if (close < 0 || close + 2 >= line.size())
            continue;
        const char state = line.at(close + 2);
        if (state == 'D' || (state == 'S' && waitsForShare(tasks.filePath(task))))
            held.insert(task);
    }
    return held;
}
} // namespace

bool KcInstanceExit::threadHeldByKernel()
{
    const QSet<QString> first = threadsInDiskWait();
    if (first.isEmpty())
        return false;
    QThread::msleep(heldMs);
    return first.intersects(threadsInDiskWait());
}

void KcInstanceExit::releaseClaim()
{
    if (auto *app = qobject_cast<KcSingleApplication *>(QCoreApplication::instance()))
        app->releaseInstance();
}

void KcInstanceExit::leave(int code, const QSharedPointer<kdb::KcDatabase> &database)
{
    releaseClaim();
    if (database)
        database->releaseIdleConnections();
    KcLogger::closeAll();
    ::_exit(code);
}
