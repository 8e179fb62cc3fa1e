#include "host/kcpluginholds.h"

#include "sdk/kiplugin.h"
#include "sdk/kipluginloader.h"

#include <QFileInfo>
#include <QMutexLocker>

#include <algorithm>
#include <limits>

KcPluginHolds::KcPluginHolds() = default;

KcPluginHolds::~KcPluginHolds()
{
    for (Retired &held : retired)
        static_cast<void>(held.loader.release());
}

void KcPluginHolds::begin(QAtomicInt *stop)
{
    QMutexLocker locker(&lock);
    users.append({stop, removals});
}

bool KcPluginHolds::end(QAtomicInt *stop)
{
    QMutexLocker locker(&lock);
    // The holder's newest entry: of several null holders the older stay,
    // so a retired library waits longer rather than goes early.
    for (qsizetype i = users.size() - 1; i >= 0; --i) {
        if (users.at(i).stop == stop) {
            users.removeAt(i);
            break;
        }
    }
    return !retired.empty();
}

void KcPluginHolds::askToStop()
{
    QMutexLocker locker(&lock);
    for (const User &user : std::as_const(users)) {
        if (user.stop)
            user.stop->ref();
    }
}

std::unique_ptr<KiPluginLoader> KcPluginHolds::retire(std::unique_ptr<KiPluginLoader> loader)
{
    const int type = loader->type();
    if (type != PluginTypeTrackProvider && type != PluginTypeEncodingDetector &&
        type != PluginTypeSoundEngine)
        return loader;
    // Also while the manager goes: the jobs were stopped before the quit
    // came here, but a reader a job gave up inside a provider, stuck in a
    // file of a share that does not answer, may still hold it and come
    // back into its code whenever the share answers. Such a library stays
    // loaded until the process ends; nothing waits for the reader.
    QMutexLocker locker(&lock);
    if (users.isEmpty())
        return loader;
    retired.push_back({std::move(loader), type, ++removals});
    return nullptr;
}

int KcPluginHolds::retiredType(const QString &path)
{
    const QString library = QFileInfo(path).canonicalFilePath();
    QMutexLocker locker(&lock);
    const auto found = findRetired(library);
    return found == retired.end() ? 0 : found->type;
}

std::unique_ptr<KiPluginLoader> KcPluginHolds::takeRetired(const QString &path, int type)
{
    // The library still holds the plug-in object a new loader would get;
    // that loader's unloading would release the object under the new one.
    // Taken back as another kind, the loader would serve an owner that
    // asked for another interface.
    const QString library = QFileInfo(path).canonicalFilePath();
    QMutexLocker locker(&lock);
    const auto found = findRetired(library);
    if (found == retired.end() || found->type != type)
        return nullptr;
    std::unique_ptr<KiPluginLoader> loader = std::move(found->loader);
    retired.erase(found);
    return loader;
}

std::vector<KcPluginHolds::Retired>::iterator KcPluginHolds::findRetired(const QString &library)
{
    if (library.isEmpty())
        return retired.end();
    return std::find_if(retired.begin(), retired.end(), [&](const Retired &held) {
        return QFileInfo(held.loader->fileName()).canonicalFilePath() == library;
    });
}

std::vector<std::unique_ptr<KiPluginLoader>> KcPluginHolds::takeReleasable()
{
    std::vector<std::unique_ptr<KiPluginLoader>> ready;
    QMutexLocker locker(&lock);
    quint64 oldest = std::numeric_limits<quint64>::max();
    for (const User &user : std::as_const(users))
        oldest = std::min(oldest, user.since);
    // Ready once no job that began before its removal holds the plug-ins.
    for (auto it = retired.begin(); it != retired.end();) {
        if (oldest >= it->removal) {
            ready.push_back(std::move(it->loader));
            it = retired.erase(it);
        } else {
            ++it;
        }
    }
    return ready;
}
