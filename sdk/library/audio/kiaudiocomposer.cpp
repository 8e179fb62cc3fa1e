#include "sdk/library/audio/kiaudiocomposer.h"

// Key function: places the vtable and type_info in the shared sdk library.
sdk::library::audio::KiAudioComposer::~KiAudioComposer() = default;
