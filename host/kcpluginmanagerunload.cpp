// KcPluginManager: enabling a plug-in again, unloading and removing plug-ins,
// and unloading everything at the end.
#include "host/kcpluginmanager.h"

#include "sdk/kasoundengineplugin.h"
#include "sdk/kiplugin.h"
#include "sdk/kipluginloader.h"
#include "sdk/kivisualizationengineplugin.h"

// Works only for an id that still has a record. The enabled mark is set before loading and stays
// set if loading fails.
bool KcPluginManager::enablePlugin(const QUuid &id)
{
    KcPluginEntry *entry = record(id);
    if (!entry)
        return false;
    if (KcPluginSettings *saved = settingsEntry(id))
        saved->enabled = true;
    return loadPlugin(entry) != nullptr;
}

// Takes the plug-in out of the loaded table but keeps its record, so enablePlugin can load it
// again.
bool KcPluginManager::unloadPlugin(const QUuid &id)
{
    if (!loaderOf(id))
        return false;
    // Sent before anything is torn down, while the instance still exists.
    Q_EMIT unloading(id);
    beginChange();

    // The engine must not be left pointing into a library about to go.
    if (activeEngine && activeEngine->uuid() == id)
        setSoundEngine(nullptr);

    const KcPluginEntry *entry = record(id);
    if (entry && entry->type == PluginTypeVisualizationEngine &&
        dynamic_cast<KiVisualizationEnginePlugin *>(plugin(id))) {
        // Visualizations made through this engine's prototype go before the prototype and the
        // engine.
        unloadVisualizations(id);
        delete prototypes.take(id);
    }

    KiPluginLoader *loader = takeLoaded(id);
    const bool result = loader ? releaseLoader(loader) : false;
    endChange();
    return result;
}

bool KcPluginManager::removePlugin(const QUuid &id)
{
    beginChange();
    const bool result = unloadPlugin(id);
    // Has to follow unloadPlugin, whose releaseLoader stores an entry for the id again.
    pluginSettings.removeIf([&](const KcPluginSettings &entry) { return entry.id == id; });
    KcPluginEntry *entry = record(id);
    if (entry) {
        records.removeOne(entry);
        delete entry;
    }
    endChange();
    // Here entry only tells whether there was a record; the object is already deleted. Record and
    // settings go even when unloading failed.
    return entry && result;
}

bool KcPluginManager::releaseLoader(KiPluginLoader *loader)
{
    // Unloading stores the plug-in as disabled. That is skipped while the manager is being
    // destroyed, or every plug-in still loaded at the end would be marked disabled.
    if (state != Destroying) {
        KiPlugin *plugin = loader->instance();
        const QUuid id = plugin ? plugin->uuid() : QUuid();
        if (loader->type() == PluginTypeAddon && !id.isNull())
            removeAddonActions(id);
        if (plugin)
            storeSettings(currentSettings(plugin, false));
    }
    // A retired loader now belongs to the retired list and must not be touched here again.
    if (retire(loader))
        return true;
    const bool result = loader->unload();
    delete loader;
    return result;
}

bool KcPluginManager::unloadVisualizations(const QUuid &engineId)
{
    // Ids are gathered first because removePlugin deletes the records being looped over.
    QList<QUuid> visualizationIds;
    for (const KcPluginEntry *entry : std::as_const(records)) {
        if (entry->type == PluginTypeVisualization && entry->ownerId == engineId)
            visualizationIds << entry->id;
    }
    bool result = true;
    for (const QUuid &id : visualizationIds)
        result = removePlugin(id) && result;
    return result;
}

// Visualizations are put in front so they go before their engines: loading A, V1, B, V2, with V1
// and V2 visualizations, gives the order V2, V1, A, B.
void KcPluginManager::unloadAll()
{
    QList<QUuid> order;
    for (const LoadedPlugin &loaded : std::as_const(loadedPlugins)) {
        if (loaded.type == PluginTypeVisualization)
            order.prepend(loaded.id);
        else
            order.append(loaded.id);
    }
    for (const QUuid &id : order) {
        if (KiPluginLoader *loader = takeLoaded(id))
            releaseLoader(loader);
    }
}
