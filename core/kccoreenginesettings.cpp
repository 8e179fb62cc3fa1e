// KcCoreEngine: the settings it applies (engine, sound, effects, playlists,
// start-up, plug-ins, language, equalizer, proxy, login start, update
// check), and the playlist choices it stores.
#include "core/kccoreengine.h"

#include "common/kcsystemfunctions.h"
#include "common/kcupdatesmanager.h"
#include "core/kccoreengineshared.h"
#include "core/kccorelog.h"
#include "core/kcplayersettings.h"
#include "core/kesettingspart.h"
#include "core/kifileassociations.h"
#include "host/kclanguagemanager.h"
#include "host/kcpluginmanager.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/playlist/kcplaylistmanager.h"
#include "sdk/keplugintype.h"

using kccore::soundEngine;
using library::audio::KcAudioLibrary;
using playlist::KcPlaylistManager;

void KcCoreEngine::onActivePlaylistChanged(ulong id)
{
    if (applying)
        return;
    applying = true;
    KcPlayerSettings::instance()->setActivePlaylist(int(id));
    applying = false;
}

void KcCoreEngine::onSelectedPlaylistChanged(ulong id)
{
    if (applying)
        return;
    applying = true;
    KcPlayerSettings::instance()->setCurrentPlaylist(int(id));
    applying = false;
}

void KcCoreEngine::onCurrentTrackChanged(int, int currentTrack)
{
    if (applying)
        return;
    applying = true;
    KcPlayerSettings::instance()->setCurrentTrack(currentTrack);
    applying = false;
}

void KcCoreEngine::applySettings(int parts)
{
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    KcPluginManager *plugins = KcPluginManager::instance();
    if (parts & GeneralPart) {
        setAutoStartEntry(settings->launchOnStartup());
        updater::KcUpdatesManager::instance()->setAutoCheck(settings->checkUpdatesDaily(), 1440);
    }
    if (parts & SoundPart)
        applySoundSettings();
    KaSoundEnginePlugin *engine = soundEngine();
    if ((parts & SoundEffectsPart) && engine) {
        static const int effects[] = {EffectChorus,  EffectDistortion, EffectEcho,
                                      EffectFlanger, EffectPitch,      EffectReverb};
        for (int effect : effects)
            engine->setEffectValue(effect, settings->effectValue(effect));
        for (int effect : effects)
            engine->setEffectEnabled(effect, settings->effectEnabled(effect));
    }
    if (parts & PlaylistPart) {
        KcPlaylistManager *playlists = KcPlaylistManager::instance();
        playlists->setActivePlaylist(ulong(settings->activePlaylist()));
        // Without a stored playlist that still exists (settings reset, a
        // temporary playlist gone) the active one is shown.
        const int selected = settings->currentPlaylist();
        if (!playlists->setSelectedPlaylist(ulong(selected))) {
            playlists->setSelectedPlaylist(playlists->activePlaylist());
            // The shown playlist takes the place of the one gone, so that this
            // is logged once and not at every start.
            if (selected != -1) {
                qCWarning(lcCore,
                          "KcCoreEngine::applySettings: \"Playlist/CurrentPlaylist\" names playlist %d, "
                          "which does not exist; the active one is shown",
                          selected);
                KcPlayerSettings::SilentChanges quietly(settings);
                settings->setCurrentPlaylist(int(playlists->selectedPlaylist()));
            }
        }
        playlists->setPlaybackMode(settings->shuffle() ? KePlaybackMode::Shuffle
                                                       : KePlaybackMode::Sequential);
    }
    if (parts == AllParts)
        applyStartupBehavior();
    if (parts & PluginsPart) {
        const QByteArray data = settings->pluginsData();
        if (!data.isNull() && !plugins->restoreSettings(data))
            settings->reportUnreadable(
                QStringLiteral("Plugins/PluginsData"),
                tr("a plug-in's stored settings are damaged and dropped with those after them"),
                plugins->saveSettings(false));
    }
    if (parts & LanguagePart) {
        const QString temporaryName = tr("Temp");
        KcLanguageManager *languages = KcLanguageManager::instance();
        languages->selectByCode(settings->languageCode());
        languages->apply();
        renameTemporaryPlaylists(temporaryName);
        if (associations)
            associations->reloadLibrary();
    }
    engine = soundEngine();
    if ((parts & EqualizerPart) && engine) {
        engine->setEqualizerEnabled(settings->equalizerEnabled());
        engine->setPreamp(settings->preamp());
    }
    if ((parts & InternetPart) && engine) {
        KcProxySettings proxy;
        proxy.enabled = settings->internetConnectionType() != 0;
        proxy.server = settings->internetProxyServer();
        proxy.port = settings->internetProxyPort();
        proxy.userName = settings->internetProxyUsername();
        proxy.password = settings->internetProxyPassword();
        proxy.userAgent = settings->internetUserAgent();
        engine->setProxy(proxy);
    }
}

void KcCoreEngine::renameTemporaryPlaylists(const QString &previousName)
{
    const QString name = tr("Temp");
    if (name == previousName)
        return;
    KcPlaylistManager *playlists = KcPlaylistManager::instance();
    const QMap<ulong, QString> all = playlists->playlists();
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        const auto playlist = playlists->playlist(it.key());
        if (playlist && playlist->temporary() && it.value() == previousName)
            playlists->renamePlaylist(it.key(), name);
    }
}

void KcCoreEngine::applySoundSettings()
{
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    KcPluginManager *plugins = KcPluginManager::instance();
    // An id that names no loaded engine (removed or replaced plug-in) falls
    // back to the first loaded one, as a missing id does; the stored id is
    // kept for when its engine comes back.
    const QUuid id = settings->soundEngine();
    const QList<QUuid> loaded = plugins->pluginIds(PluginTypeSoundEngine, true);
    // Once per id: the part is applied at every change of the volume.
    if (!id.isNull() && !loaded.contains(id) && std::exchange(warnedSoundEngine, id) != id)
        qCWarning(lcCore).noquote() << QStringLiteral(
                                           "KcCoreEngine::applySoundSettings: \"Sound/Engine\" names %1, "
                                           "which is no loaded sound engine; the first one plays")
                                           .arg(id.toString());
    if (!id.isNull() && loaded.contains(id))
        plugins->setActiveSoundEngine(id);
    else if (!loaded.isEmpty())
        plugins->setActiveSoundEngine(loaded.first());
    KaSoundEnginePlugin *engine = soundEngine();
    if (!engine) {
        KcAudioLibrary::instance()->setTagReader(nullptr);
        return;
    }
    engine->setSmoothVolumeChanging(settings->smoothVolumeChanging());
    engine->setFadeIn(settings->fadeInVolumeAtTrackBegin(), settings->fadeInVolumeAtTrackBeginInterval());
    // A stored device that is gone leaves the sound where it is: on the
    // default device the engine opened at start.
    const int device = settings->outputDriver();
    if (engine->device() != device && !engine->setDevice(device))
        qCWarning(lcCore,
                  "KcCoreEngine::applySoundSettings: output device %d is not available, playing on device %d",
                  device, engine->device());
    engine->setMuted(settings->mute());
    engine->setVolume(float(settings->volume() / 100.0));
    engine->setBalance(float(settings->balance() / 100.0));
    engine->setChannelsInversion(settings->channelsInversion());
}

void KcCoreEngine::applyStartupBehavior()
{
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    KcPlaylistManager *playlists = KcPlaylistManager::instance();
    const auto behavior = KeStartupBehavior(settings->startupBehavior());
    if (behavior == KeStartupBehavior::PlayFromBeginning) {
        playlists->setCurrentIndex(0);
        slotPlay();
    } else if (behavior == KeStartupBehavior::Resume) {
        // Only what was playing is resumed: its playlist must be the
        // active one still (a temporary one is gone with the last run), and
        // then no other playlist's row becomes current.
        const bool samePlaylist = ulong(settings->activePlaylist()) == playlists->activePlaylist();
        if (samePlaylist && playlists->setCurrentIndex(settings->currentTrack())) {
            resumeItem = playlists->currentItem();
            switch (settings->playbackStatus()) {
            case StatePlaying:
                onReady = OnReady::ResumePlaying;
                slotPlay();
                break;
            case StatePaused:
                onReady = OnReady::ResumePaused;
                slotPause();
                break;
            default:
                break;
            }
        }
    }
    KaSoundEnginePlugin *engine = soundEngine();
    if (KeStartupVolumeBehavior(settings->startupVolumeBehavior()) == KeStartupVolumeBehavior::SetVolume &&
        engine)
        engine->setVolume(float(settings->startupVolume() / 100.0));
}
