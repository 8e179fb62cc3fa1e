// Reads the tags of one file COUNT times (default 50) on a worker thread, the
// way the library's import job does, cover included, and prints the memory
// the process took for it: the largest heap in use during one reading beyond
// the file's size, the resident size at its peak and after the worker ended,
// each as growth over the start, and the seconds of processor time.
#include "plugins/tagprovider/kctagfilereader.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <malloc.h>

namespace
{

// A field of /proc/self/status ("VmRSS", "VmHWM") in MB.
double statusMb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

double heapMb()
{
    return double(mallinfo2().uordblks + mallinfo2().hblkhd) / (1 << 20);
}

double cpuSeconds()
{
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 2 || arguments.size() > 3) {
        std::fprintf(stderr, "usage: tag_memory FILE [COUNT]\n");
        return 2;
    }
    const QString file = arguments.at(1);
    const int count = arguments.size() == 3 ? arguments.at(2).toInt() : 50;
    const double fileMb = double(QFile(file).size()) / (1 << 20);
    const double rssStart = statusMb("VmRSS");
    const double heapStart = heapMb();
    const double cpuStart = cpuSeconds();
    std::atomic<double> heapPeak = 0;
    int read = 0;
    // The heap is sampled after each reading and, for its peak, while the
    // reader allocates: a watcher thread looks every millisecond.
    std::atomic<bool> done = false;
    QThread *watcher = QThread::create([&] {
        while (!done) {
            heapPeak = std::max(heapPeak.load(), heapMb() - heapStart);
            QThread::usleep(1000);
        }
    });
    QThread *worker = QThread::create([&] {
        for (int i = 0; i < count; ++i)
            read += KcTagFileReader::read(file, true) ? 1 : 0;
    });
    watcher->start();
    worker->start();
    worker->wait();
    done = true;
    watcher->wait();
    delete worker;
    delete watcher;
    std::printf("files_read: %d of %d\n", read, count);
    std::printf("cpu_seconds: %.2f\n", cpuSeconds() - cpuStart);
    std::printf("rss_peak_growth_mb: %.1f\n", statusMb("VmHWM") - rssStart);
    std::printf("rss_after_growth_mb: %.1f\n", statusMb("VmRSS") - rssStart);
    std::printf("heap_after_growth_mb: %.1f\n", heapMb() - heapStart);
    std::printf("heap_peak_beyond_file_mb: %.1f\n", heapPeak.load() - fileMb);
    return 0;
}
