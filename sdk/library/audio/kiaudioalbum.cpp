#include "sdk/library/audio/kiaudioalbum.h"

// Key function: places the vtable and type_info in the shared sdk library.
sdk::library::audio::KiAudioAlbum::~KiAudioAlbum() = default;
