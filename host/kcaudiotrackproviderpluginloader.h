/*
 * Declares the three overrides that set this loader apart; file checks, loading and unloading are
 * inherited, and the hooks stay the base's empty ones.
 */
#ifndef KCAUDIOTRACKPROVIDERPLUGINLOADER_H
#define KCAUDIOTRACKPROVIDERPLUGINLOADER_H

#include "host/kaqtpluginloader.h"

namespace library::audio
{

// Loads track-provider plug-ins (kind 32).
class KcAudioTrackProviderPluginLoader : public KaQtPluginLoader
{
public:
    int type() const override;
    KiPluginLoader *create() override;

protected:
    KiPlugin *cast(QObject *root) const override;
};

} // namespace library::audio

#endif // KCAUDIOTRACKPROVIDERPLUGINLOADER_H
