// KcPluginManager: the choice of the active sound engine and the hand-over of
// playback between engines.
#include "host/kcpluginmanager.h"

#include "sdk/kasoundengineplugin.h"
#include "sdk/kiplugin.h"
#include "sdk/kipluginloader.h"

KaSoundEnginePlugin *KcPluginManager::soundEngine() const
{
    return activeEngine;
}

// Tears the old engine down fully before the new one starts. A null engine just switches playback
// off and gives false.
bool KcPluginManager::setSoundEngine(KaSoundEnginePlugin *engine)
{
    KcEngineTransferState transfer;
    if (KaSoundEnginePlugin *old = activeEngine) {
        // Has to be read before release(); the new engine receives it at the very end.
        transfer = old->transferState();
        QObject::disconnect(&old->connector, nullptr, nullptr, nullptr);
        beginChange();
        // Extensions go while their engine and its prototype still exist.
        for (const QUuid &id : pluginIds(PluginTypeSoundEngineExtension, true))
            removePlugin(id);
        endChange();
        delete prototypes.take(old->uuid());
        old->release();
    }

    activeEngine = engine;
    if (!engine)
        return false;
    // The old engine is already released by now, so a failed start leaves no engine active.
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

// An id that is not a loaded engine becomes null in the cast, so the current engine is switched
// off and the result is false.
bool KcPluginManager::setActiveSoundEngine(QUuid engineId)
{
    KiPlugin *candidate = plugin(engineId);
    if (candidate == static_cast<KiPlugin *>(activeEngine))
        return true;
    return setSoundEngine(dynamic_cast<KaSoundEnginePlugin *>(candidate));
}
