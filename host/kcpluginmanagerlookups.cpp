// KcPluginManager: look-ups of loaded plug-ins (some from any thread) and of
// the records.
#include "host/kcpluginmanager.h"

#include "sdk/encoding/kiencodingdetectorplugin.h"
#include "sdk/kiplugin.h"
#include "sdk/kipluginloader.h"

// A record alone is not enough: the id must be in the table of loaded plug-ins. The lock is taken
// inside plugin().
bool KcPluginManager::isLoaded(const QUuid &id) const
{
    return plugin(id) != nullptr;
}

// Scans the loaded table under the read lock and gives null for an id not loaded. The lock covers
// only the search, not what the caller does with the pointer afterwards.
KiPlugin *KcPluginManager::plugin(const QUuid &id) const
{
    QReadLocker locker(&tableLock);
    for (const LoadedPlugin &loaded : loadedPlugins) {
        if (loaded.id == id)
            return loaded.plugin;
    }
    return nullptr;
}

// Matches the kind by equality, not as a bit mask, so a value combining two kinds finds neither of
// them.
QList<KiPlugin *> KcPluginManager::plugins(int kind) const
{
    QReadLocker locker(&tableLock);
    QList<KiPlugin *> result;
    for (const LoadedPlugin &loaded : loadedPlugins) {
        if (loaded.type == kind)
            result << loaded.plugin;
    }
    return result;
}

QList<KiPlugin *> KcPluginManager::allPlugins() const
{
    QReadLocker locker(&tableLock);
    QList<KiPlugin *> result;
    for (const LoadedPlugin &loaded : loadedPlugins)
        result << loaded.plugin;
    return result;
}

// With loadedOnly the ids come from the loaded table, otherwise from the records, which also hold
// plug-ins since unloaded. Takes no lock, unlike plugins(). The result is a separate list, so a
// caller may remove plug-ins while looping over it.
QList<QUuid> KcPluginManager::pluginIds(int kind, bool loadedOnly) const
{
    QList<QUuid> ids;
    if (loadedOnly) {
        for (const LoadedPlugin &loaded : loadedPlugins) {
            if (loaded.type == kind)
                ids << loaded.id;
        }
    } else {
        for (const KcPluginEntry *entry : records) {
            if (entry->type == kind)
                ids << entry->id;
        }
    }
    return ids;
}

// Lists loaded visualizations only, since the name is asked of the live instance.
QList<QPair<QUuid, QString>> KcPluginManager::visualizations() const
{
    QList<QPair<QUuid, QString>> result;
    for (const LoadedPlugin &loaded : loadedPlugins) {
        if (loaded.type == PluginTypeVisualization)
            result << qMakePair(loaded.id,
                                kcPluginText(kcPluginContext(loaded.plugin), loaded.plugin->name()));
    }
    return result;
}

// Goes by the implemented interface, not the type field, so the cast decides even where a plug-in
// reports another kind.
QList<sdk::encoding::KiEncodingDetectorPlugin *> KcPluginManager::encodingDetectors() const
{
    QList<sdk::encoding::KiEncodingDetectorPlugin *> result;
    for (const LoadedPlugin &loaded : loadedPlugins) {
        if (auto *detector = dynamic_cast<sdk::encoding::KiEncodingDetectorPlugin *>(loaded.plugin))
            result << detector;
    }
    return result;
}

// The list is a copy, but the entries are the manager's own: removePlugin deletes them.
QList<KcPluginEntry *> KcPluginManager::entries() const
{
    return records;
}

// With three records, rows 0 to 2 give an entry, while -1 and 3 give null.
KcPluginEntry *KcPluginManager::entryAt(int row) const
{
    return row >= 0 && row < records.size() ? records.at(row) : nullptr;
}

KiPluginLoader *KcPluginManager::loaderOf(const QUuid &id) const
{
    for (const LoadedPlugin &loaded : loadedPlugins) {
        if (loaded.id == id)
            return loaded.loader;
    }
    return nullptr;
}

// Also finds a plug-in that is unloaded, which is how enablePlugin gets at it; null once
// removePlugin has run.
KcPluginEntry *KcPluginManager::record(const QUuid &id) const
{
    for (KcPluginEntry *entry : records) {
        if (entry->id == id)
            return entry;
    }
    return nullptr;
}
