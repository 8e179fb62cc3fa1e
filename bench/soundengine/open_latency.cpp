// open_latency FILE: opens FILE 50 times, from open() to readyToPlay(), and
// prints the first (which loads the decoder's libraries), the slowest and the
// median in milliseconds.

#include "bench/soundengine/benchengine.h"

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: open_latency FILE\n");
        return 2;
    }
    KaSoundEnginePlugin *engine = loadBenchEngine();
    if (!engine)
        return 1;
    const QString file = QString::fromLocal8Bit(argv[1]);
    std::vector<double> times;
    for (int i = 0; i < 50; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!openAndWait(engine, file)) {
            std::fprintf(stderr, "cannot open %s\n", argv[1]);
            return 1;
        }
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    engine->stop();
    engine->release();
    std::printf("first_play_ms: %.3f\n", times.front());
    std::sort(times.begin(), times.end());
    std::printf("open_ms_max: %.3f\n", times.back());
    std::printf("open_ms: %.3f\n", times[times.size() / 2]);
    return 0;
}
