// KcPluginManager: the order in which plug-ins load and unload, the active
// sound engine and the settings applied to the loaded plug-ins; what it keeps
// lives in the parts named in kcpluginmanager.h, each with its own contract
// and the locking protocol of its lock.
#include "host/kcpluginmanager.h"

#include "host/kaqtpluginloader.h"
#include "host/kchostlog.h"
#include "host/kctextdecoder.h"
#include "sdk/encoding/kiencodingdetectorplugin.h"
#include "sdk/kasoundengineplugin.h"
#include "sdk/keplugintype.h"
#include "sdk/kicustomizableplugin.h"
#include "sdk/kiplugin.h"
#include "sdk/kipluginloader.h"
#include "sdk/kivisualizationengineplugin.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPluginLoader>

#include <mutex>
#include <vector>

namespace
{

// Guards the one manager's life for endPluginUseWhileAlive: the manager
// lives while `alive` points to it.
std::mutex lifeLock;
// Kept apart from `self`, which is read without a lock: `alive` is cleared when destruction
// starts, `self` when it ends.
KcPluginManager *alive = nullptr;

// Waits for a call of endPluginUseWhileAlive() that is under way, so the destructor does not go on
// beneath it.
void markAlive(KcPluginManager *manager)
{
    const std::lock_guard locker(lifeLock);
    alive = manager;
}

// Gives up the loader's plug-in; the loader goes with the call.
bool unloadLoader(std::unique_ptr<KiPluginLoader> loader)
{
    return loader->unload();
}

} // namespace

// Cleared last in the destructor, so that code which runs during the unloading and asks for
// instance() gets this manager and does not create a second.
KcPluginManager *KcPluginManager::self = nullptr;

KcPluginManager *KcPluginManager::instance()
{
    if (!self)
        self = new KcPluginManager;
    return self;
}

KcPluginManager::KcPluginManager()
{
    markAlive(this);
}

// The order matters: job threads are cut off first, then the state tells release() to leave
// settings and menus alone. The engine goes while its extensions are still in the table, the
// prototypes go before the libraries they come from, and the retired loaders come last.
KcPluginManager::~KcPluginManager()
{
    markAlive(nullptr);
    state = Destroying;
    setSoundEngine(nullptr);
    // The prototypes that plug-ins supplied live in their libraries.
    prototypes.clear();
    unloadAll();
    // Loaders that jobs still hold are not handed out here; the destructor of `holds` leaves their
    // libraries loaded.
    releaseRetired();
    self = nullptr;
}

void KcPluginManager::registerLoader(int kind, KiPluginLoader *prototype)
{
    // The manager takes ownership of the raw pointer.
    prototypes.registerKind(kind, std::unique_ptr<KiPluginLoader>(prototype));
}

// Loading.

void KcPluginManager::loadPlugins(int kindMask)
{
    // Passes can nest, since a visualization engine loaded here starts a pass of its own; the
    // change signals are still sent once, around the outermost.
    beginChange();
    // Saved rather than reset to a fixed value, so that a nested pass ends with the outer one
    // still marked as loading.
    const int previousState = state;
    state = Loading;

    // The list shrinks as files are accepted, so a library that one loader took is not offered to
    // the next.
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

    // Worked out once, before the loop: a visualization engine that loads during the pass fetches
    // its visualizations itself in loadVisualizations() and need not join this list.
    const QList<QUuid> owners = loaderOwnerIds(kindMask);
    // ownerIds() returns a copy, so prototypes that plug-ins add while they load do not disturb
    // the loop.
    for (const QUuid &ownerId : prototypes.ownerIds()) {
        if (!owners.contains(ownerId))
            continue;
        if (files.isEmpty())
            break;
        loadPluginFiles(ownerId, files);
    }

    // Drops the hold of this pass alone. Qt keeps a library loaded until each QPluginLoader that
    // loaded it has let go.
    for (const auto &library : openLibraries)
        library->unload();
    state = previousState;
    endChange();
}

// Gives bare file names, sorted without regard to case. The order decides which of two plug-ins
// with the same id stays, as the first one loaded keeps it.
QStringList KcPluginManager::findPluginFiles(int kindMask) const
{
    const QDir dir(folder);
    if (!dir.exists()) {
        qCDebug(lcHost) << "KcPluginManager::findPluginFiles: Directory" << folder << "not exists!";
        return {};
    }
    // Without filters entryList() would return all the files of the folder, so no filter has to
    // mean no file.
    const QStringList filters = prototypes.nameFilters(kindMask);
    if (filters.isEmpty())
        return {};
    QStringList files = dir.entryList(filters, QDir::Files | QDir::Readable | QDir::NoDotAndDotDot,
                                      QDir::Name | QDir::IgnoreCase);
    // Lets a pass be repeated: what is loaded already is not tried again.
    for (const QString &loaded : loadedPlugins.libraryNames())
        files.removeOne(loaded);
    return files;
}

// Erases the accepted files from the caller's list and leaves the rest for loaders of other kinds.
// The iterator has to come from erase(), since the old one is no longer valid after it.
void KcPluginManager::loadPluginFiles(const QUuid &ownerId, QStringList &files)
{
    for (auto file = files.begin(); file != files.end();) {
        if (loadPlugin(ownerId, folder + "/" + *file))
            file = files.erase(file);
        else
            ++file;
    }
}

// Joins the owners registered by kind with those that are plug-ins: the active engine for its
// extensions, and the loaded visualization engines for their visualizations. An owner without a
// prototype does no harm, as loadPlugins() walks the prototypes and uses this list to choose among
// them.
QList<QUuid> KcPluginManager::loaderOwnerIds(int kindMask) const
{
    QList<QUuid> owners = prototypes.kindOwners(kindMask);
    if ((kindMask & PluginTypeSoundEngineExtension) && activeEngine)
        owners << activeEngine->uuid();
    if (kindMask & PluginTypeVisualization)
        owners << pluginIds(PluginTypeVisualizationEngine, true);
    return owners;
}

// The prototype stays registered; the caller owns the new loader.
KiPluginLoader *KcPluginManager::createLoader(const QUuid &ownerId)
{
    KiPluginLoader *prototype = prototypes.find(ownerId);
    if (!prototype) {
        qCWarning(lcHost).noquote() << "KcPluginManager::createLoader: Failed to create a loader for this "
                                       "type of plugin. Loader owner = " +
                                           ownerId.toString();
        return nullptr;
    }
    return prototype->create();
}

KiPlugin *KcPluginManager::loadPlugin(const QUuid &ownerId, const QString &path)
{
    // Another name (a link) of a library that is loaded already would hand
    // back the same plug-in object, and the loader would give an add-on or a
    // visualization engine init() and release() a second time.
    if (loadedPlugins.holdsLibrary(QFileInfo(path).canonicalFilePath()))
        return nullptr;
    return load(ownerId, path, Source::File);
}

KiPlugin *KcPluginManager::loadPlugin(KcPluginEntry *entry)
{
    // A plug-in that is loaded already is simply returned, so enabling it twice does not load it
    // twice.
    if (KiPluginLoader *loader = loadedPlugins.loader(entry->id))
        return loader->instance();
    return load(entry->ownerId, entry->filePath, Source::Record);
}

// Both ways of loading meet here. A loader is found or made, its plug-in checked for a duplicate
// id, recorded, compared with the stored settings and then entered in the table. Source decides
// whether a stored "disabled" counts and what is logged. On null, the loader has been given up or
// put back among the retired ones.
KiPlugin *KcPluginManager::load(const QUuid &ownerId, const QString &path, Source source)
{
    // Made even if a retired loader ends up being used, because its kind is needed to look for
    // one.
    std::unique_ptr<KiPluginLoader> fresh(createLoader(ownerId));
    if (!fresh)
        return nullptr;
    const int type = fresh->type();
    std::unique_ptr<KiPluginLoader> loader = holds.takeRetired(path, type);
    const bool retired = loader != nullptr;
    if (!retired) {
        // A library that jobs still hold comes back only to a loader of the
        // kind it left as: any other would get the same plug-in object.
        if (const int heldAs = holds.retiredType(path)) {
            qCWarning(lcHost).noquote()
                << QStringLiteral("KcPluginManager::loadPlugin: %1 is not loaded as a plugin of kind \"%2\": "
                                  "library jobs still hold it as a plugin of kind \"%3\"")
                       .arg(QFileInfo(path).canonicalFilePath(), pluginTypeName(type),
                            pluginTypeName(heldAs));
            return nullptr;
        }
        loader = std::move(fresh);
        // A retired loader skips this, as it has its library loaded. Whether the file was usable
        // is judged by instance() below.
        loader->loadFile(path);
    }
    // What this load refuses goes; a loader taken back waits for its jobs
    // again rather than being unloaded under them.
    const auto refuse = [&](std::unique_ptr<KiPluginLoader> refused) {
        if (retired)
            refused = holds.retire(std::move(refused));
        if (refused)
            unloadLoader(std::move(refused));
    };
    KiPlugin *plugin = loader->instance();
    const KiPluginLoader *first = plugin ? loadedPlugins.loader(plugin->uuid()) : nullptr;
    // A file that yields no plug-in is passed over without a message: a pass offers the same file
    // to loaders of several kinds. A failure to load from a record is logged, since that library
    // did load before.
    if (!plugin || first) {
        if (source == Source::Record)
            qCWarning(lcHost).noquote()
                << "KcPluginManager::loadPlugin: Plugin loading failed!" << loader->fileName();
        else if (first)
            qCWarning(lcHost).noquote()
                << QStringLiteral("Duplicate plugin id! %1 of %2 is the id of %3, which stays loaded")
                       .arg(plugin->uuid().toString(), loader->fileName(), first->fileName());
        refuse(std::move(loader));
        return nullptr;
    }

    const QUuid id = plugin->uuid();
    // Done before the check for a disabled plug-in, so that a refused one is still listed and can
    // be enabled later.
    records.update(ownerId, *loader, *plugin);
    // A file load makes the entry of a plug-in new to the settings and
    // refuses one stored as disabled; a load from the record follows the
    // enabling, which marked the entry enabled.
    const KcPluginSettings *saved = pluginSettings.find(id);
    if (source == Source::File && saved && !saved->enabled) {
        // Rejected right after loading: the stored entry, blob included, is
        // what the user keeps; the fresh instance's settings must not
        // replace it. An add-on has had init() already and may have placed
        // actions in the menus.
        if (loader->type() == PluginTypeAddon)
            menus.removeAddonActions(id);
        refuse(std::move(loader));
        return nullptr;
    }
    // A plug-in without a stored entry keeps its own defaults, and a file load stores them as
    // enabled. With an entry, the stored settings go into the plug-in before it enters the table,
    // where other threads can find it.
    if (!saved) {
        if (source == Source::File)
            pluginSettings.store(KcPluginSettingsTable::current(plugin, true));
    } else if (auto *customizable = dynamic_cast<KiCustomizablePlugin *>(plugin)) {
        customizable->restoreSettings(saved->settings);
    }

    // The table comes first, so that slots of loaded() find the plug-in by its id, and so that
    // loaderOwnerIds() counts an engine among the loaded ones when its visualizations are looked
    // for.
    addLoaded(id, std::move(loader));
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
    if (std::unique_ptr<KiPluginLoader> visualizationLoader{engine->createVisualizationLoader()}) {
        // Registered under the engine's id before the pass starts, because the pass chooses its
        // loaders from the registered prototypes.
        prototypes.replace(plugin->uuid(), std::move(visualizationLoader));
        loadPlugins(PluginTypeVisualization);
    }
}

void KcPluginManager::addLoaded(const QUuid &id, std::unique_ptr<KiPluginLoader> loader)
{
    // Read before the loader is moved away; the pointer stays good, as the table now owns that
    // same loader.
    KiPlugin *plugin = loader->instance();
    loadedPlugins.add(id, std::move(loader));
    // With no decoder set nothing is lost: setTextDecoder() hands over the detectors loaded by
    // then.
    auto *detector = dynamic_cast<sdk::encoding::KiEncodingDetectorPlugin *>(plugin);
    if (detector && textDecoder)
        textDecoder->addDetector(detector);
}

// Enabling and unloading.

bool KcPluginManager::enablePlugin(const QUuid &id)
{
    KcPluginEntry *entry = records.find(id);
    if (!entry)
        return false;
    // Set before the load and kept if the load fails, so the plug-in counts as enabled in the
    // saved settings either way.
    if (KcPluginSettings *saved = pluginSettings.find(id))
        saved->enabled = true;
    return loadPlugin(entry) != nullptr;
}

bool KcPluginManager::unloadPlugin(const QUuid &id)
{
    if (!loadedPlugins.loader(id))
        return false;
    // Sent while the plug-in is still in the table, so that slots can look it up and let go of it.
    Q_EMIT unloading(id);
    beginChange();

    // The engine must not be left pointing into a library about to go.
    if (activeEngine && activeEngine->uuid() == id)
        setSoundEngine(nullptr);

    const KcPluginEntry *entry = records.find(id);
    // The visualizations and the prototype come from the engine's library and have to be gone
    // before its loader is released.
    if (entry && entry->type == PluginTypeVisualizationEngine &&
        dynamic_cast<KiVisualizationEnginePlugin *>(plugin(id))) {
        unloadVisualizations(id);
        prototypes.remove(id);
    }

    std::unique_ptr<KiPluginLoader> loader = takeLoaded(id);
    const bool result = loader ? release(std::move(loader)) : false;
    endChange();
    return result;
}

bool KcPluginManager::removePlugin(const QUuid &id)
{
    beginChange();
    const bool result = unloadPlugin(id);
    // Only after the unloading, which stores an entry of its own; removed earlier, the settings
    // would come back.
    pluginSettings.remove(id);
    const bool recorded = records.remove(id);
    endChange();
    // False as well for a plug-in that was recorded but not loaded, though its record and settings
    // are gone.
    return recorded && result;
}

bool KcPluginManager::releaseLoader(KiPluginLoader *loader)
{
    return release(std::unique_ptr<KiPluginLoader>(loader));
}

// The common end of a loader that has left the table. Outside destruction, the current settings
// are stored with the plug-in marked disabled; when the manager goes this is skipped, or each
// plug-in would be disabled at the next start.
bool KcPluginManager::release(std::unique_ptr<KiPluginLoader> loader)
{
    if (state != Destroying) {
        KiPlugin *plugin = loader->instance();
        const QUuid id = plugin ? plugin->uuid() : QUuid();
        if (loader->type() == PluginTypeAddon && !id.isNull())
            menus.removeAddonActions(id);
        if (plugin)
            pluginSettings.store(KcPluginSettingsTable::current(plugin, false));
    }
    // Null means that jobs hold the plug-in and the loader was kept for later, which counts as
    // success.
    loader = holds.retire(std::move(loader));
    return loader ? unloadLoader(std::move(loader)) : true;
}

bool KcPluginManager::unloadVisualizations(const QUuid &engineId)
{
    bool result = true;
    // removePlugin() stands before the && so that it runs for the remaining ids even after one has
    // failed.
    for (const QUuid &id : records.ids(PluginTypeVisualization, engineId))
        result = removePlugin(id) && result;
    return result;
}

void KcPluginManager::unloadAll()
{
    // Visualizations go first; their loaders come from their engines'
    // libraries.
    QList<QUuid> order;
    // For rows E, V1, V2, D, with V1 and V2 visualizations, the order becomes V2, V1, E, D.
    for (const KcLoadedPlugins::Loaded &loaded : loadedPlugins.rows()) {
        if (loaded.type == PluginTypeVisualization)
            order.prepend(loaded.id);
        else
            order.append(loaded.id);
    }
    for (const QUuid &id : std::as_const(order)) {
        if (std::unique_ptr<KiPluginLoader> loader = takeLoaded(id))
            release(std::move(loader));
    }
}

// Takes the plug-in away from those who use it before its loader is handed on: the table first,
// then the text decoder, then the jobs. The jobs are asked to stop, not waited for; release()
// deals with those that still hold the plug-in.
std::unique_ptr<KiPluginLoader> KcPluginManager::takeLoaded(const QUuid &id)
{
    KcLoadedPlugins::Row row = loadedPlugins.take(id);
    if (!row.loader)
        return nullptr;
    auto *detector = dynamic_cast<sdk::encoding::KiEncodingDetectorPlugin *>(row.plugin);
    if (detector && textDecoder)
        textDecoder->removeDetector(detector);
    if (row.type == PluginTypeTrackProvider || row.type == PluginTypeEncodingDetector)
        holds.askToStop();
    // The move has to be written out, because a member of a local object is not moved by a plain
    // return.
    return std::move(row.loader);
}

// Look-ups.

bool KcPluginManager::isLoaded(const QUuid &id) const
{
    return plugin(id) != nullptr;
}

KiPlugin *KcPluginManager::plugin(const QUuid &id) const
{
    return loadedPlugins.plugin(id);
}

QList<KiPlugin *> KcPluginManager::plugins(int kind) const
{
    return loadedPlugins.plugins(kind);
}

QList<KiPlugin *> KcPluginManager::allPlugins() const
{
    return loadedPlugins.all();
}

QList<QUuid> KcPluginManager::pluginIds(int kind, bool loadedOnly) const
{
    // The records also cover plug-ins that were unloaded since.
    return loadedOnly ? loadedPlugins.ids(kind) : records.ids(kind);
}

QList<QPair<QUuid, QString>> KcPluginManager::visualizations() const
{
    return loadedPlugins.visualizations();
}

QList<sdk::encoding::KiEncodingDetectorPlugin *> KcPluginManager::encodingDetectors() const
{
    return loadedPlugins.encodingDetectors();
}

QList<KcPluginEntry *> KcPluginManager::entries() const
{
    return records.all();
}

KcPluginEntry *KcPluginManager::entryAt(int row) const
{
    return records.at(row);
}

// The sound engine.

KaSoundEnginePlugin *KcPluginManager::soundEngine() const
{
    return activeEngine;
}

// Swaps the engine in a fixed order: save the old one's state, cut its signals, remove its
// extensions and their prototype, release it, and only then start the new one. Null switches the
// engine off and returns false. If init() fails, no engine is active afterwards; the old one is
// not brought back.
bool KcPluginManager::setSoundEngine(KaSoundEnginePlugin *engine)
{
    KcEngineTransferState transfer;
    if (KaSoundEnginePlugin *old = activeEngine) {
        transfer = old->transferState();
        QObject::disconnect(&old->connector, nullptr, nullptr, nullptr);
        beginChange();
        // The ids are a list of their own, so removing plug-ins does not disturb the loop.
        for (const QUuid &id : pluginIds(PluginTypeSoundEngineExtension, true))
            removePlugin(id);
        endChange();
        prototypes.remove(old->uuid());
        old->release();
    }

    // Set before init(), so that soundEngine() already answers with the new engine while it
    // starts.
    activeEngine = engine;
    if (!engine)
        return false;
    if (!engine->init()) {
        activeEngine = nullptr;
        return false;
    }
    const QUuid id = engine->uuid();
    Q_EMIT soundEngineChanged(id);

    if (std::unique_ptr<KiPluginLoader> extensionLoader{engine->createExtensionLoader()}) {
        beginChange();
        // The engine's id is the owner id, the same one loaderOwnerIds() gives for extensions in a
        // later pass.
        prototypes.replace(id, std::move(extensionLoader));
        QStringList files = findPluginFiles(PluginTypeSoundEngineExtension);
        loadPluginFiles(id, files);
        endChange();
    }
    // With no engine before, this passes on a default-constructed state.
    engine->setTransferState(transfer);
    return true;
}

bool KcPluginManager::setActiveSoundEngine(QUuid engineId)
{
    KiPlugin *candidate = plugin(engineId);
    // Also true when the id is unknown and no engine is active, as both pointers are null. With an
    // engine active, an id that is not loaded or is no engine switches it off and gives false.
    if (candidate == static_cast<KiPlugin *>(activeEngine))
        return true;
    return setSoundEngine(dynamic_cast<KaSoundEnginePlugin *>(candidate));
}

// Settings.

bool KcPluginManager::restoreSettings(const QByteArray &pluginsData)
{
    // What could be read is applied even if the data was not whole; the result just reports it.
    const bool whole = pluginSettings.read(pluginsData);
    onApplySettings();
    return whole;
}

QByteArray KcPluginManager::saveSettings(bool refresh)
{
    if (refresh)
        collectSettings();
    return pluginSettings.write();
}

void KcPluginManager::collectSettings()
{
    // Touches loaded plug-ins only, so the entries of disabled ones keep their stored settings.
    for (const KcLoadedPlugins::Loaded &loaded : loadedPlugins.rows())
        pluginSettings.store(KcPluginSettingsTable::current(loaded.plugin, true));
}

void KcPluginManager::applySettingsWidgets(const QMap<QUuid, QWidget *> &widgets)
{
    for (auto widget = widgets.cbegin(); widget != widgets.cend(); ++widget) {
        KiPlugin *loaded = plugin(widget.key());
        if (!loaded)
            continue;
        if (auto *customizable = dynamic_cast<KiCustomizablePlugin *>(loaded))
            customizable->applySettingsWidget(widget.value());
        // Stored after the widget was applied, so that the entry holds the new values.
        pluginSettings.store(KcPluginSettingsTable::current(loaded, true));
    }
}

void KcPluginManager::onApplySettings()
{
    // Copies, gathered first and unloaded after the loop: unloading overwrites the stored entry,
    // which is put back from the copy.
    QList<KcPluginSettings> disabled;
    for (const KcLoadedPlugins::Loaded &loaded : loadedPlugins.rows()) {
        const KcPluginSettings *saved = pluginSettings.find(loaded.id);
        if (!saved)
            continue;
        if (!saved->enabled)
            disabled << *saved;
        else if (auto *customizable = dynamic_cast<KiCustomizablePlugin *>(loaded.plugin))
            customizable->restoreSettings(saved->settings);
    }
    // Unloading stores the instance's own settings, which never received the
    // stored ones; the stored entry is what the user keeps.
    for (const KcPluginSettings &entry : std::as_const(disabled)) {
        unloadPlugin(entry.id);
        pluginSettings.store(entry);
    }
}

void KcPluginManager::setTextDecoder(encoding::KcTextDecoder *decoder)
{
    // The previous decoder would not hear of unloading any more.
    if (textDecoder && textDecoder != decoder)
        textDecoder->setDetectors({});
    textDecoder = decoder;
    if (textDecoder)
        textDecoder->setDetectors(encodingDetectors());
}

// The library jobs that hold the plug-ins.

void KcPluginManager::beginPluginUse(QAtomicInt *stop)
{
    holds.begin(stop);
}

void KcPluginManager::endPluginUse(QAtomicInt *stop)
{
    // A job may end on any thread, while retired loaders are released on the GUI thread, so the
    // release is posted and not run here.
    if (holds.end(stop))
        holdsEnded.post([this] { releaseRetired(); });
}

// For jobs that may outlast the manager. The lock is held through the whole call, so the manager
// cannot be destroyed halfway; once it is going, the call does nothing.
void KcPluginManager::endPluginUseWhileAlive(QAtomicInt *stop)
{
    const std::lock_guard locker(lifeLock);
    if (alive)
        alive->endPluginUse(stop);
}

void KcPluginManager::releaseRetired()
{
    // takeReleasable() has let go of its lock by the time it returns, so the unloading runs
    // outside it.
    for (std::unique_ptr<KiPluginLoader> &loader : holds.takeReleasable())
        unloadLoader(std::move(loader));
}

// The add-ons' menus.

void KcPluginManager::setAddonMenus(QMenu *miscMenu, QMenu *trayMenu)
{
    menus.setMenus(miscMenu, trayMenu);
}

bool KcPluginManager::addAction(const QUuid &addonId, QWidget *target, QAction *action)
{
    return menus.addAction(addonId, target, action);
}

bool KcPluginManager::removeAction(const QUuid &addonId, QWidget *target, QAction *action)
{
    return menus.removeAction(addonId, target, action);
}

bool KcPluginManager::addMiscMenuAction(const QUuid &addonId, QAction *action)
{
    // The menu is simply the target widget here, so these actions take the same path as those of
    // addAction().
    return menus.addAction(addonId, menus.miscMenu(), action);
}

bool KcPluginManager::addTrayMenuAction(const QUuid &addonId, QAction *action)
{
    return menus.addAction(addonId, menus.trayMenu(), action);
}

bool KcPluginManager::removeMiscMenuAction(const QUuid &addonId, QAction *action)
{
    return menus.removeAction(addonId, menus.miscMenu(), action);
}

bool KcPluginManager::removeTrayMenuAction(const QUuid &addonId, QAction *action)
{
    return menus.removeAction(addonId, menus.trayMenu(), action);
}

QAction *KcPluginManager::addMiscMenu(const QUuid &addonId, QMenu *menu)
{
    return menus.addMiscMenu(addonId, menu);
}

QWidget *KcPluginManager::menuOfAction(QAction *action) const
{
    return menus.menuOfAction(action);
}

// Counts nested changes so that listeners hear of one. When removePlugin() calls unloadPlugin()
// the depth goes 1, 2, 1, 0, with aboutToBeChanged() sent at the first step and changed() at the
// last.
void KcPluginManager::beginChange()
{
    if (changeDepth++ == 0)
        Q_EMIT aboutToBeChanged();
}

void KcPluginManager::endChange()
{
    // Each beginChange() needs its endChange() on every way out, or changed() would not be sent
    // again.
    if (--changeDepth == 0)
        Q_EMIT changed();
}
