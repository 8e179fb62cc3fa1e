/*
 * Holds the rows in a vector that is searched from the front, so look-ups answer in load order.
 * add() and take() move a loader's ownership in and out, while the look-ups hand out plain
 * pointers or copies. The look-ups for other threads copy their result under the read lock and
 * then let go of it.
 */
#include "host/kcloadedplugins.h"

#include "host/kcpluginentry.h"
#include "sdk/encoding/kiencodingdetectorplugin.h"
#include "sdk/kiplugin.h"
#include "sdk/kipluginloader.h"

#include <QFileInfo>

#include <algorithm>

KcLoadedPlugins::KcLoadedPlugins() = default;

KcLoadedPlugins::~KcLoadedPlugins() = default;

// The plug-in and its kind are read before the lock is taken, because no loader may be called
// under it, and before the loader is moved into the row.
void KcLoadedPlugins::add(const QUuid &id, std::unique_ptr<KiPluginLoader> loader)
{
    KiPlugin *plugin = loader->instance();
    const int type = loader->type();
    QWriteLocker locker(&lock);
    table.push_back({id, std::move(loader), type, plugin});
}

// The row is moved out and then erased, which keeps the order of the others. The caller becomes
// the owner of the loader, so unloading it happens after the lock is released.
KcLoadedPlugins::Row KcLoadedPlugins::take(const QUuid &id)
{
    QWriteLocker locker(&lock);
    const auto found = std::find_if(table.begin(), table.end(), [&](const Row &row) { return row.id == id; });
    if (found == table.end())
        return {};
    Row row = std::move(*found);
    table.erase(found);
    return row;
}

KiPlugin *KcLoadedPlugins::plugin(const QUuid &id) const
{
    QReadLocker locker(&lock);
    for (const Row &row : table) {
        if (row.id == id)
            return row.plugin;
    }
    return nullptr;
}

QList<KiPlugin *> KcLoadedPlugins::plugins(int kind) const
{
    QReadLocker locker(&lock);
    QList<KiPlugin *> result;
    for (const Row &row : table) {
        if (row.type == kind)
            result << row.plugin;
    }
    return result;
}

QList<KiPlugin *> KcLoadedPlugins::all() const
{
    QReadLocker locker(&lock);
    QList<KiPlugin *> result;
    for (const Row &row : table)
        result << row.plugin;
    return result;
}

KiPluginLoader *KcLoadedPlugins::loader(const QUuid &id) const
{
    // Read without the lock, as the thread that changes the table is the one that calls this. The
    // table keeps the ownership.
    for (const Row &row : table) {
        if (row.id == id)
            return row.loader.get();
    }
    return nullptr;
}

QList<KcLoadedPlugins::Loaded> KcLoadedPlugins::rows() const
{
    QList<Loaded> result;
    for (const Row &row : table)
        result << Loaded{row.id, row.type, row.plugin};
    return result;
}

QList<QUuid> KcLoadedPlugins::ids(int kind) const
{
    QList<QUuid> result;
    for (const Row &row : table) {
        if (row.type == kind)
            result << row.id;
    }
    return result;
}

bool KcLoadedPlugins::holdsLibrary(const QString &canonicalPath) const
{
    // The empty path is ruled out first: QFileInfo gives one for a file that does not exist, and
    // it must not match a loader without a file name.
    return !canonicalPath.isEmpty() && std::any_of(table.cbegin(), table.cend(), [&](const Row &row) {
        return row.loader->fileName() == canonicalPath;
    });
}

QStringList KcLoadedPlugins::libraryNames() const
{
    QStringList names;
    // Bare names, because the manager strikes them from a folder listing that has no paths either.
    for (const Row &row : table)
        names << QFileInfo(row.loader->fileName()).fileName();
    return names;
}

QList<QPair<QUuid, QString>> KcLoadedPlugins::visualizations() const
{
    QList<QPair<QUuid, QString>> result;
    for (const Row &row : table) {
        if (row.type == PluginTypeVisualization)
            result << qMakePair(row.id, kcPluginText(kcPluginContext(row.plugin), row.plugin->name()));
    }
    return result;
}

QList<sdk::encoding::KiEncodingDetectorPlugin *> KcLoadedPlugins::encodingDetectors() const
{
    QList<sdk::encoding::KiEncodingDetectorPlugin *> result;
    for (const Row &row : table) {
        // Asks the object's class rather than the row's kind.
        if (auto *detector = dynamic_cast<sdk::encoding::KiEncodingDetectorPlugin *>(row.plugin))
            result << detector;
    }
    return result;
}
