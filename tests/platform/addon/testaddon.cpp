// A tiny add-on for the tests: its api and its formats are chosen at compile
// time (TEST_ADDON_API, TEST_ADDON_FORMATS 0 or 2).

#include "platform/audio/addon/kcaudioaddon.h"

namespace
{

const BASS_PLUGINFORM formats[] = {
    {0x10000, "A", "*.x"},
    {0x10001, "B", "*.y;*.z"},
};

const KcAudioAddonInfo addonInfo = {TEST_ADDON_API,
                                    {0x02040a00, TEST_ADDON_FORMATS, TEST_ADDON_FORMATS ? formats : nullptr}};

} // namespace

extern "C" __attribute__((visibility("default"))) const KcAudioAddonInfo *kc_audio_addon_info()
{
    return &addonInfo;
}
