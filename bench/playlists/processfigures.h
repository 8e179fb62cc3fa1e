#ifndef PROCESSFIGURES_H
#define PROCESSFIGURES_H

// What benchmarks read of their own process: CPU time, of the
// calling thread or of the whole process (the work's own cost on a busy
// machine), and a memory figure of /proc/self/status or of another
// process's.

#include <QByteArray>
#include <QFile>

#include <ctime>

inline double cpuSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

inline double threadCpuSeconds()
{
    return cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}

inline double processCpuSeconds()
{
    return cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), or of the status
// of the process pid; -1 when unread.
inline long statusKb(const QByteArray &field, qint64 pid = 0)
{
    QFile status(pid > 0 ? QStringLiteral("/proc/%1/status").arg(pid) : QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = field + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLong();
    return -1;
}

#endif // PROCESSFIGURES_H
