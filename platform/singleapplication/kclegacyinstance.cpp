#include "platform/singleapplication/kclegacyinstance.h"

#include "platform/singleapplication/kcinstanceclaim.h"
#include "platform/singleapplication/kcsingleapplicationlog.h"

#include <QDir>
#include <QFile>
#include <QLockFile>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The longest socket path the previous release put in its folder; a longer
// one went to the temporary folder under its bare name.
constexpr int LongestSocketPath = 100;
} // namespace

std::unique_ptr<KcLegacyInstance> KcLegacyInstance::locate(const QString &id)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString folder;
    if (!runtime.isEmpty() && QDir(runtime).exists()) {
        folder = runtime;
    } else {
        folder = QDir::tempPath() + QStringLiteral("/kestrella-%1").arg(::getuid());
        ::mkdir(QFile::encodeName(folder).constData(), 0700);
    }
    struct stat status {
    };
    if (::lstat(QFile::encodeName(folder).constData(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::getuid() || (status.st_mode & 077) != 0) {
        qCDebug(lcSingleApplication).noquote() << "KcLegacyInstance::locate:" << folder
                                               << "is no folder of this user's closed to others; not used";
        return {};
    }
    const QString base = QStringLiteral("%1-%2").arg(id).arg(::getuid());
    QString socket = folder + QLatin1Char('/') + base + QStringLiteral(".socket");
    if (socket.size() > LongestSocketPath)
        socket = base;
    return std::unique_ptr<KcLegacyInstance>(
        new KcLegacyInstance(folder + QLatin1Char('/') + base + QStringLiteral(".lock"), socket));
}

KcLegacyInstance::KcLegacyInstance(const QString &lockFile, const QString &socketFile)
    : lockPath(lockFile), socket(socketFile), lock(std::make_unique<QLockFile>(lockFile))
{
    // Stale only when its process is gone, never by age, as the previous
    // release has it.
    lock->setStaleLockTime(0);
}

KcLegacyInstance::~KcLegacyInstance() = default;

KcLegacyInstance::State KcLegacyInstance::take()
{
    if (lock->isLocked() || lock->tryLock(0))
        return State::Taken;
    // QLockFile also flocks its file: a live holder keeps that lock, a dead
    // one's file that could not be removed has none.
    return lock->error() == QLockFile::LockFailedError && KcInstanceClaim::isHeld(lockPath)
               ? State::HeldByOther
               : State::Failed;
}

bool KcLegacyInstance::isTaken() const
{
    return lock->isLocked();
}

bool KcLegacyInstance::isHeldByOther() const
{
    return !lock->isLocked() && KcInstanceClaim::isHeld(lockPath);
}
