// KcPluginManager: the instance, batches of changes, and the table of
// loaded plug-ins with the text decoder's detectors that follow it.
//
// Locking protocol (details in kcpluginmanager.h): `tableLock` guards only
// the loaded-plug-ins table and is never held while a signal is emitted or a
// plug-in or loader is called; `usersLock` guards the list of library jobs
// that hold the plug-ins, the count of removals and the retired loaders, and
// is held for nothing else. No thread waits for a job while the program
// runs: a track provider, detector or sound engine that leaves the table
// while jobs hold the plug-ins keeps its library until they let go.
#include "host/kcpluginmanager.h"

#include "host/kctextdecoder.h"
#include "sdk/encoding/kiencodingdetectorplugin.h"
#include "sdk/kiplugin.h"
#include "sdk/kipluginloader.h"

#include <algorithm>

KcPluginManager *KcPluginManager::self = nullptr;

KcPluginManager *KcPluginManager::instance()
{
    if (!self)
        self = new KcPluginManager;
    return self;
}

KcPluginManager::KcPluginManager()
{
    markAlive(true);
}

KcPluginManager::~KcPluginManager()
{
    markAlive(false);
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

void KcPluginManager::setTextDecoder(encoding::KcTextDecoder *decoder)
{
    // The previous decoder would not hear of unloading any more.
    if (textDecoder && textDecoder != decoder)
        textDecoder->setDetectors({});
    textDecoder = decoder;
    if (textDecoder)
        textDecoder->setDetectors(encodingDetectors());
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
