// radio_window_memory [SECONDS] [--fast-titles] [--popup-ms=N]: the real
// player program, its window shown under openbox with a tray (trayer) and
// the track pop-up on, plays a local station whose title changes every
// second for SECONDS (default 1200), and its resident memory is read once a
// minute. With --fast-titles the station sends a new title about 30 times a
// second, so that what a title costs the window shows in minutes. With
// --popup-ms the pop-up stays N ms (the player's default is 5000, longer
// than a title lasts): a short time makes it slide in and out for every
// title. Run it on a display
// of its own (scripts/with-xvfb build/bench/radio_window_memory); openbox and
// trayer are started here when present, the silent device plays. Needs
// ffmpeg for the MP2 tone.
//
// Lines: rss_minute_N_mb and anon_minute_N_mb for every minute (the
// player's resident memory, and its anonymous part), titles_sent (the
// station's title changes during the run), rss_end_mb, rss_growth_mb (end
// minus minute 1) and, for runs of more than ten minutes,
// rss_spread_after_10min_mb and anon_spread_after_10min_mb (largest minus
// smallest sample from minute 10 on, the end included) and
// anon_growth_per_hour_after_10min_mb (the anonymous part's least-squares
// slope from minute 10 on).

#include "bench/playlists/processfigures.h"
#include "common/kcxmlserializer.h"
#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/programfolder.h"
#include "tests/platform/net/icytestserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <signal.h>

namespace
{

// A field of /proc/PID/status in MB ("VmRSS", "RssAnon"); 0 when unread.
double statusMb(qint64 pid, const QByteArray &field)
{
    return std::max(statusKb(field, pid), 0L) / 1024.0;
}

double spread(QList<double> late)
{
    const auto [low, high] = std::minmax_element(late.begin(), late.end());
    return *high - *low;
}

// MB an hour: the least-squares slope of samples taken a minute apart.
double slopePerHour(const QList<double> &samples)
{
    const qsizetype n = samples.size();
    if (n < 2)
        return 0;
    double meanX = (n - 1) / 2.0;
    double meanY = 0;
    for (double y : samples)
        meanY += y / n;
    double numerator = 0;
    double denominator = 0;
    for (qsizetype x = 0; x < n; ++x) {
        numerator += (x - meanX) * (samples.at(x) - meanY);
        denominator += (x - meanX) * (x - meanX);
    }
    return numerator / denominator * 60;
}

QByteArray tone()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tone.mp2"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i",
                                            "sine=frequency=440:sample_rate=44100:duration=30", "-ac", "2",
                                            "-c:a", "mp2", "-b:a", "128k", "-f", "mp2", file});
    QFile mp2(file);
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0 || !mp2.open(QIODevice::ReadOnly))
        return QByteArray();
    return mp2.readAll();
}

// A helper program of the display (the window manager, the tray host), if
// installed; killed when the run ends.
std::unique_ptr<QProcess> helper(const QString &program, const QStringList &arguments)
{
    if (QStandardPaths::findExecutable(program).isEmpty()) {
        std::fprintf(stderr, "radio_window_memory: %s is not installed; running without it\n",
                     qPrintable(program));
        return nullptr;
    }
    auto started = std::make_unique<QProcess>();
    started->start(program, arguments);
    if (!started->waitForStarted(5000))
        return nullptr;
    QThread::sleep(2);
    return started;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool fastTitles = args.contains(QStringLiteral("--fast-titles"));
    const QString popup = args.filter(QStringLiteral("--popup-ms=")).value(0).mid(11);
    const int seconds =
        args.size() > 1 && !args[1].startsWith(QLatin1String("--")) ? std::max(65, args[1].toInt()) : 1200;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "radio_window_memory: no DISPLAY; run it through scripts/with-xvfb\n");
        return 1;
    }

    const QByteArray payload = tone();
    if (payload.isEmpty()) {
        std::fprintf(stderr, "radio_window_memory: ffmpeg could not make the tone\n");
        return 1;
    }
    IcyTestServer server(payload);
    server.bytesPerSecond = 16000;
    server.burstBytes = 64000;
    server.titlePeriodMs = fastTitles ? 33 : 1000;
    if (fastTitles)
        server.metaIntervalBytes = 512;
    server.lifetimeMs = (seconds + 120) * 1000;

    const auto windowManager = helper(QStringLiteral("openbox"), {});
    const auto trayHost =
        helper(QStringLiteral("trayer"), {"--edge", "bottom", "--widthtype", "pixel", "--width", "100"});

    ProgramFolder folder;
    if (!folder.make({kctree::bin("/plugins/bassengine.so"), kctree::bin("/plugins/tagprovider.so")}) ||
        !folder.useShippedSkin()) {
        std::fprintf(stderr, "radio_window_memory: the program folder could not be made\n");
        return 1;
    }
    // The pop-up shows every title; an Open plays at once.
    KcXmlSerializer settings(QStringLiteral("KestrellaSettings"));
    settings.setGroup(QStringLiteral("AdvancedInterface"));
    settings.setValue(QStringLiteral("ShowTrackInfo"), true);
    for (const QString &arg : args) {
        if (arg.startsWith(QLatin1String("--popup-ms=")))
            settings.setValue(QStringLiteral("ShowTrackInfoTime"), arg.mid(11).toInt());
    }
    settings.setGroup(QStringLiteral("AdvancedPlaylist"));
    settings.setValue(QStringLiteral("StartPlayOnTrackOpen"), true);
    if (!QDir().mkpath(folder.dataPath()) ||
        !settings.saveToFile(folder.dataPath() + QStringLiteral("/global.data"), true)) {
        std::fprintf(stderr, "radio_window_memory: the settings could not be written\n");
        return 1;
    }
    folder.setPlatform(QStringLiteral("xcb"));
    folder.environment.insert(QStringLiteral("KC_AUDIO_TAP"), QString());
    if (!folder.start({QString::fromLatin1(server.url("/stream"))})) {
        std::fprintf(stderr, "radio_window_memory: the player did not start\n");
        return 1;
    }
    const qint64 pid = folder.player()->processId();

    QList<double> minutes;
    QList<double> anonymous;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < qint64(seconds) * 1000 && folder.player()->state() == QProcess::Running) {
        folder.player()->waitForFinished(1000);
        folder.printedSoFar();
        if (clock.elapsed() >= qint64(minutes.size() + 1) * 60000) {
            minutes << statusMb(pid, "VmRSS");
            anonymous << statusMb(pid, "RssAnon");
            std::printf("rss_minute_%lld_mb: %.2f\n", qlonglong(minutes.size()), minutes.last());
            std::printf("anon_minute_%lld_mb: %.2f\n", qlonglong(anonymous.size()), anonymous.last());
            std::fflush(stdout);
        }
    }
    if (folder.player()->state() != QProcess::Running) {
        std::fprintf(stderr, "radio_window_memory: the player ended early:\n%s\n",
                     folder.output().constData());
        return 1;
    }
    const double end = statusMb(pid, "VmRSS");
    const double anonymousEnd = statusMb(pid, "RssAnon");
    const int status = folder.quit(20000);
    for (QProcess *started : {trayHost.get(), windowManager.get()}) {
        if (started) {
            started->kill();
            started->waitForFinished(5000);
        }
    }

    std::printf("quit_status: %d\n", status);
    std::printf("mode: %s\n", fastTitles ? "station, fast titles" : "station");
    std::printf("popup_ms: %s\n", popup.isEmpty() ? "5000" : qPrintable(popup));
    std::printf("seconds: %d\n", seconds);
    std::printf("titles_sent: %lld\n", qlonglong(seconds * 1000 / server.titlePeriodMs.load()));
    std::printf("rss_end_mb: %.2f\n", end);
    std::printf("rss_growth_mb: %.2f\n", minutes.isEmpty() ? 0.0 : end - minutes.first());
    if (minutes.size() > 10) {
        std::printf("rss_spread_after_10min_mb: %.2f\n", spread(minutes.mid(9) << end));
        std::printf("anon_spread_after_10min_mb: %.2f\n", spread(anonymous.mid(9) << anonymousEnd));
        std::printf("anon_growth_per_hour_after_10min_mb: %.2f\n", slopePerHour(anonymous.mid(9)));
    }
    return status == 0 ? 0 : 1;
}
