// radio_memory [SECONDS] [--files | --fast-titles]: plays a local station
// for SECONDS (default 600) through the sound-engine plug-in as the player
// drives it (poll every 33 ms, play on readyToPlay), with a new StreamTitle
// every second, and prints the resident memory once a minute. With
// --fast-titles the station sends its metadata every 512 bytes, each with a
// new title (about 30 a second; title_changes says how many the engine
// told, which on the silent device is fewer), so that what a title change
// costs shows in minutes. With --files it plays a playlist of local files in a loop instead
// (a new file each time one ends), for the same figures. Headless: uses the
// silent device unless KC_AUDIO_DEVICE says otherwise. Needs ffmpeg for the
// MP2 tones.
//
// Lines: rss_minute_N_mb and anon_minute_N_mb for every minute (resident
// memory, and its anonymous part: the heap and the rings, without the pages
// of mapped libraries, which the kernel drops and reads again as it likes),
// rss_after_warmup_mb (30 s), rss_end_mb, rss_growth_mb (end minus warm-up)
// and, for runs of more than ten minutes, rss_spread_after_10min_mb and
// anon_spread_after_10min_mb (largest minus smallest sample from minute 10
// on, the end included).

#include "bench/playlists/processfigures.h"
#include "tests/platform/net/icytestserver.h"

#include "sdk/kasoundengineplugin.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPluginLoader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "tests/fixtures/kcbuildtree.h"
#include <algorithm>
#include <cstdio>
#include <memory>

namespace
{

// A field of /proc/self/status in MB ("VmRSS", "RssAnon"); 0 when unread.
double statusMb(const QByteArray &field)
{
    return std::max(statusKb(field), 0L) / 1024.0;
}

double residentMb()
{
    return statusMb("VmRSS");
}

double anonymousMb()
{
    return statusMb("RssAnon");
}

// Largest minus smallest sample from minute 10 on, and end.
double spreadAfterTenMinutes(const QList<double> &minutes, double end)
{
    QList<double> late = minutes.mid(9);
    late << end;
    const auto [low, high] = std::minmax_element(late.begin(), late.end());
    return *high - *low;
}

// An MP2 tone of seconds at frequency, written to file.
bool writeTone(const QString &file, int frequency, int seconds)
{
    QProcess ffmpeg;
    ffmpeg.start(
        QStringLiteral("ffmpeg"),
        {"-v", "error", "-y", "-f", "lavfi", "-i",
         QStringLiteral("sine=frequency=%1:sample_rate=44100:duration=%2").arg(frequency).arg(seconds), "-ac",
         "2", "-c:a", "mp2", "-b:a", "128k", "-f", "mp2", file});
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
}

QByteArray tone()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tone.mp2"));
    QFile mp2(file);
    if (!writeTone(file, 440, 30) || !mp2.open(QIODevice::ReadOnly))
        return QByteArray();
    return mp2.readAll();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("KC_AUDIO_DEVICE"))
        qputenv("KC_AUDIO_DEVICE", "nosound");
    QCoreApplication app(argc, argv);
    registerSoundEngineMetaTypes();
    const QStringList args = app.arguments();
    const bool files = args.contains(QStringLiteral("--files"));
    const bool fastTitles = args.contains(QStringLiteral("--fast-titles"));
    const int seconds =
        args.size() > 1 && !args[1].startsWith(QLatin1String("--")) ? std::max(35, args[1].toInt()) : 600;

    QPluginLoader loader(kctree::bin("/plugins/bassengine.so"));
    auto *engine = dynamic_cast<KaSoundEnginePlugin *>(loader.instance());
    if (!engine || !engine->init()) {
        std::fprintf(stderr, "radio_memory: no engine: %s\n", qPrintable(loader.errorString()));
        return 1;
    }

    std::unique_ptr<IcyTestServer> server;
    QTemporaryDir folder;
    QStringList playlist;
    if (files) {
        for (int i = 0; i < 4; ++i) {
            const QString file = folder.filePath(QStringLiteral("tone%1.mp2").arg(i));
            if (!writeTone(file, 330 + 110 * i, 20)) {
                std::fprintf(stderr, "radio_memory: ffmpeg could not make the tones\n");
                return 1;
            }
            playlist << file;
        }
    } else {
        const QByteArray payload = tone();
        if (payload.isEmpty()) {
            std::fprintf(stderr, "radio_memory: ffmpeg could not make the tone\n");
            return 1;
        }
        server = std::make_unique<IcyTestServer>(payload);
        server->bytesPerSecond = 16000;
        server->burstBytes = 64000;
        server->titlePeriodMs = fastTitles ? 1 : 1000;
        if (fastTitles)
            server->metaIntervalBytes = 512;
        // The station outlives the run.
        server->lifetimeMs = (seconds + 60) * 1000;
    }

    int titles = 0;
    int opened = 0;
    QString lastTitle;
    QObject::connect(&engine->connector, &KcSoundEngineConnector::streamInfoReceived, &app,
                     [&](const QMap<KeTagName, QString> &tags) {
                         if (tags.value(TagTitle) != lastTitle) {
                             lastTitle = tags.value(TagTitle);
                             ++titles;
                         }
                     });
    bool opening = false;
    QObject::connect(&engine->connector, &KcSoundEngineConnector::readyToPlay, &app, [&] {
        opening = false;
        engine->setPosition(0, UnitMilliseconds);
        engine->play();
    });
    const auto openNext = [&] {
        opening = true;
        engine->open(files ? playlist.at(opened % playlist.size())
                           : QString::fromLatin1(server->url("/stream")));
        ++opened;
    };

    double warm = 0;
    QList<double> minutes;
    QList<double> anonymous;
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &app, [&] {
        engine->poll();
        // A file that ended has no position; the next one follows, as in a playlist.
        if (files && !opening && engine->position(UnitSeconds) == -1)
            openNext();
        if (warm == 0 && clock.elapsed() >= 30000)
            warm = residentMb();
        if (clock.elapsed() >= qint64(minutes.size() + 1) * 60000) {
            minutes << residentMb();
            anonymous << anonymousMb();
            std::printf("rss_minute_%lld_mb: %.1f\n", qlonglong(minutes.size()), minutes.last());
            std::printf("anon_minute_%lld_mb: %.2f\n", qlonglong(anonymous.size()), anonymous.last());
            std::fflush(stdout);
        }
        if (clock.elapsed() >= qint64(seconds) * 1000)
            app.quit();
    });
    tick.start(33);
    openNext();
    app.exec();

    const double end = residentMb();
    const double anonymousEnd = anonymousMb();
    const bool playing = engine->state() == StatePlaying;
    engine->stop();
    engine->release();
    std::printf("mode: %s\n", files ? "files" : fastTitles ? "station, fast titles" : "station");
    std::printf("seconds: %d\n", seconds);
    std::printf("title_changes: %d\n", titles);
    std::printf("opens: %d\n", opened);
    std::printf("playing_at_end: %d\n", playing ? 1 : 0);
    std::printf("rss_after_warmup_mb: %.1f\n", warm);
    std::printf("rss_end_mb: %.1f\n", end);
    std::printf("rss_growth_mb: %.2f\n", end - warm);
    std::printf("anon_end_mb: %.2f\n", anonymousEnd);
    if (minutes.size() > 10) {
        std::printf("rss_spread_after_10min_mb: %.2f\n", spreadAfterTenMinutes(minutes, end));
        std::printf("anon_spread_after_10min_mb: %.2f\n", spreadAfterTenMinutes(anonymous, anonymousEnd));
    }
    return 0;
}
