#ifndef KCAUDIOADDON_H
#define KCAUDIOADDON_H

// Add-ons of our audio library: shared libraries that announce further
// formats. An add-on exports one C function, kc_audio_addon_info, answering
// a KcAudioAddonInfo that stays valid while the library is loaded. The
// library accepts an add-on whose api equals KC_AUDIO_ADDON_API. Formats are
// only announced; FFmpeg decodes whatever it knows, add-on or not.
//
// Failures (BASS_ErrorGetCode): BASS_PluginLoad gives BASS_ERROR_FILEOPEN for
// a missing or unreadable file or a directory, BASS_ERROR_FILEFORM for a file
// that is no add-on (not a complete shared library of this machine, without
// the info function in its dynamic symbol table, or not loadable; the first
// two are found from the file's bytes, before anything of it is loaded),
// BASS_ERROR_VERSION for an add-on of another api; BASS_PluginGetInfo and
// BASS_PluginFree give BASS_ERROR_HANDLE for an unknown handle.
//
// Threads: any thread. Loading the same library twice answers the handle it
// already has and counts the load; BASS_PluginFree gives back one load and
// unloads the library with the last one (then the info pointer is gone).

#include "platform/audio/kcaudio.h"

struct BASS_PLUGINFORM {
    DWORD ctype;      // ours to give; not interpreted
    const char *name; // format name, plain 8-bit text
    const char *exts; // patterns, "*.x;*.y"
};

struct BASS_PLUGININFO {
    DWORD version; // the add-on's own version word
    DWORD formatc;
    const BASS_PLUGINFORM *formats;
};

constexpr DWORD KC_AUDIO_ADDON_API = 1;

struct KcAudioAddonInfo {
    DWORD api; // KC_AUDIO_ADDON_API of the library the add-on was built for
    BASS_PLUGININFO info;
};

// The name of the one function an add-on exports, and its type.
#define KC_AUDIO_ADDON_INFO_SYMBOL "kc_audio_addon_info"
using KcAudioAddonInfoFunction = const KcAudioAddonInfo *();

// file is a path in the local 8-bit encoding (UTF-8); flags must be 0.
HPLUGIN BASS_PluginLoad(const char *file, DWORD flags);
const BASS_PLUGININFO *BASS_PluginGetInfo(HPLUGIN handle);
BOOL BASS_PluginFree(HPLUGIN handle);

#endif // KCAUDIOADDON_H
