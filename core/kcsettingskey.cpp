#include "core/kcsettingskey.h"

#include <cstring>

namespace
{

using Kind = KcSettingsKey::Kind;
using Outside = KcSettingsKey::Outside;
constexpr int nameLength = KcSettingsKey::nameLength;

// A display template: a line of the playlist or the creeping line.
constexpr int templateLength = 1024;

const KcSettingsKey keys[] = {
    {.group = "General", .key = "LaunchOnStartup", .kind = Kind::Truth},
    {.group = "General", .key = "CheckUpdatesDaily", .kind = Kind::Truth},

    {.group = "Windows", .key = "StartupMode", .kind = Kind::Number, .choices = {1, 2, 3}},
    {.group = "Windows", .key = "PlayerGeometry", .kind = Kind::Rect},
    {.group = "Windows", .key = "PlaylistGeometry", .kind = Kind::Rect},
    {.group = "Windows", .key = "EqualizerGeometry", .kind = Kind::Rect},
    {.group = "Windows", .key = "PlayerVisible", .kind = Kind::Truth},
    {.group = "Windows", .key = "PlayerAfterTrayVisible", .kind = Kind::Truth},
    {.group = "Windows", .key = "PlaylistVisible", .kind = Kind::Truth},
    {.group = "Windows", .key = "PlaylistWithPlayerVisible", .kind = Kind::Truth},
    {.group = "Windows", .key = "EqualizerVisible", .kind = Kind::Truth},
    {.group = "Windows", .key = "EqualizerWithPlayerVisible", .kind = Kind::Truth},
    // A window's state (none, free, docked, united), master window (none or
    // one of the five) and the sides it is united by (right, left, below).
    {.group = "Windows", .key = "PlaylistState", .kind = Kind::Number, .lowest = 0, .highest = 3},
    {.group = "Windows", .key = "EqualizerState", .kind = Kind::Number, .lowest = 0, .highest = 3},
    {.group = "Windows", .key = "PlaylistMasterWindow", .kind = Kind::Number, .lowest = 0, .highest = 5},
    {.group = "Windows", .key = "EqualizerMasterWindow", .kind = Kind::Number, .lowest = 0, .highest = 5},
    {.group = "Windows",
     .key = "PlaylistUniteSides",
     .kind = Kind::Number,
     .choices = {0, 1, 4, 5, 8, 9, 12, 13}},
    {.group = "Windows",
     .key = "EqualizerUniteSides",
     .kind = Kind::Number,
     .choices = {0, 1, 4, 5, 8, 9, 12, 13}},
    {.group = "Windows", .key = "TrayWindowGeometry", .kind = Kind::Rect},
    {.group = "Windows", .key = "TrayWindowVisible", .kind = Kind::Truth},
    {.group = "Windows", .key = "InformationWindowGeometry", .kind = Kind::Rect},
    {.group = "Windows", .key = "PlayerMinimized", .kind = Kind::Truth},

    {.group = "Internet", .key = "InternetConnectionType", .kind = Kind::Number, .choices = {0, 1, 2}},
    {.group = "Internet", .key = "InternetProxyServer", .kind = Kind::Text, .longest = nameLength},
    {.group = "Internet",
     .key = "InternetProxyPort",
     .kind = Kind::Number,
     .lowest = 1,
     .highest = 65535,
     .outside = Outside::Clamp},
    {.group = "Internet", .key = "InternetProxyAuthRequied", .kind = Kind::Truth},
    {.group = "Internet", .key = "InternetProxyUsername", .kind = Kind::Text, .longest = nameLength},
    {.group = "Internet", .key = "InternetProxyPassword", .kind = Kind::Text, .longest = nameLength},
    // Goes into every request to a station.
    {.group = "Internet", .key = "InternetUserAgent", .kind = Kind::Text, .longest = 1024},

    {.group = "Sound", .key = "Engine", .kind = Kind::EngineId},
    {.group = "Sound",
     .key = "Volume",
     .kind = Kind::Number,
     .lowest = 0,
     .highest = 100,
     .outside = Outside::Clamp},
    {.group = "Sound",
     .key = "Balance",
     .kind = Kind::Number,
     .lowest = -100,
     .highest = 100,
     .outside = Outside::Clamp},
    {.group = "Sound", .key = "Mute", .kind = Kind::Truth},
    // A device number; -1 is the system's default device.
    {.group = "Sound", .key = "OutputDriver", .kind = Kind::Number, .lowest = -1, .highest = 255},
    {.group = "Sound", .key = "ChannelsInversion", .kind = Kind::Truth},
    {.group = "Sound", .key = "FadeInVolumeAtTrackBegin", .kind = Kind::Truth},
    {.group = "Sound",
     .key = "FadeInVolumeAtTrackBeginInterval",
     .kind = Kind::Number,
     .lowest = 0,
     .outside = Outside::Clamp},
    {.group = "Sound", .key = "SmoothVolumeChanging", .kind = Kind::Truth},

    {.group = "Skin", .key = "CurrentSkinName", .kind = Kind::Text, .longest = nameLength},
    {.group = "Skin", .key = "SkinColor", .kind = Kind::Colour},
    {.group = "Skin", .key = "StyleEnabled", .kind = Kind::Truth},
    {.group = "Skin", .key = "FontsEnabled", .kind = Kind::Truth},

    {.group = "Playlist", .key = "Shuffle", .kind = Kind::Truth},
    {.group = "Playlist", .key = "Repeat", .kind = Kind::Truth},
    // Playlist ids and a row; -1 is none.
    {.group = "Playlist", .key = "CurrentPlaylist", .kind = Kind::Number, .lowest = -1},
    {.group = "Playlist", .key = "ActivePlaylist", .kind = Kind::Number, .lowest = -1},
    {.group = "Playlist", .key = "CurrentTrack", .kind = Kind::Number, .lowest = -1},
    {.group = "Playlist",
     .key = "CurrentTrackPosition",
     .kind = Kind::Number,
     .lowest = 0,
     .outside = Outside::Clamp},

    {.group = "Equalizer", .key = "EqualizerEnabled", .kind = Kind::Truth},
    {.group = "Equalizer",
     .key = "Preamp",
     .kind = Kind::Number,
     .lowest = -100,
     .highest = 100,
     .outside = Outside::Clamp},
    {.group = "Equalizer", .key = "CurrentPreset", .kind = Kind::Text, .longest = nameLength},
    {.group = "Equalizer", .key = "Presets", .kind = Kind::PresetList},

    {.group = "SoundEffects",
     .key = "EffectValue_",
     .kind = Kind::Number,
     .lowest = 0,
     .highest = 100,
     .outside = Outside::Clamp,
     .byPrefix = true},
    {.group = "SoundEffects", .key = "EffectEnabled_", .kind = Kind::Truth, .byPrefix = true},

    {.group = "Plugins", .key = "PluginsData", .kind = Kind::Bytes},

    {.group = "Hotkeys", .key = "HotkeysData", .kind = Kind::Bytes},
    {.group = "Hotkeys", .key = "HotkeysEnabled", .kind = Kind::Truth},

    {.group = "AdvancedStartupAndShutdown",
     .key = "StartupBehavior",
     .kind = Kind::Number,
     .choices = {1, 2, 3}},
    {.group = "AdvancedStartupAndShutdown",
     .key = "StartupVolumeBehavior",
     .kind = Kind::Number,
     .choices = {1, 2}},
    {.group = "AdvancedStartupAndShutdown",
     .key = "StartupVolume",
     .kind = Kind::Number,
     .lowest = 0,
     .highest = 100,
     .outside = Outside::Clamp},
    // Stopped, playing, paused or stalled.
    {.group = "AdvancedStartupAndShutdown",
     .key = "PlaybackStatus",
     .kind = Kind::Number,
     .choices = {1, 2, 3, 4}},

    {.group = "AdvancedInterface", .key = "ShowTrackInfo", .kind = Kind::Truth},
    {.group = "AdvancedInterface", .key = "TrackInfoAnimation", .kind = Kind::Number, .choices = {0, 1, 2}},
    {.group = "AdvancedInterface",
     .key = "ShowTrackInfoTime",
     .kind = Kind::Number,
     .lowest = 0,
     .highest = 999999999,
     .outside = Outside::Clamp},
    // Right, left, down or up.
    {.group = "AdvancedInterface",
     .key = "CreeplineDirection",
     .kind = Kind::Number,
     .choices = {1, 2, 3, 4}},
    {.group = "AdvancedInterface",
     .key = "CreeplineStandardTrackTemplate",
     .kind = Kind::Text,
     .longest = templateLength},
    {.group = "AdvancedInterface",
     .key = "CreeplineStreamTrackTemplate",
     .kind = Kind::Text,
     .longest = templateLength},
    {.group = "AdvancedInterface",
     .key = "SlidersSansability",
     .kind = Kind::Number,
     .lowest = 0,
     .highest = 100,
     .outside = Outside::Clamp},
    {.group = "AdvancedInterface", .key = "MinimizeButtonAction", .kind = Kind::Number, .choices = {1, 2, 3}},
    {.group = "AdvancedInterface", .key = "CloseButtonAction", .kind = Kind::Number, .choices = {1, 2, 3}},
    {.group = "AdvancedInterface", .key = "SwitchOnDoubleClick", .kind = Kind::Truth},
    {.group = "AdvancedInterface",
     .key = "TraySingleClickAction",
     .kind = Kind::Number,
     .choices = {1, 2, 3}},
    {.group = "AdvancedInterface",
     .key = "TrayDoubleClickAction",
     .kind = Kind::Number,
     .choices = {1, 2, 3}},

    {.group = "AdvancedPlaylist", .key = "TrackAdditionAction", .kind = Kind::Number, .choices = {1, 2}},
    {.group = "AdvancedPlaylist", .key = "StartPlayOnTrackAdd", .kind = Kind::Truth},
    {.group = "AdvancedPlaylist", .key = "TrackOpenAction", .kind = Kind::Number, .choices = {1, 2}},
    {.group = "AdvancedPlaylist", .key = "StartPlayOnTrackOpen", .kind = Kind::Truth},
    {.group = "AdvancedPlaylist", .key = "PlaylistItemShowTime", .kind = Kind::Truth},
    {.group = "AdvancedPlaylist", .key = "PlaylistItemShowRating", .kind = Kind::Truth},
    {.group = "AdvancedPlaylist", .key = "PlaylistItemShowSecondLine", .kind = Kind::Truth},
    {.group = "AdvancedPlaylist", .key = "PlaylistItemShowSwitcher", .kind = Kind::Truth},
    {.group = "AdvancedPlaylist",
     .key = "PlaylistItemSecondLineTransparency",
     .kind = Kind::Number,
     .lowest = 0,
     .highest = 100,
     .outside = Outside::Clamp},
    {.group = "AdvancedPlaylist",
     .key = "PlaylistItemFirstLineTemplate",
     .kind = Kind::Text,
     .longest = templateLength},
    {.group = "AdvancedPlaylist",
     .key = "PlaylistItemSecondLineTemplate",
     .kind = Kind::Text,
     .longest = templateLength},

    {.group = "Language", .key = "LanguageCode", .kind = Kind::Text, .longest = 32},
};

} // namespace

const KcSettingsKey *KcSettingsKey::find(const char *group, const char *key)
{
    for (const KcSettingsKey &rule : keys) {
        if (std::strcmp(rule.group, group) != 0)
            continue;
        if (rule.byPrefix ? std::strncmp(rule.key, key, std::strlen(rule.key)) == 0
                          : std::strcmp(rule.key, key) == 0)
            return &rule;
    }
    return nullptr;
}
