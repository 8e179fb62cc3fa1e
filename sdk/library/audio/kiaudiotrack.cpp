#include "sdk/library/audio/kiaudiotrack.h"

// Key function: places the vtable and type_info in the shared sdk library.
sdk::library::audio::KiAudioTrack::~KiAudioTrack() = default;
