#include "sdk/library/audio/kiaudiotrackproviderplugin.h"

// Key function: places the vtable and type_info in the shared sdk library.
sdk::library::audio::KiAudioTrackProviderPlugin::~KiAudioTrackProviderPlugin() = default;
