// Times one full save of the settings store ("global.data", compressed and
// enciphered) holding every key of the catalogue and 60 equalizer presets.
// settings_encode_ms is the in-memory part (print, compress, encipher); the
// rest of a save is the atomic replacement of the file, flushed to disk.
// Runs in a temporary HOME so that it never touches real settings.

#include "core/kcplayersettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

// Only changes the store in memory; nothing reaches the disk until main() saves it. The values are
// fixed except the sound engine's id, so the amount of data stays comparable from run to run.
void fillCatalogue(KcPlayerSettings &s)
{
    const QRect rect(100, 120, 640, 480);
    s.setLaunchOnStartup(true);
    s.setCheckUpdatesDaily(true);
    s.setStartupMode(2);
    s.setPlayerGeometry(rect);
    s.setPlaylistGeometry(rect);
    s.setEqualizerGeometry(rect);
    s.setTrayWindowGeometry(rect);
    s.setInformationWindowGeometry(rect);
    s.setPlayerVisible(false);
    s.setPlayerAfterTrayVisible(false);
    s.setPlaylistVisible(false);
    s.setPlaylistWithPlayerVisible(false);
    s.setEqualizerVisible(false);
    s.setEqualizerWithPlayerVisible(false);
    s.setPlaylistState(1);
    s.setEqualizerState(1);
    s.setPlaylistMasterWindow(1);
    s.setEqualizerMasterWindow(1);
    s.setPlaylistUniteSides(4);
    s.setEqualizerUniteSides(8);
    s.setTrayWindowVisible(true);
    s.setPlayerMinimized(true);
    s.setInternetConnectionType(2);
    s.setInternetProxyServer("proxy.example.org");
    s.setInternetProxyPort(3128);
    s.setInternetProxyAuthRequired(true);
    s.setInternetProxyUsername(QString::fromUtf8("пользователь"));
    s.setInternetProxyPassword("secret");
    s.setInternetUserAgent("Kestrella/2012.1");
    // A new random id on each run, so the printed and enciphered bytes differ between runs even
    // though the other values stay the same.
    s.setSoundEngine(QUuid::createUuid());
    s.setVolume(64);
    s.setBalance(-10);
    s.setMute(true);
    s.setOutputDriver(1);
    s.setChannelsInversion(true);
    s.setCurrentSkinName("Default");
    s.setSkinColor(QColor(10, 20, 30));
    s.setShuffle(true);
    s.setRepeat(true);
    s.setCurrentPlaylist(3);
    s.setActivePlaylist(3);
    s.setCurrentTrack(42);
    s.setCurrentTrackPosition(123000);
    s.setEqualizerEnabled(true);
    s.setPreamp(3);
    // Names one of the presets generated at the end of this function: the loop there gives i = 7
    // exactly this name.
    s.setCurrentPreset(QString::fromUtf8("Пресет 7"));
    // Doubling walks the eight single-bit values 1, 2, 4 up to 128. The remainder keeps each
    // stored value below 100: 64 stays 64, while 128 becomes 28.
    for (int effect = 1; effect <= 128; effect *= 2) {
        s.setEffectValue(effect, effect % 100);
        s.setEffectEnabled(effect, true);
    }
    // 1200 bytes of one repeated letter, which compress to almost nothing; this and the hotkeys
    // block below add far more to the printing work than to the file size.
    s.setPluginsData(QByteArray(40 * 30, 'p'));
    s.setHotkeysData(QByteArray(4000, 'h'));
    s.setHotkeysEnabled(false);
    s.setStartupBehavior(2);
    s.setStartupVolumeBehavior(1);
    s.setStartupVolume(50);
    s.setPlaybackStatus(2);
    s.setShowTrackInfo(false);
    s.setTrackInfoAnimation(2);
    s.setShowTrackInfoTime(3000);
    s.setCreeplineDirection(1);
    s.setCreeplineStandardTrackTemplate("{AT} - {TL}");
    s.setCreeplineStreamTrackTemplate("{ST}");
    s.setSlidersSensitivity(3);
    s.setMinimizeButtonAction(2);
    s.setCloseButtonAction(2);
    s.setSwitchOnDoubleClick(false);
    s.setTraySingleClickAction(2);
    s.setTrayDoubleClickAction(1);
    s.setTrackAdditionAction(2);
    s.setStartPlayOnTrackAdd(true);
    s.setTrackOpenAction(1);
    s.setStartPlayOnTrackOpen(false);
    s.setPlaylistItemShowTime(false);
    s.setPlaylistItemShowRating(false);
    s.setPlaylistItemShowSecondLine(false);
    s.setPlaylistItemShowSwitcher(false);
    s.setPlaylistItemSecondLineTransparency(60);
    s.setPlaylistItemFirstLineTemplate("{NR}. {TL}");
    s.setPlaylistItemSecondLineTemplate("{AM}");
    s.setLanguageCode("ru");

    QStringList presets;
    // Each preset is one record of 19 comma-separated fields, the name and then 18 bands, and the
    // records are joined by '|'. Neither separator occurs in the generated names or numbers.
    for (int i = 0; i < 60; ++i) {
        QStringList preset{QString::fromUtf8("Пресет %1").arg(i)};
        // Band values run from -12 to 12 and wrap round: preset 20 has 20 % 25 - 12 = 8 in band 0,
        // reaches 12 in band 4 and drops to -12 in band 5.
        for (int band = 0; band < 18; ++band)
            preset << QString::number((i + band) % 25 - 12);
        presets << preset.join(',');
    }
    s.setPresets(presets.join('|'));
}

} // namespace

int main(int argc, char **argv)
{
    // Declared first so that it is destroyed last, after the settings and the application. HOME
    // has to be changed before either is constructed, or a path worked out during construction
    // could still point at the real home.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);

    KcPlayerSettings settings;
    fillCatalogue(settings);

    constexpr int runs = 200;
    std::vector<double> encodeTimes;
    encodeTimes.reserve(runs);
    // The buffer is new in each pass, so every run pays for its allocation as well. The clock is
    // read before push_back stores the figure, which keeps the vector out of the timing.
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        QByteArray out;
        settings.save(out, true);
        encodeTimes.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(encodeTimes.begin(), encodeTimes.end());

    std::vector<double> times;
    times.reserve(runs);
    // A failed save ends the program with status 1 before any figure is printed, so partial
    // results never appear.
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        if (!settings.saveAll())
            return 1;
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());

    // Read after the last save, so it is the size of the finished file on disk.
    std::printf("file_bytes: %lld\n", QFile(home.path() + "/.Kestrella/global.data").size());
    std::printf("settings_encode_ms: %.3f\n", encodeTimes[runs / 2]);
    std::printf("settings_save_min_ms: %.3f\n", times.front());
    // Index 180 of the 200 sorted times, so 19 runs lie above it. The median at index 100 is
    // likewise an element of the list, not a mean of the two middle ones.
    std::printf("settings_save_p90_ms: %.3f\n", times[runs * 9 / 10]);
    std::printf("settings_save_ms: %.3f\n", times[runs / 2]);
    return 0;
}
