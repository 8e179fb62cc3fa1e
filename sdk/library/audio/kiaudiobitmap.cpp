#include "sdk/library/audio/kiaudiobitmap.h"

// Key function: places the vtable and type_info in the shared sdk library.
sdk::library::audio::KiAudioBitmap::~KiAudioBitmap() = default;
