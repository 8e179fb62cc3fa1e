// playback_cpu FILE SECONDS: plays FILE on the default device for SECONDS,
// polling every 33 ms as the player does, and prints the process CPU time as
// a percentage of one core. For scale it first measures two idle threads
// waking as often as the poll loop and the mixer do (idle_wake_cpu_percent):
// on a virtual machine the wake-ups alone cost a visible share.

#include "bench/soundengine/benchengine.h"

#include <QElapsedTimer>
#include <QThread>

#include <chrono>
#include <ctime>
#include <thread>

namespace
{
double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double idleWakePercent(double seconds)
{
    const double start = cpuSeconds();
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::thread mixerLike([&] {
        while (std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });
    while (std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(33));
    mixerLike.join();
    return 100.0 * (cpuSeconds() - start) / seconds;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: playback_cpu FILE SECONDS\n");
        return 2;
    }
    KaSoundEnginePlugin *engine = loadBenchEngine();
    if (!engine || !openAndWait(engine, QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    const double seconds = QString::fromLocal8Bit(argv[2]).toDouble();
    const double idle = idleWakePercent(std::min(seconds, 5.0));
    QElapsedTimer wall;
    wall.start();
    const double cpuStart = cpuSeconds();
    engine->play();
    while (wall.elapsed() < seconds * 1000) {
        engine->poll();
        if (engine->position(UnitSeconds) == -1)
            break;
        QThread::msleep(33);
    }
    const double cpu = cpuSeconds() - cpuStart;
    const double elapsed = wall.nsecsElapsed() / 1e9;
    engine->stop();
    engine->release();
    std::printf("idle_wake_cpu_percent: %.3f\n", idle);
    std::printf("played_seconds: %.2f\n", elapsed);
    std::printf("cpu_seconds: %.3f\n", cpu);
    std::printf("cpu_percent: %.3f\n", 100.0 * cpu / elapsed);
    return 0;
}
