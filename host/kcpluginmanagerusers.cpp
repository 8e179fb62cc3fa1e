// KcPluginManager: the library jobs that hold the plug-ins, and the loaders
// retired until those jobs let go (`usersLock`; the locking protocol opens
// kcpluginmanager.cpp).
#include "host/kcpluginmanager.h"

#include "sdk/kiplugin.h"
#include "sdk/kipluginloader.h"

#include <QFileInfo>
#include <QMutexLocker>

#include <algorithm>
#include <limits>
#include <mutex>

namespace
{
// Guards the one manager's life for endPluginUseWhileAlive: the manager
// lives while `alive` points to it.
std::mutex lifeLock;
KcPluginManager *alive = nullptr;
} // namespace

void KcPluginManager::markAlive(bool living)
{
    const std::lock_guard locker(lifeLock);
    alive = living ? this : nullptr;
}

void KcPluginManager::endPluginUseWhileAlive(QAtomicInt *stop)
{
    const std::lock_guard locker(lifeLock);
    if (alive)
        alive->endPluginUse(stop);
}

void KcPluginManager::beginPluginUse(QAtomicInt *stop)
{
    QMutexLocker locker(&usersLock);
    users.append({stop, removals});
}

void KcPluginManager::endPluginUse(QAtomicInt *stop)
{
    bool releaseDue = false;
    {
        QMutexLocker locker(&usersLock);
        // The holder's newest entry: of several null holders the older
        // stay, so a retired library waits longer rather than goes early.
        for (qsizetype i = users.size() - 1; i >= 0; --i) {
            if (users.at(i).stop == stop) {
                users.removeAt(i);
                break;
            }
        }
        releaseDue = !retired.isEmpty();
    }
    if (releaseDue)
        QMetaObject::invokeMethod(this, &KcPluginManager::releaseRetired, Qt::QueuedConnection);
}

void KcPluginManager::askUsersToStop()
{
    QMutexLocker locker(&usersLock);
    for (const User &user : std::as_const(users)) {
        if (user.stop)
            user.stop->ref();
    }
}

bool KcPluginManager::retire(KiPluginLoader *loader)
{
    const int type = loader->type();
    if (type != PluginTypeTrackProvider && type != PluginTypeEncodingDetector &&
        type != PluginTypeSoundEngine)
        return false;
    // Also while the manager goes: the jobs were stopped before the quit
    // came here, but a reader a job gave up inside a provider, stuck in a
    // file of a share that does not answer, may still hold it and come
    // back into its code whenever the share answers. Such a library stays
    // loaded until the process ends; nothing waits for the reader.
    QMutexLocker locker(&usersLock);
    if (users.isEmpty())
        return false;
    retired.append({loader, ++removals});
    return true;
}

KiPluginLoader *KcPluginManager::takeRetired(const QString &path)
{
    // The library still holds the plug-in object a new loader would get;
    // that loader's unloading would release the object under the new one.
    const QString library = QFileInfo(path).canonicalFilePath();
    if (library.isEmpty())
        return nullptr;
    QMutexLocker locker(&usersLock);
    for (auto it = retired.begin(); it != retired.end(); ++it) {
        if (QFileInfo(it->loader->fileName()).canonicalFilePath() == library) {
            KiPluginLoader *loader = it->loader;
            retired.erase(it);
            return loader;
        }
    }
    return nullptr;
}

void KcPluginManager::releaseRetired()
{
    QList<KiPluginLoader *> ready;
    {
        QMutexLocker locker(&usersLock);
        quint64 oldest = std::numeric_limits<quint64>::max();
        for (const User &user : std::as_const(users))
            oldest = std::min(oldest, user.since);
        // Ready once no job that began before its removal holds the plug-ins.
        for (auto it = retired.begin(); it != retired.end();) {
            if (oldest >= it->removal) {
                ready << it->loader;
                it = retired.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (KiPluginLoader *loader : std::as_const(ready)) {
        loader->unload();
        delete loader;
    }
}
