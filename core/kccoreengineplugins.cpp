// KcCoreEngine: the sound engine's arrival (its signals and tag reader) and
// the formats each plug-in brings or takes away.
#include "core/kccoreengine.h"

#include "core/kccoreengineshared.h"
#include "core/kifileassociations.h"
#include "host/kcpluginmanager.h"
#include "library/audio/kcaudiolibrary.h"
#include "sdk/kisoundengineextension.h"
#include "sdk/library/audio/kiaudiotrackproviderplugin.h"

using kccore::patternsOf;
using kccore::soundEngine;
using library::audio::KcAudioLibrary;

void KcCoreEngine::onSoundEngineChanged(QUuid)
{
    KaSoundEnginePlugin *engine = soundEngine();
    // Before an engine is unloaded it is switched off: no job may go on
    // reading through its tag reader.
    KcAudioLibrary::instance()->setTagReader(engine ? engine->tagReader() : nullptr);
    if (!engine)
        return;
    // A station's titles that are not UTF-8 are decoded as ID3v1 text is.
    engine->setTextDecoder([library = KcAudioLibrary::instance()](const char *text, int length) {
        return library->decode(text, length);
    });
    const KcSoundEngineConnector *connector = &engine->connector;
    connect(connector, &KcSoundEngineConnector::playNewTrack, this, &KcCoreEngine::signalPlayNewTrack,
            Qt::UniqueConnection);
    connect(connector, &KcSoundEngineConnector::stateChanged, this, &KcCoreEngine::onPlaybackStateChanged,
            Qt::UniqueConnection);
    connect(connector, &KcSoundEngineConnector::connecting, this, &KcCoreEngine::signalConnecting,
            Qt::UniqueConnection);
    connect(connector, &KcSoundEngineConnector::bufferingProgress, this, &KcCoreEngine::bufferingProgress,
            Qt::UniqueConnection);
    connect(connector, &KcSoundEngineConnector::error, this, &KcCoreEngine::onEngineError,
            Qt::UniqueConnection);
    connect(connector, &KcSoundEngineConnector::outputLost, this, &KcCoreEngine::onOutputLost,
            Qt::UniqueConnection);
    connect(connector, &KcSoundEngineConnector::sourceLost, this, &KcCoreEngine::onSourceLost,
            Qt::UniqueConnection);
    connect(connector, &KcSoundEngineConnector::streamInfoReceived, this, &KcCoreEngine::onStreamInfoReceived,
            Qt::UniqueConnection);
    connect(connector, &KcSoundEngineConnector::readyToPlay, this, &KcCoreEngine::slotPlay,
            Qt::UniqueConnection);
}

void KcCoreEngine::onPluginLoaded(QUuid pluginUuid)
{
    reportFormats(pluginUuid, true);
}

void KcCoreEngine::onPluginUnloading(QUuid pluginUuid)
{
    reportFormats(pluginUuid, false);
    // The library's jobs let go of the engine's tag reader before its
    // library goes; the plug-in manager switches the engine off afterwards
    // without a signal.
    auto *engine = dynamic_cast<KaSoundEnginePlugin *>(KcPluginManager::instance()->plugin(pluginUuid));
    KcAudioLibrary *library = KcAudioLibrary::instance();
    if (engine && library->tagReader() == engine->tagReader())
        library->setTagReader(nullptr);
}

void KcCoreEngine::reportFormats(const QUuid &pluginUuid, bool loaded)
{
    KiPlugin *plugin = KcPluginManager::instance()->plugin(pluginUuid);
    if (!plugin || !associations)
        return;
    QList<QPair<QString, QString>> formats;
    if (auto *engine = dynamic_cast<KaSoundEnginePlugin *>(plugin))
        formats = engine->supportedFormats();
    else if (auto *extension = dynamic_cast<KiSoundEngineExtension *>(plugin))
        formats = extension->supportedFormats();
    else if (auto *provider = dynamic_cast<sdk::library::audio::KiAudioTrackProviderPlugin *>(plugin);
             provider && provider->isContainerProvider())
        formats = provider->supportedFormats();
    for (const auto &format : std::as_const(formats)) {
        const QStringList patterns = patternsOf({format});
        if (loaded)
            associations->addSupportedFormats(patterns);
        else
            associations->removeSupportedFormats(patterns);
    }
}
