/*
 * Supplies the base loader with the track-provider kind, a fresh loader from create() and the cast
 * that yields null for other root objects, which makes load() fail.
 */
#include "host/kcaudiotrackproviderpluginloader.h"

#include "sdk/library/audio/kiaudiotrackproviderplugin.h"

namespace library::audio
{

int KcAudioTrackProviderPluginLoader::type() const
{
    return PluginTypeTrackProvider;
}

KiPluginLoader *KcAudioTrackProviderPluginLoader::create()
{
    return new KcAudioTrackProviderPluginLoader;
}

KiPlugin *KcAudioTrackProviderPluginLoader::cast(QObject *root) const
{
    return dynamic_cast<sdk::library::audio::KiAudioTrackProviderPlugin *>(root);
}

} // namespace library::audio
