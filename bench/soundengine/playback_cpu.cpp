// playback_cpu FILE SECONDS: plays FILE on the default device for SECONDS
// (or to its end), ticking every 33 ms as the player's core engine does
// (poll, position and, while playing, a spectrum), and prints the process
// CPU time of that run as a percentage of one core. For scale it first runs
// the same ticks for a few seconds with FILE open but not playing
// (idle_tick_cpu_percent): on a virtual machine the ticks' wake-ups alone
// cost a visible share. Use a run of 30 s or more; the figure is last.

#include "bench/soundengine/benchengine.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <array>
#include <ctime>

namespace
{
double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// One tick of the player: false once the stream has ended.
bool tick(KaSoundEnginePlugin *engine)
{
    engine->poll();
    if (engine->position(UnitSeconds) == -1)
        return false;
    if (engine->state() == StatePlaying) {
        std::array<float, 1024> spectrum{};
        engine->spectrum(FftSize1024, spectrum.data());
    }
    return true;
}

// Ticks for seconds; answers the wall time until the stream ended or the time was up.
double tickFor(KaSoundEnginePlugin *engine, double seconds)
{
    QElapsedTimer wall;
    wall.start();
    while (wall.elapsed() < seconds * 1000 && tick(engine))
        QThread::msleep(33);
    return wall.nsecsElapsed() / 1e9;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    bool valid = argc == 3;
    const double seconds = valid ? QString::fromLocal8Bit(argv[2]).toDouble(&valid) : 0.0;
    if (!valid || seconds <= 0) {
        std::fprintf(stderr, "usage: playback_cpu FILE SECONDS\n");
        return 2;
    }
    KaSoundEnginePlugin *engine = loadBenchEngine();
    if (!engine || !openAndWait(engine, QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    const double idleStart = cpuSeconds();
    const double idleWall = tickFor(engine, std::min(seconds, 5.0));
    const double idle = 100.0 * (cpuSeconds() - idleStart) / idleWall;

    const double cpuStart = cpuSeconds();
    if (!engine->play()) {
        std::fprintf(stderr, "cannot play %s\n", argv[1]);
        return 1;
    }
    const double played = tickFor(engine, seconds);
    const double cpu = cpuSeconds() - cpuStart;
    engine->stop();
    engine->release();
    if (played < seconds - 0.1)
        std::fprintf(stderr, "the file ended after %.2f s\n", played);
    std::printf("idle_tick_cpu_percent: %.3f\n", idle);
    std::printf("played_seconds: %.2f\n", played);
    std::printf("cpu_seconds: %.3f\n", cpu);
    std::printf("cpu_percent: %.3f\n", 100.0 * cpu / played);
    return 0;
}
