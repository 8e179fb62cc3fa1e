#include "sdk/encoding/kiencodingdetectorplugin.h"

// Key function: places the vtable and type_info in the shared sdk library.
sdk::encoding::KiEncodingDetectorPlugin::~KiEncodingDetectorPlugin() = default;
