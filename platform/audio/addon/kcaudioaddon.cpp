// The entry points of kcaudioaddon.h.

#include "platform/audio/addon/kcaudioaddon.h"

#include "platform/audio/addon/kcaudioaddontable.h"
#include "platform/audio/kcaudioerror.h"

// Passes the calls on to the one KcAudioAddonTable, which looks after handles and error codes;
// just a null path or nonzero flags is turned down before that.
HPLUGIN BASS_PluginLoad(const char *file, DWORD flags)
{
    if (!file || flags != 0)
        return KcAudioError::fail(BASS_ERROR_ILLPARAM, HPLUGIN(0));
    return KcAudioAddonTable::instance().load(file);
}

const BASS_PLUGININFO *BASS_PluginGetInfo(HPLUGIN handle)
{
    return KcAudioAddonTable::instance().info(handle);
}

BOOL BASS_PluginFree(HPLUGIN handle)
{
    return KcAudioAddonTable::instance().free(handle) ? 1 : 0;
}
