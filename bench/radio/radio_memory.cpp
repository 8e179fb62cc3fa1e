// Plays a local station for SECONDS (default 600) through the sound-engine
// plug-in as the player drives it (poll every 33 ms, play on readyToPlay),
// with a new StreamTitle every second, and prints the resident memory after a
// 30 s warm-up and at the end. Headless: uses the silent device unless
// KC_AUDIO_DEVICE says otherwise. Needs ffmpeg for the station's MP2 tone.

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
#include <cstdio>

namespace
{

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

QByteArray tone()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tone.mp2"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=30",
                  "-ac", "2", "-c:a", "mp2", "-b:a", "128k", "-f", "mp2", file});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return QByteArray();
    QFile mp2(file);
    return mp2.open(QIODevice::ReadOnly) ? mp2.readAll() : QByteArray();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("KC_AUDIO_DEVICE"))
        qputenv("KC_AUDIO_DEVICE", "nosound");
    QCoreApplication app(argc, argv);
    registerSoundEngineMetaTypes();
    const int seconds = argc > 1 ? std::max(35, atoi(argv[1])) : 600;

    const QByteArray payload = tone();
    if (payload.isEmpty()) {
        std::fprintf(stderr, "radio_memory: ffmpeg could not make the tone\n");
        return 1;
    }
    QPluginLoader loader(kctree::bin("/plugins/bassengine.so"));
    auto *engine = dynamic_cast<KaSoundEnginePlugin *>(loader.instance());
    if (!engine || !engine->init()) {
        std::fprintf(stderr, "radio_memory: no engine: %s\n", qPrintable(loader.errorString()));
        return 1;
    }

    IcyTestServer server(payload);
    server.bytesPerSecond = 16000;
    server.burstBytes = 64000;
    server.titlePeriodMs = 1000;
    // The station outlives the run.
    server.lifetimeMs = (seconds + 60) * 1000;

    int titles = 0;
    QString lastTitle;
    QObject::connect(&engine->connector, &KcSoundEngineConnector::streamInfoReceived, &app,
                     [&](const QMap<KeTagName, QString> &tags) {
                         if (tags.value(TagTitle) != lastTitle) {
                             lastTitle = tags.value(TagTitle);
                             ++titles;
                         }
                     });
    QObject::connect(&engine->connector, &KcSoundEngineConnector::readyToPlay, &app, [engine] {
        engine->setPosition(0, UnitMilliseconds);
        engine->play();
    });

    double warm = 0;
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &app, [&] {
        engine->poll();
        if (warm == 0 && clock.elapsed() >= 30000)
            warm = residentMb();
        if (clock.elapsed() >= qint64(seconds) * 1000)
            app.quit();
    });
    tick.start(33);
    engine->open(QString::fromLatin1(server.url("/stream")));
    app.exec();

    const double end = residentMb();
    const bool playing = engine->state() == StatePlaying;
    engine->stop();
    engine->release();
    std::printf("seconds: %d\n", seconds);
    std::printf("title_changes: %d\n", titles);
    std::printf("playing_at_end: %d\n", playing ? 1 : 0);
    std::printf("rss_after_warmup_mb: %.1f\n", warm);
    std::printf("rss_end_mb: %.1f\n", end);
    std::printf("rss_growth_mb: %.2f\n", end - warm);
    return 0;
}
