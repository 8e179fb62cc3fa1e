#include "sdk/library/audio/kiaudioartist.h"

// Key function: places the vtable and type_info in the shared sdk library.
sdk::library::audio::KiAudioArtist::~KiAudioArtist() = default;
