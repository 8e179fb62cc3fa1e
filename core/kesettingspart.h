#ifndef KESETTINGSPART_H
#define KESETTINGSPART_H

// The settings parts: one bit per settings group, carried as a plain int by
// KcPlayerSettings::settingsChanged. A value may combine several bits (a
// batch of changes) or be 0; receivers test each bit, never the whole value.
enum KeSettingsPart {
    SoundPart = 0x1,
    SkinPart = 0x2,
    SkinColorPart = 0x4,
    PlaylistPart = 0x8,
    EqualizerPart = 0x10,
    WindowsPart = 0x20,
    HotkeysPart = 0x40,
    PluginsPart = 0x80,
    AdvancedStartupAndShutdownPart = 0x100,
    AdvancedInterfacePart = 0x200,
    AdvancedPlaylistPart = 0x400,
    LanguagePart = 0x800,
    SoundEffectsPart = 0x10000,
    InternetPart = 0x20000,
    GeneralPart = 0x40000,
    AllParts = -1
};

#endif // KESETTINGSPART_H
