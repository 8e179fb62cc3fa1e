#include "sdk/library/audio/kiaudiogenre.h"

// Key function: places the vtable and type_info in the shared sdk library.
sdk::library::audio::KiAudioGenre::~KiAudioGenre() = default;
