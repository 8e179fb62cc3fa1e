#ifndef KCPLAYERSETTINGS_H
#define KCPLAYERSETTINGS_H

#include "common/kchandovertarget.h"
#include "common/kcxmlserializer.h"
#include "core/kcbackgroundfilewriter.h"
#include "core/kesettingspart.h"

#include <QByteArray>
#include <QColor>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QUuid>

#include <atomic>

class KcFailureNotices;

// "AdvancedStartupAndShutdown"/"StartupBehavior": what playback does at
// start. Stored as these numbers; any other stored value does nothing.
enum class KeStartupBehavior {
    DoNothing = 1,
    PlayFromBeginning = 2, // the first item of the active playlist plays
    Resume = 3,            // the item of the last quit, at its position and state
};

// "AdvancedStartupAndShutdown"/"StartupVolumeBehavior".
enum class KeStartupVolumeBehavior {
    SetVolume = 1,     // "StartupVolume" replaces the saved volume
    RestoreVolume = 2, // the saved volume stays
};

// The store of all persistent player settings: one typed getter and, for
// most keys, one setter per key, kept in "$HOME/.Kestrella/global.data"
// (enciphered). Every change is announced with settingsChanged(part), part
// being the KeSettingsPart bit of the key's group, and reaches the disk
// about one second after it was made, and once more at destruction. Silent
// writes (the playback position while music plays) reach it with the next
// such save, ten seconds after the last of them, or at destruction. Those
// saves are written and flushed on a thread of their own: the GUI thread
// only encodes the document.
//
// A settings file that cannot be read back, or whose root element is not
// the store's, is set aside as "global.data.damaged" and the store starts
// from defaults; values in it that cannot be read are reset to their
// defaults, a copy of the file being kept the same way; values of the wrong
// type, range or length read their defaults, amounts out of range are
// clamped (KcSettingsCheck). Each reset is logged and told once on screen
// (KcFailureNotices). A save that fails is told once as
// well, and tried again every two seconds, the changes kept in memory,
// until one succeeds.
//
// GUI thread only. Getters create their group in the document.
class KcPlayerSettings : public KcXmlSerializer
{
    Q_OBJECT

public:
    // The one store, created without a parent on the first call (and again
    // after it was destroyed).
    static KcPlayerSettings *instance(QObject *parent = nullptr);

    explicit KcPlayerSettings(QObject *parent = nullptr);
    // Writes the file, changed or not, and waits until it is on the disk.
    ~KcPlayerSettings() override;

    // Collects the parts of the following setter calls until the matching
    // commitChanges(), which announces their OR once (0 when nothing was
    // set). Batches nest: only the outermost commit announces.
    void beginChanges();
    void commitChanges();

    // While one lives, the setters called on settings store but announce
    // nothing, a value that did not change is not written, and the file is
    // saved only ten seconds after the last such write; they never postpone
    // a save that a change made due. For changes the program makes itself
    // that nobody needs to hear of (the playback position). Scopes nest.
    class SilentChanges
    {
    public:
        explicit SilentChanges(KcPlayerSettings *givenSettings)
            : settings(givenSettings), wasSilent(givenSettings->silent)
        {
            settings->silent = true;
        }
        ~SilentChanges() { settings->silent = wasSilent; }
        Q_DISABLE_COPY_MOVE(SilentChanges)

    private:
        KcPlayerSettings *const settings;
        const bool wasSilent;
    };

    // "General"
    bool launchOnStartup() { return read("General", "LaunchOnStartup").toBool(); }
    void setLaunchOnStartup(bool value) { write("General", "LaunchOnStartup", value, GeneralPart); }
    bool checkUpdatesDaily() { return read("General", "CheckUpdatesDaily").toBool(); }
    void setCheckUpdatesDaily(bool value) { write("General", "CheckUpdatesDaily", value, GeneralPart); }

    // "Windows"
    int startupMode() { return read("Windows", "StartupMode", 3).toInt(); }
    void setStartupMode(int value) { write("Windows", "StartupMode", value, WindowsPart); }
    QRect playerGeometry() { return read("Windows", "PlayerGeometry").toRect(); }
    void setPlayerGeometry(const QRect &value) { write("Windows", "PlayerGeometry", value, WindowsPart); }
    QRect playlistGeometry() { return read("Windows", "PlaylistGeometry").toRect(); }
    void setPlaylistGeometry(const QRect &value) { write("Windows", "PlaylistGeometry", value, WindowsPart); }
    QRect equalizerGeometry() { return read("Windows", "EqualizerGeometry").toRect(); }
    void setEqualizerGeometry(const QRect &value)
    {
        write("Windows", "EqualizerGeometry", value, WindowsPart);
    }
    bool playerVisible() { return read("Windows", "PlayerVisible", true).toBool(); }
    void setPlayerVisible(bool value) { write("Windows", "PlayerVisible", value, WindowsPart); }
    bool playerAfterTrayVisible() { return read("Windows", "PlayerAfterTrayVisible", true).toBool(); }
    void setPlayerAfterTrayVisible(bool value)
    {
        write("Windows", "PlayerAfterTrayVisible", value, WindowsPart);
    }
    bool playlistVisible() { return read("Windows", "PlaylistVisible", true).toBool(); }
    void setPlaylistVisible(bool value) { write("Windows", "PlaylistVisible", value, WindowsPart); }
    bool playlistWithPlayerVisible() { return read("Windows", "PlaylistWithPlayerVisible", true).toBool(); }
    void setPlaylistWithPlayerVisible(bool value)
    {
        write("Windows", "PlaylistWithPlayerVisible", value, WindowsPart);
    }
    bool equalizerVisible() { return read("Windows", "EqualizerVisible", true).toBool(); }
    void setEqualizerVisible(bool value) { write("Windows", "EqualizerVisible", value, WindowsPart); }
    bool equalizerWithPlayerVisible() { return read("Windows", "EqualizerWithPlayerVisible", true).toBool(); }
    void setEqualizerWithPlayerVisible(bool value)
    {
        write("Windows", "EqualizerWithPlayerVisible", value, WindowsPart);
    }
    int playlistState() { return read("Windows", "PlaylistState").toInt(); }
    void setPlaylistState(int value) { write("Windows", "PlaylistState", value, WindowsPart); }
    int equalizerState() { return read("Windows", "EqualizerState").toInt(); }
    void setEqualizerState(int value) { write("Windows", "EqualizerState", value, WindowsPart); }
    int playlistMasterWindow() { return read("Windows", "PlaylistMasterWindow").toInt(); }
    void setPlaylistMasterWindow(int value) { write("Windows", "PlaylistMasterWindow", value, WindowsPart); }
    int equalizerMasterWindow() { return read("Windows", "EqualizerMasterWindow").toInt(); }
    void setEqualizerMasterWindow(int value)
    {
        write("Windows", "EqualizerMasterWindow", value, WindowsPart);
    }
    int playlistUniteSides() { return read("Windows", "PlaylistUniteSides").toInt(); }
    void setPlaylistUniteSides(int value) { write("Windows", "PlaylistUniteSides", value, WindowsPart); }
    int equalizerUniteSides() { return read("Windows", "EqualizerUniteSides").toInt(); }
    void setEqualizerUniteSides(int value) { write("Windows", "EqualizerUniteSides", value, WindowsPart); }
    QRect trayWindowGeometry() { return read("Windows", "TrayWindowGeometry").toRect(); }
    void setTrayWindowGeometry(const QRect &value)
    {
        write("Windows", "TrayWindowGeometry", value, WindowsPart);
    }
    bool trayWindowVisible() { return read("Windows", "TrayWindowVisible").toBool(); }
    void setTrayWindowVisible(bool value) { write("Windows", "TrayWindowVisible", value, WindowsPart); }
    QRect informationWindowGeometry() { return read("Windows", "InformationWindowGeometry").toRect(); }
    void setInformationWindowGeometry(const QRect &value)
    {
        write("Windows", "InformationWindowGeometry", value, WindowsPart);
    }
    bool playerMinimized() { return read("Windows", "PlayerMinimized").toBool(); }
    void setPlayerMinimized(bool value) { write("Windows", "PlayerMinimized", value, WindowsPart); }

    // "Internet"
    int internetConnectionType() { return read("Internet", "InternetConnectionType", 0).toInt(); }
    void setInternetConnectionType(int value)
    {
        write("Internet", "InternetConnectionType", value, InternetPart);
    }
    QString internetProxyServer() { return read("Internet", "InternetProxyServer").toString(); }
    void setInternetProxyServer(const QString &value)
    {
        write("Internet", "InternetProxyServer", value, InternetPart);
    }
    int internetProxyPort() { return read("Internet", "InternetProxyPort", 80).toInt(); }
    void setInternetProxyPort(int value) { write("Internet", "InternetProxyPort", value, InternetPart); }
    bool internetProxyAuthRequired() { return read("Internet", "InternetProxyAuthRequied", false).toBool(); }
    void setInternetProxyAuthRequired(bool value)
    {
        write("Internet", "InternetProxyAuthRequied", value, InternetPart);
    }
    QString internetProxyUsername() { return read("Internet", "InternetProxyUsername").toString(); }
    void setInternetProxyUsername(const QString &value)
    {
        write("Internet", "InternetProxyUsername", value, InternetPart);
    }
    QString internetProxyPassword() { return read("Internet", "InternetProxyPassword").toString(); }
    void setInternetProxyPassword(const QString &value)
    {
        write("Internet", "InternetProxyPassword", value, InternetPart);
    }
    QString internetUserAgent() { return read("Internet", "InternetUserAgent").toString(); }
    void setInternetUserAgent(const QString &value)
    {
        write("Internet", "InternetUserAgent", value, InternetPart);
    }

    // "Sound"
    QUuid soundEngine() { return QUuid(read("Sound", "Engine").toString()); }
    void setSoundEngine(const QUuid &value) { write("Sound", "Engine", value.toString(), SoundPart); }
    int volume() { return read("Sound", "Volume", 80).toInt(); }
    void setVolume(int value) { write("Sound", "Volume", value, SoundPart); }
    int balance() { return read("Sound", "Balance", 0).toInt(); }
    void setBalance(int value) { write("Sound", "Balance", value, SoundPart); }
    bool mute() { return read("Sound", "Mute", false).toBool(); }
    void setMute(bool value) { write("Sound", "Mute", value, SoundPart); }
    // The sound engine's output device number; -1, the default, is the
    // system's default device.
    int outputDriver() { return read("Sound", "OutputDriver", -1).toInt(); }
    void setOutputDriver(int value) { write("Sound", "OutputDriver", value, SoundPart); }
    bool channelsInversion() { return read("Sound", "ChannelsInversion", false).toBool(); }
    void setChannelsInversion(bool value) { write("Sound", "ChannelsInversion", value, SoundPart); }
    bool fadeInVolumeAtTrackBegin() { return read("Sound", "FadeInVolumeAtTrackBegin", true).toBool(); }
    int fadeInVolumeAtTrackBeginInterval()
    {
        return read("Sound", "FadeInVolumeAtTrackBeginInterval", 1000).toInt();
    }
    bool smoothVolumeChanging() { return read("Sound", "SmoothVolumeChanging", true).toBool(); }

    // "Skin"
    QString currentSkinName()
    {
        return read("Skin", "CurrentSkinName", QStringLiteral("Default")).toString();
    }
    void setCurrentSkinName(const QString &value) { write("Skin", "CurrentSkinName", value, SkinPart); }
    QColor skinColor() { return read("Skin", "SkinColor").value<QColor>(); }
    void setSkinColor(const QColor &value) { write("Skin", "SkinColor", value, SkinColorPart); }
    bool styleEnabled() { return read("Skin", "StyleEnabled").toBool(); }
    bool fontsEnabled() { return read("Skin", "FontsEnabled").toBool(); }

    // "Playlist"
    bool shuffle() { return read("Playlist", "Shuffle", false).toBool(); }
    void setShuffle(bool value) { write("Playlist", "Shuffle", value, PlaylistPart); }
    bool repeat() { return read("Playlist", "Repeat", false).toBool(); }
    void setRepeat(bool value) { write("Playlist", "Repeat", value, PlaylistPart); }
    int currentPlaylist() { return read("Playlist", "CurrentPlaylist", -1).toInt(); }
    void setCurrentPlaylist(int value) { write("Playlist", "CurrentPlaylist", value, PlaylistPart); }
    int activePlaylist() { return read("Playlist", "ActivePlaylist", -1).toInt(); }
    void setActivePlaylist(int value) { write("Playlist", "ActivePlaylist", value, PlaylistPart); }
    int currentTrack() { return read("Playlist", "CurrentTrack", -1).toInt(); }
    void setCurrentTrack(int value) { write("Playlist", "CurrentTrack", value, PlaylistPart); }
    int currentTrackPosition() { return read("Playlist", "CurrentTrackPosition", 0).toInt(); }
    void setCurrentTrackPosition(int value)
    {
        write("Playlist", "CurrentTrackPosition", value, PlaylistPart);
    }

    // "Equalizer"
    bool equalizerEnabled() { return read("Equalizer", "EqualizerEnabled", false).toBool(); }
    void setEqualizerEnabled(bool value) { write("Equalizer", "EqualizerEnabled", value, EqualizerPart); }
    int preamp() { return read("Equalizer", "Preamp", 0).toInt(); }
    void setPreamp(int value) { write("Equalizer", "Preamp", value, EqualizerPart); }
    QString currentPreset()
    {
        return read("Equalizer", "CurrentPreset", QStringLiteral("Custom")).toString();
    }
    void setCurrentPreset(const QString &value) { write("Equalizer", "CurrentPreset", value, EqualizerPart); }
    QString presets() { return read("Equalizer", "Presets").toString(); }
    void setPresets(const QString &value) { write("Equalizer", "Presets", value, EqualizerPart); }

    // "SoundEffects": one strength and one switch per sound-effect bit
    int effectValue(int effect) { return read("SoundEffects", effectKey("EffectValue_", effect)).toInt(); }
    void setEffectValue(int effect, int value)
    {
        write("SoundEffects", effectKey("EffectValue_", effect), value, SoundEffectsPart);
    }
    bool effectEnabled(int effect)
    {
        return read("SoundEffects", effectKey("EffectEnabled_", effect)).toBool();
    }
    void setEffectEnabled(int effect, bool value)
    {
        write("SoundEffects", effectKey("EffectEnabled_", effect), value, SoundEffectsPart);
    }

    // "Plugins"
    QByteArray pluginsData() { return read("Plugins", "PluginsData").toByteArray(); }
    void setPluginsData(const QByteArray &value) { write("Plugins", "PluginsData", value, PluginsPart); }

    // "Hotkeys"
    QByteArray hotkeysData() { return read("Hotkeys", "HotkeysData").toByteArray(); }
    void setHotkeysData(const QByteArray &value) { write("Hotkeys", "HotkeysData", value, HotkeysPart); }
    bool hotkeysEnabled() { return read("Hotkeys", "HotkeysEnabled", true).toBool(); }
    void setHotkeysEnabled(bool value) { write("Hotkeys", "HotkeysEnabled", value, HotkeysPart); }

    // "AdvancedStartupAndShutdown"
    int startupBehavior() { return read("AdvancedStartupAndShutdown", "StartupBehavior", 1).toInt(); }
    void setStartupBehavior(int value)
    {
        write("AdvancedStartupAndShutdown", "StartupBehavior", value, AdvancedStartupAndShutdownPart);
    }
    int startupVolumeBehavior()
    {
        return read("AdvancedStartupAndShutdown", "StartupVolumeBehavior", 2).toInt();
    }
    void setStartupVolumeBehavior(int value)
    {
        write("AdvancedStartupAndShutdown", "StartupVolumeBehavior", value, AdvancedStartupAndShutdownPart);
    }
    int startupVolume() { return read("AdvancedStartupAndShutdown", "StartupVolume", 80).toInt(); }
    void setStartupVolume(int value)
    {
        write("AdvancedStartupAndShutdown", "StartupVolume", value, AdvancedStartupAndShutdownPart);
    }
    int playbackStatus() { return read("AdvancedStartupAndShutdown", "PlaybackStatus", 1).toInt(); }
    void setPlaybackStatus(int value)
    {
        write("AdvancedStartupAndShutdown", "PlaybackStatus", value, PlaylistPart);
    }

    // "AdvancedInterface"
    bool showTrackInfo() { return read("AdvancedInterface", "ShowTrackInfo", true).toBool(); }
    void setShowTrackInfo(bool value)
    {
        write("AdvancedInterface", "ShowTrackInfo", value, AdvancedInterfacePart);
    }
    int trackInfoAnimation() { return read("AdvancedInterface", "TrackInfoAnimation", 1).toInt(); }
    void setTrackInfoAnimation(int value)
    {
        write("AdvancedInterface", "TrackInfoAnimation", value, AdvancedInterfacePart);
    }
    int showTrackInfoTime() { return read("AdvancedInterface", "ShowTrackInfoTime", 5000).toInt(); }
    void setShowTrackInfoTime(int value)
    {
        write("AdvancedInterface", "ShowTrackInfoTime", value, AdvancedInterfacePart);
    }
    int creeplineDirection() { return read("AdvancedInterface", "CreeplineDirection", 2).toInt(); }
    void setCreeplineDirection(int value)
    {
        write("AdvancedInterface", "CreeplineDirection", value, AdvancedInterfacePart);
    }
    QString creeplineStandardTrackTemplate()
    {
        return read("AdvancedInterface", "CreeplineStandardTrackTemplate",
                    QStringLiteral(".:: {LH} :: {AT} - {TL} :: {SR} :: {BT} ::."))
            .toString();
    }
    void setCreeplineStandardTrackTemplate(const QString &value)
    {
        write("AdvancedInterface", "CreeplineStandardTrackTemplate", value, AdvancedInterfacePart);
    }
    QString creeplineStreamTrackTemplate()
    {
        return read("AdvancedInterface", "CreeplineStreamTrackTemplate",
                    QStringLiteral(".:: {ST} :: {AT} - {TL} :: {SR} :: {BT} ::."))
            .toString();
    }
    void setCreeplineStreamTrackTemplate(const QString &value)
    {
        write("AdvancedInterface", "CreeplineStreamTrackTemplate", value, AdvancedInterfacePart);
    }
    int slidersSensitivity() { return read("AdvancedInterface", "SlidersSansability", 5).toInt(); }
    void setSlidersSensitivity(int value)
    {
        write("AdvancedInterface", "SlidersSansability", value, AdvancedInterfacePart);
    }
    int minimizeButtonAction() { return read("AdvancedInterface", "MinimizeButtonAction", 1).toInt(); }
    void setMinimizeButtonAction(int value)
    {
        write("AdvancedInterface", "MinimizeButtonAction", value, AdvancedInterfacePart);
    }
    int closeButtonAction() { return read("AdvancedInterface", "CloseButtonAction", 1).toInt(); }
    void setCloseButtonAction(int value)
    {
        write("AdvancedInterface", "CloseButtonAction", value, AdvancedInterfacePart);
    }
    bool switchOnDoubleClick() { return read("AdvancedInterface", "SwitchOnDoubleClick", true).toBool(); }
    void setSwitchOnDoubleClick(bool value)
    {
        write("AdvancedInterface", "SwitchOnDoubleClick", value, AdvancedInterfacePart);
    }
    int traySingleClickAction() { return read("AdvancedInterface", "TraySingleClickAction", 1).toInt(); }
    void setTraySingleClickAction(int value)
    {
        write("AdvancedInterface", "TraySingleClickAction", value, AdvancedInterfacePart);
    }
    int trayDoubleClickAction() { return read("AdvancedInterface", "TrayDoubleClickAction", 3).toInt(); }
    void setTrayDoubleClickAction(int value)
    {
        write("AdvancedInterface", "TrayDoubleClickAction", value, AdvancedInterfacePart);
    }

    // "AdvancedPlaylist"
    int trackAdditionAction() { return read("AdvancedPlaylist", "TrackAdditionAction", 1).toInt(); }
    void setTrackAdditionAction(int value)
    {
        write("AdvancedPlaylist", "TrackAdditionAction", value, AdvancedPlaylistPart);
    }
    bool startPlayOnTrackAdd() { return read("AdvancedPlaylist", "StartPlayOnTrackAdd", false).toBool(); }
    void setStartPlayOnTrackAdd(bool value)
    {
        write("AdvancedPlaylist", "StartPlayOnTrackAdd", value, AdvancedPlaylistPart);
    }
    int trackOpenAction() { return read("AdvancedPlaylist", "TrackOpenAction", 2).toInt(); }
    void setTrackOpenAction(int value)
    {
        write("AdvancedPlaylist", "TrackOpenAction", value, AdvancedPlaylistPart);
    }
    bool startPlayOnTrackOpen() { return read("AdvancedPlaylist", "StartPlayOnTrackOpen", true).toBool(); }
    void setStartPlayOnTrackOpen(bool value)
    {
        write("AdvancedPlaylist", "StartPlayOnTrackOpen", value, AdvancedPlaylistPart);
    }
    bool playlistItemShowTime() { return read("AdvancedPlaylist", "PlaylistItemShowTime", true).toBool(); }
    void setPlaylistItemShowTime(bool value)
    {
        write("AdvancedPlaylist", "PlaylistItemShowTime", value, AdvancedPlaylistPart);
    }
    bool playlistItemShowRating()
    {
        return read("AdvancedPlaylist", "PlaylistItemShowRating", true).toBool();
    }
    void setPlaylistItemShowRating(bool value)
    {
        write("AdvancedPlaylist", "PlaylistItemShowRating", value, AdvancedPlaylistPart);
    }
    bool playlistItemShowSecondLine()
    {
        return read("AdvancedPlaylist", "PlaylistItemShowSecondLine", true).toBool();
    }
    void setPlaylistItemShowSecondLine(bool value)
    {
        write("AdvancedPlaylist", "PlaylistItemShowSecondLine", value, AdvancedPlaylistPart);
    }
    bool playlistItemShowSwitcher()
    {
        return read("AdvancedPlaylist", "PlaylistItemShowSwitcher", true).toBool();
    }
    void setPlaylistItemShowSwitcher(bool value)
    {
        write("AdvancedPlaylist", "PlaylistItemShowSwitcher", value, AdvancedPlaylistPart);
    }
    int playlistItemSecondLineTransparency()
    {
        return read("AdvancedPlaylist", "PlaylistItemSecondLineTransparency", 40).toInt();
    }
    void setPlaylistItemSecondLineTransparency(int value)
    {
        write("AdvancedPlaylist", "PlaylistItemSecondLineTransparency", value, AdvancedPlaylistPart);
    }
    QString playlistItemFirstLineTemplate()
    {
        return read("AdvancedPlaylist", "PlaylistItemFirstLineTemplate", QStringLiteral("{TL} - {AT}"))
            .toString();
    }
    void setPlaylistItemFirstLineTemplate(const QString &value)
    {
        write("AdvancedPlaylist", "PlaylistItemFirstLineTemplate", value, AdvancedPlaylistPart);
    }
    QString playlistItemSecondLineTemplate()
    {
        return read("AdvancedPlaylist", "PlaylistItemSecondLineTemplate",
                    QStringLiteral("{FS} :: {SR}, {BT}"))
            .toString();
    }
    void setPlaylistItemSecondLineTemplate(const QString &value)
    {
        write("AdvancedPlaylist", "PlaylistItemSecondLineTemplate", value, AdvancedPlaylistPart);
    }

    // "Language"
    QString languageCode() { return read("Language", "LanguageCode", QStringLiteral("en")).toString(); }
    void setLanguageCode(const QString &value) { write("Language", "LanguageCode", value, LanguagePart); }

    // A reader refused a stored value and uses defaults in its place (the
    // hot keys their document, the plug-in manager its records): what names
    // the value ("Hotkeys/HotkeysData"), why is the reason for the user. A
    // copy of the file is kept as ".damaged" and the reset logged and told
    // on screen; usable, the part the reader could use (the plug-in records
    // before the damage), replaces the value, or without it the value is
    // removed, so that the next save stores what is in force and the next
    // start tells nothing. A value no longer stored is not told.
    void reportUnreadable(const QString &what, const QString &why, const QVariant &usable = QVariant());

public Q_SLOTS:
    // Writes the file now and waits for the disk; false when it cannot be
    // written (told, and tried again two seconds later).
    bool saveAll();

Q_SIGNALS:
    void settingsChanged(int part);

private:
    // Loads the settings file, setting aside what of it cannot be used.
    void readSettingsFile();
    // Copies the settings file aside, once a run: every value reset in a run
    // was in the file as it was read. The sentence on the copy for the user.
    QString keptCopy();
    // Tells of a reset, with the sentence on the file kept.
    void tellReset(const QString &text, const QString &kept);
    // The writer's report of a save, on its thread.
    void onWritten(bool written, const QString &failure);
    // After a failed save: the next try in a few seconds.
    void retrySave();
    static QString effectKey(const char *prefix, int effect);
    QVariant read(const char *groupName, const QString &key, const QVariant &defaultValue = QVariant());
    void write(const char *groupName, const QString &key, const QVariant &value, int part);
    void scheduleSave();
    // The timer's save: hands the encoded document to the writer thread.
    void saveInBackground();
    QByteArray encoded();

    static KcPlayerSettings *self;

    // Made before the store (so in its thread) and disposed of after it.
    KcFailureNotices *const notices;
    // The last save failed (set on the writer's thread).
    std::atomic<bool> saveFailing = false;
    // The retry after a failed save, from the writer's thread to this one.
    KcHandOverTarget retries{this};
    // Last: its thread reports to the members above.
    KcBackgroundFileWriter writer;

    QTimer saveTimer;
    // A change that was not silent waits for the running save timer.
    bool changeDue = false;
    int pending = 0;
    // Depth of nested beginChanges() calls.
    int batch = 0;
    // Set by SilentChanges.
    bool silent = false;
    // keptCopy()'s sentence, once the copy is made.
    QString copySentence;
};

#endif // KCPLAYERSETTINGS_H
