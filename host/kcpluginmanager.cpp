// Locking protocol (details in kcpluginmanager.h): `tableLock` guards only
// the loaded-plug-ins table and is never held while a signal is emitted or a
// plug-in or loader is called; `usersLock` guards the list of library jobs
// that hold the plug-ins, the count of removals and the retired loaders, and
// is held for nothing else. No thread waits for a job while the program
// runs: a track provider, detector or sound engine that leaves the table
// while jobs hold the plug-ins keeps its library until they let go.
#include "host/kcpluginmanager.h"

#include "host/kaqtpluginloader.h"
#include "host/kchostlog.h"
#include "host/kctextdecoder.h"
#include "sdk/encoding/kiencodingdetectorplugin.h"
#include "sdk/kasoundengineplugin.h"
#include "sdk/kicustomizableplugin.h"
#include "sdk/kiplugin.h"
#include "sdk/kipluginloader.h"
#include "sdk/kivisualizationengineplugin.h"

#include <QAction>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMutexLocker>
#include <QPluginLoader>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

KcPluginManager *KcPluginManager::self = nullptr;

KcPluginManager *KcPluginManager::instance()
{
    if (!self)
        self = new KcPluginManager;
    return self;
}

KcPluginManager::KcPluginManager() = default;

KcPluginManager::~KcPluginManager()
{
    state = Destroying;
    setSoundEngine(nullptr);
    qDeleteAll(prototypes);
    prototypes.clear();
    unloadAll();
    releaseRetired();
    qDeleteAll(records);
    records.clear();
    self = nullptr;
}

void KcPluginManager::registerLoader(int kind, KiPluginLoader *prototype)
{
    const QUuid ownerId = QUuid::createUuid();
    kindOwners.insert(kind, ownerId);
    prototypes.insert(ownerId, prototype);
}

void KcPluginManager::beginChange()
{
    if (changeDepth++ == 0)
        Q_EMIT aboutToBeChanged();
}

void KcPluginManager::endChange()
{
    if (--changeDepth == 0)
        Q_EMIT changed();
}

void KcPluginManager::loadPlugins(int kindMask)
{
    beginChange();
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
    const QList<QUuid> ownerOrder = prototypes.keys();
    for (const QUuid &ownerId : ownerOrder) {
        if (!owners.contains(ownerId))
            continue;
        if (files.isEmpty())
            break;
        loadPluginFiles(ownerId, files);
    }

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
    if (filters.isEmpty())
        return {};
    QStringList files = dir.entryList(filters, QDir::Files | QDir::Readable | QDir::NoDotAndDotDot,
                                      QDir::Name | QDir::IgnoreCase);
    for (const LoadedPlugin &loaded : loadedPlugins)
        files.removeOne(QFileInfo(loaded.loader->fileName()).fileName());
    return files;
}

void KcPluginManager::loadPluginFiles(const QUuid &ownerId, QStringList &files)
{
    for (auto file = files.begin(); file != files.end();) {
        if (loadPlugin(ownerId, folder + "/" + *file))
            file = files.erase(file);
        else
            ++file;
    }
}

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

    addLoaded(id, loader);
    Q_EMIT loaded(id);
    loadVisualizations(plugin);
    return plugin;
}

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
        delete prototypes.take(plugin->uuid());
        prototypes.insert(plugin->uuid(), visualizationLoader);
        loadPlugins(PluginTypeVisualization);
    }
}

bool KcPluginManager::enablePlugin(const QUuid &id)
{
    KcPluginEntry *entry = record(id);
    if (!entry)
        return false;
    if (KcPluginSettings *saved = settingsEntry(id))
        saved->enabled = true;
    return loadPlugin(entry) != nullptr;
}

bool KcPluginManager::unloadPlugin(const QUuid &id)
{
    if (!loaderOf(id))
        return false;
    Q_EMIT unloading(id);
    beginChange();

    // The engine must not be left pointing into a library about to go.
    if (activeEngine && activeEngine->uuid() == id)
        setSoundEngine(nullptr);

    const KcPluginEntry *entry = record(id);
    if (entry && entry->type == PluginTypeVisualizationEngine &&
        dynamic_cast<KiVisualizationEnginePlugin *>(plugin(id))) {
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
    pluginSettings.removeIf([&](const KcPluginSettings &entry) { return entry.id == id; });
    KcPluginEntry *entry = record(id);
    if (entry) {
        records.removeOne(entry);
        delete entry;
    }
    endChange();
    return entry && result;
}

bool KcPluginManager::releaseLoader(KiPluginLoader *loader)
{
    if (state != Destroying) {
        KiPlugin *plugin = loader->instance();
        const QUuid id = plugin ? plugin->uuid() : QUuid();
        if (loader->type() == PluginTypeAddon && !id.isNull())
            removeAddonActions(id);
        if (plugin)
            storeSettings(currentSettings(plugin, false));
    }
    if (retire(loader))
        return true;
    const bool result = loader->unload();
    delete loader;
    return result;
}

bool KcPluginManager::unloadVisualizations(const QUuid &engineId)
{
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

bool KcPluginManager::isLoaded(const QUuid &id) const
{
    return plugin(id) != nullptr;
}

KiPlugin *KcPluginManager::plugin(const QUuid &id) const
{
    QReadLocker locker(&tableLock);
    for (const LoadedPlugin &loaded : loadedPlugins) {
        if (loaded.id == id)
            return loaded.plugin;
    }
    return nullptr;
}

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

QList<sdk::encoding::KiEncodingDetectorPlugin *> KcPluginManager::encodingDetectors() const
{
    QList<sdk::encoding::KiEncodingDetectorPlugin *> result;
    for (const LoadedPlugin &loaded : loadedPlugins) {
        if (auto *detector = dynamic_cast<sdk::encoding::KiEncodingDetectorPlugin *>(loaded.plugin))
            result << detector;
    }
    return result;
}

QList<KcPluginEntry *> KcPluginManager::entries() const
{
    return records;
}

KcPluginEntry *KcPluginManager::entryAt(int row) const
{
    return row >= 0 && row < records.size() ? records.at(row) : nullptr;
}

KaSoundEnginePlugin *KcPluginManager::soundEngine() const
{
    return activeEngine;
}

bool KcPluginManager::setSoundEngine(KaSoundEnginePlugin *engine)
{
    KcEngineTransferState transfer;
    if (KaSoundEnginePlugin *old = activeEngine) {
        transfer = old->transferState();
        QObject::disconnect(&old->connector, nullptr, nullptr, nullptr);
        beginChange();
        for (const QUuid &id : pluginIds(PluginTypeSoundEngineExtension, true))
            removePlugin(id);
        endChange();
        delete prototypes.take(old->uuid());
        old->release();
    }

    activeEngine = engine;
    if (!engine)
        return false;
    if (!engine->init()) {
        activeEngine = nullptr;
        return false;
    }
    const QUuid id = engine->uuid();
    Q_EMIT soundEngineChanged(id);

    if (KiPluginLoader *extensionLoader = engine->createExtensionLoader()) {
        beginChange();
        delete prototypes.take(id);
        prototypes.insert(id, extensionLoader);
        QStringList files = findPluginFiles(PluginTypeSoundEngineExtension);
        loadPluginFiles(id, files);
        endChange();
    }
    engine->setTransferState(transfer);
    return true;
}

bool KcPluginManager::setActiveSoundEngine(QUuid engineId)
{
    KiPlugin *candidate = plugin(engineId);
    if (candidate == static_cast<KiPlugin *>(activeEngine))
        return true;
    return setSoundEngine(dynamic_cast<KaSoundEnginePlugin *>(candidate));
}

bool KcPluginManager::restoreSettings(const QByteArray &pluginsData)
{
    QDataStream stream(pluginsData);
    stream.setVersion(QDataStream::Qt_4_8);
    while (!stream.atEnd()) {
        KcPluginSettings entry;
        stream >> entry.id >> entry.enabled >> entry.settings;
        if (stream.status() != QDataStream::Ok)
            break;
        storeSettings(entry);
    }
    onApplySettings();
    return stream.status() == QDataStream::Ok;
}

QByteArray KcPluginManager::saveSettings(bool refresh)
{
    if (refresh)
        collectSettings();
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_8);
    for (const KcPluginSettings &entry : std::as_const(pluginSettings))
        stream << entry.id << entry.enabled << entry.settings;
    return data;
}

void KcPluginManager::collectSettings()
{
    for (const LoadedPlugin &loaded : QList<LoadedPlugin>(loadedPlugins))
        storeSettings(currentSettings(loaded.plugin, true));
}

void KcPluginManager::applySettingsWidgets(const QMap<QUuid, QWidget *> &widgets)
{
    for (auto widget = widgets.cbegin(); widget != widgets.cend(); ++widget) {
        KiPlugin *loaded = plugin(widget.key());
        if (!loaded)
            continue;
        if (auto *customizable = dynamic_cast<KiCustomizablePlugin *>(loaded))
            customizable->applySettingsWidget(widget.value());
        storeSettings(currentSettings(loaded, true));
    }
}

void KcPluginManager::onApplySettings()
{
    QList<KcPluginSettings> disabled;
    for (const LoadedPlugin &loaded : QList<LoadedPlugin>(loadedPlugins)) {
        const KcPluginSettings *saved = settingsEntry(loaded.id);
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
        storeSettings(entry);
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
        if (users.isEmpty())
            usersGone.wakeAll();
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
    QMutexLocker locker(&usersLock);
    if (state == Destroying) {
        // The jobs were stopped before the quit came here.
        while (!users.isEmpty())
            usersGone.wait(&usersLock);
        return false;
    }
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

void KcPluginManager::setAddonMenus(QMenu *misc, QMenu *tray)
{
    miscMenu = misc;
    trayMenu = tray;
}

bool KcPluginManager::addAction(const QUuid &addonId, QWidget *target, QAction *action)
{
    if (!target || !action || addonId.isNull())
        return false;
    target->addAction(action);
    if (!addonActions.contains(addonId, action))
        addonActions.insert(addonId, action);
    return true;
}

bool KcPluginManager::removeAction(const QUuid &addonId, QWidget *target, QAction *action)
{
    if (!target || !action || !addonActions.contains(addonId, action) || !target->actions().contains(action))
        return false;
    target->removeAction(action);
    return true;
}

bool KcPluginManager::addMiscMenuAction(const QUuid &addonId, QAction *action)
{
    return addAction(addonId, miscMenu, action);
}

bool KcPluginManager::addTrayMenuAction(const QUuid &addonId, QAction *action)
{
    return addAction(addonId, trayMenu, action);
}

bool KcPluginManager::removeMiscMenuAction(const QUuid &addonId, QAction *action)
{
    return removeAction(addonId, miscMenu, action);
}

bool KcPluginManager::removeTrayMenuAction(const QUuid &addonId, QAction *action)
{
    return removeAction(addonId, trayMenu, action);
}

QAction *KcPluginManager::addMiscMenu(const QUuid &addonId, QMenu *menu)
{
    if (!menu || !miscMenu)
        return nullptr;
    QAction *action = miscMenu->addMenu(menu);
    if (!action)
        return nullptr;
    if (!addonActions.contains(addonId, action))
        addonActions.insert(addonId, action);
    return action;
}

void KcPluginManager::removeAddonActions(const QUuid &addonId)
{
    for (QAction *action : addonActions.values(addonId)) {
        while (QWidget *menu = menuOfAction(action))
            menu->removeAction(action);
    }
    addonActions.remove(addonId);
}

QWidget *KcPluginManager::menuOfAction(QAction *action) const
{
    if (miscMenu && miscMenu->actions().contains(action))
        return miscMenu;
    if (trayMenu && trayMenu->actions().contains(action))
        return trayMenu;
    return nullptr;
}

KiPluginLoader *KcPluginManager::loaderOf(const QUuid &id) const
{
    for (const LoadedPlugin &loaded : loadedPlugins) {
        if (loaded.id == id)
            return loaded.loader;
    }
    return nullptr;
}

KcPluginEntry *KcPluginManager::record(const QUuid &id) const
{
    for (KcPluginEntry *entry : records) {
        if (entry->id == id)
            return entry;
    }
    return nullptr;
}

KcPluginSettings *KcPluginManager::settingsEntry(const QUuid &id)
{
    for (KcPluginSettings &entry : pluginSettings) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

void KcPluginManager::storeSettings(const KcPluginSettings &entry)
{
    if (KcPluginSettings *existing = settingsEntry(entry.id))
        *existing = entry;
    else
        pluginSettings << entry;
}

KcPluginSettings KcPluginManager::currentSettings(KiPlugin *plugin, bool enabled) const
{
    auto *customizable = dynamic_cast<KiCustomizablePlugin *>(plugin);
    return {plugin->uuid(), customizable ? customizable->saveSettings() : QByteArray(), enabled};
}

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

void KcPluginManager::addLoaded(const QUuid &id, KiPluginLoader *loader)
{
    KiPlugin *plugin = loader->instance();
    const LoadedPlugin row{id, loader, loader->type(), plugin};
    {
        QWriteLocker locker(&tableLock);
        loadedPlugins << row;
    }
    auto *detector = dynamic_cast<sdk::encoding::KiEncodingDetectorPlugin *>(plugin);
    if (detector && textDecoder)
        textDecoder->addDetector(detector);
}

KiPluginLoader *KcPluginManager::takeLoaded(const QUuid &id)
{
    LoadedPlugin row{};
    {
        QWriteLocker locker(&tableLock);
        const auto found = std::find_if(loadedPlugins.begin(), loadedPlugins.end(),
                                        [&](const auto &loaded) { return loaded.id == id; });
        if (found == loadedPlugins.end())
            return nullptr;
        row = *found;
        loadedPlugins.erase(found);
    }
    auto *detector = dynamic_cast<sdk::encoding::KiEncodingDetectorPlugin *>(row.plugin);
    if (detector && textDecoder)
        textDecoder->removeDetector(detector);
    if (row.type == PluginTypeTrackProvider || row.type == PluginTypeEncodingDetector)
        askUsersToStop();
    return row.loader;
}
