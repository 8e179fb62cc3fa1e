// KcPluginManager: finding plug-in libraries, loading them through the loaders
// of their kind, and the records of what was loaded.
#include "host/kcpluginmanager.h"

#include "host/kaqtpluginloader.h"
#include "host/kchostlog.h"
#include "sdk/kasoundengineplugin.h"
#include "sdk/kicustomizableplugin.h"
#include "sdk/kiplugin.h"
#include "sdk/kipluginloader.h"
#include "sdk/kivisualizationengineplugin.h"

#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

#include <memory>
#include <vector>

// Collects the candidate file names once and lets each owner's loader take what it can from that
// shared list, so a file that loads is gone before the next owner's turn. Loading a visualization
// engine re-enters this method through loadVisualizations(), so the state and the change batch
// have to nest.
void KcPluginManager::loadPlugins(int kindMask)
{
    beginChange();
    // A nested pass puts back Loading rather than Idle, so the outer pass is still marked as
    // loading when it goes on.
    const int previousState = state;
    state = Loading;

    QStringList files = findPluginFiles(kindMask);
    // Each library stays open for the whole pass, so that trying it with the
    // loaders of several kinds opens it once. Files that are no Qt plug-in
    // are rejected here from their metadata, without being opened.
    std::vector<std::unique_ptr<QPluginLoader>> openLibraries;
    for (const QString &file : std::as_const(files)) {
        const QString path = QDir(folder).absoluteFilePath(file);
        if (!KaQtPluginLoader::isCompleteLibrary(path))
            continue;
        auto library = std::make_unique<QPluginLoader>(path);
        if (library->load())
            openLibraries.push_back(std::move(library));
    }

    const QList<QUuid> owners = loaderOwnerIds(kindMask);
    // A copy of the keys, because loadVisualizations() takes out and inserts prototypes while this
    // loop runs. An engine loaded during the pass is not in owners either; its visualizations come
    // in through the nested pass.
    const QList<QUuid> ownerOrder = prototypes.keys();
    for (const QUuid &ownerId : ownerOrder) {
        if (!owners.contains(ownerId))
            continue;
        if (files.isEmpty())
            break;
        loadPluginFiles(ownerId, files);
    }

    // Qt unloads a library only when every QPluginLoader using it has let go, so this drops the
    // libraries no loader took and leaves the others in memory.
    for (const auto &library : openLibraries)
        library->unload();
    state = previousState;
    endChange();
}

QStringList KcPluginManager::findPluginFiles(int kindMask) const
{
    const QDir dir(folder);
    if (!dir.exists()) {
        qCDebug(lcHost) << "KcPluginManager::findPluginFiles: Directory" << folder << "not exists!";
        return {};
    }
    QStringList filters;
    for (const KiPluginLoader *prototype : prototypes) {
        if (prototype->type() & kindMask) {
            for (const QString &filter : prototype->nameFilters()) {
                if (!filters.contains(filter))
                    filters << filter;
            }
        }
    }
    // An empty filter list would not restrict entryList() by name, and unrelated files would be
    // offered as plug-ins.
    if (filters.isEmpty())
        return {};
    QStringList files = dir.entryList(filters, QDir::Files | QDir::Readable | QDir::NoDotAndDotDot,
                                      QDir::Name | QDir::IgnoreCase);
    // entryList() returns bare names, so the loader's full path is cut down to its file name
    // before the comparison.
    for (const LoadedPlugin &loaded : loadedPlugins)
        files.removeOne(QFileInfo(loaded.loader->fileName()).fileName());
    return files;
}

// A file that fails stays in the list for the next owner. The iterator moves on by itself only on
// failure, since erase() already returns the following element.
void KcPluginManager::loadPluginFiles(const QUuid &ownerId, QStringList &files)
{
    for (auto file = files.begin(); file != files.end();) {
        if (loadPlugin(ownerId, folder + "/" + *file))
            file = files.erase(file);
        else
            ++file;
    }
}

// Owners come from three places: the kinds registered in kindOwners, the active sound engine for
// its extensions, and each loaded visualization engine for its visualizations. Without an active
// engine, extensions get no owner from it.
QList<QUuid> KcPluginManager::loaderOwnerIds(int kindMask) const
{
    QList<QUuid> owners;
    for (auto owner = kindOwners.cbegin(); owner != kindOwners.cend(); ++owner) {
        if (owner.key() & kindMask)
            owners << owner.value();
    }
    if ((kindMask & PluginTypeSoundEngineExtension) && activeEngine)
        owners << activeEngine->uuid();
    if (kindMask & PluginTypeVisualization) {
        for (const QUuid &engineId : pluginIds(PluginTypeVisualizationEngine, true))
            owners << engineId;
    }
    return owners;
}

KiPluginLoader *KcPluginManager::createLoader(const QUuid &ownerId)
{
    KiPluginLoader *prototype = prototypes.value(ownerId);
    if (!prototype) {
        qCWarning(lcHost).noquote() << "KcPluginManager::createLoader: Failed to create a loader for this "
                                       "type of plugin. Loader owner = " +
                                           ownerId.toString();
        return nullptr;
    }
    return prototype->create();
}

// Until addLoaded() the loader belongs to this method, so each early return after it is obtained
// has to delete it.
KiPlugin *KcPluginManager::loadPlugin(const QUuid &ownerId, const QString &path)
{
    // Another name (a link) of a library that is loaded already would hand
    // back the same plug-in object, and the loader would give an add-on or a
    // visualization engine init() and release() a second time.
    const QString library = QFileInfo(path).canonicalFilePath();
    for (const LoadedPlugin &loaded : std::as_const(loadedPlugins)) {
        if (!library.isEmpty() && loaded.loader->fileName() == library)
            return nullptr;
    }
    KiPluginLoader *loader = takeRetired(path);
    if (!loader) {
        loader = createLoader(ownerId);
        if (!loader)
            return nullptr;
        loader->loadFile(path);
    }
    KiPlugin *plugin = loader->instance();
    if (!plugin) {
        delete loader;
        return nullptr;
    }
    const QUuid id = plugin->uuid();
    // Checked before any record is touched, so a second library with the same id cannot overwrite
    // the record of the one that stays loaded.
    if (const KiPluginLoader *first = loaderOf(id)) {
        qCWarning(lcHost).noquote()
            << QStringLiteral("Duplicate plugin id! %1 of %2 is the id of %3, which stays loaded")
                   .arg(id.toString(), loader->fileName(), first->fileName());
        loader->unload();
        delete loader;
        return nullptr;
    }

    KcPluginEntry *entry = record(id);
    if (!entry) {
        entry = new KcPluginEntry;
        records << entry;
    }
    // Filled in before the enabled check, so a disabled plug-in is still recorded with its path
    // and owner, which loadPlugin(KcPluginEntry *) needs to load it later.
    refreshRecord(entry, loader, plugin);
    entry->ownerId = ownerId;

    const KcPluginSettings *saved = settingsEntry(id);
    if (!saved) {
        storeSettings(currentSettings(plugin, true));
    } else if (!saved->enabled) {
        // Rejected right after loading: the stored entry, blob included, is
        // what the user keeps; the fresh instance's settings must not
        // replace it. An add-on has had init() already and may have placed
        // actions in the menus.
        if (loader->type() == PluginTypeAddon)
            removeAddonActions(id);
        loader->unload();
        delete loader;
        return nullptr;
    } else if (auto *customizable = dynamic_cast<KiCustomizablePlugin *>(plugin)) {
        customizable->restoreSettings(saved->settings);
    }

    // The plug-in enters the table before the signal, so receivers can look it up, and before
    // loadVisualizations(), whose pass finds owners among the loaded engines.
    addLoaded(id, loader);
    Q_EMIT loaded(id);
    loadVisualizations(plugin);
    return plugin;
}

// Loads from a record, or returns the running instance if its id is already loaded. Unlike the
// overload for files, it restores the saved blob without looking at the enabled flag and stores no
// settings entry, so whether the plug-in may run is up to the caller.
KiPlugin *KcPluginManager::loadPlugin(KcPluginEntry *entry)
{
    if (KiPluginLoader *loader = loaderOf(entry->id))
        return loader->instance();
    KiPluginLoader *loader = takeRetired(entry->filePath);
    if (!loader) {
        loader = createLoader(entry->ownerId);
        if (!loader)
            return nullptr;
        loader->loadFile(entry->filePath);
    }
    KiPlugin *plugin = loader->instance();
    // The library may now report another id than the record holds, so the id it really has is
    // checked against the table too.
    if (!plugin || loaderOf(plugin->uuid())) {
        qCWarning(lcHost).noquote() << "KcPluginManager::loadPlugin: Plugin loading failed!"
                                    << loader->fileName();
        loader->unload();
        delete loader;
        return nullptr;
    }
    const QUuid id = plugin->uuid();
    const KcPluginSettings *saved = settingsEntry(id);
    auto *customizable = dynamic_cast<KiCustomizablePlugin *>(plugin);
    if (saved && customizable)
        customizable->restoreSettings(saved->settings);

    addLoaded(id, loader);
    KcPluginEntry *current = record(id);
    // Reached when the reported id has no record yet. The new one inherits the owner, because
    // refreshRecord() does not set it.
    if (!current) {
        current = new KcPluginEntry;
        current->ownerId = entry->ownerId;
        records << current;
    }
    refreshRecord(current, loader, plugin);
    Q_EMIT loaded(id);
    loadVisualizations(plugin);
    return plugin;
}

void KcPluginManager::loadVisualizations(KiPlugin *plugin)
{
    if (plugin->type() != PluginTypeVisualizationEngine)
        return;
    auto *engine = dynamic_cast<KiVisualizationEnginePlugin *>(plugin);
    if (!engine)
        return;
    if (KiPluginLoader *visualizationLoader = engine->createVisualizationLoader()) {
        // The engine's own id is the key, matching what loaderOwnerIds() returns for it. An
        // earlier prototype under that id is deleted first, and the new one must be in place
        // before loadPlugins(), which takes its name filters from the prototypes.
        delete prototypes.take(plugin->uuid());
        prototypes.insert(plugin->uuid(), visualizationLoader);
        loadPlugins(PluginTypeVisualization);
    }
}

// Copies what the plug-in reports about itself, so the record can be shown without the plug-in
// being loaded. ownerId is left alone; callers set it for new records.
void KcPluginManager::refreshRecord(KcPluginEntry *entry, KiPluginLoader *loader, KiPlugin *plugin)
{
    entry->id = plugin->uuid();
    entry->name = plugin->name();
    entry->description = plugin->description();
    entry->version = plugin->version();
    entry->vendor = plugin->vendor();
    entry->filePath = loader->fileName();
    entry->customizable = dynamic_cast<KiCustomizablePlugin *>(plugin) != nullptr;
    entry->type = plugin->type();
    entry->icon = plugin->icon();
    entry->image = plugin->image();
    entry->context = kcPluginContext(plugin);
}
