#ifndef KCBACKGROUNDFILEWRITER_H
#define KCBACKGROUNDFILEWRITER_H

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// Writes one file through KcSafeFileWriter on a thread of its own, so that
// whoever hands the bytes over never waits for the disk and its flush. Each
// hand-over is a complete file; of those waiting behind a running write only
// the latest is written. A failed write keeps the previous file; the writer
// logs nothing itself but hands each result to the owner's callback.
//
// Threads: post() and flush() on the owner's thread; the callback runs on
// the writer's thread, after each write and outside the lock. The destructor writes
// what is waiting before it returns, so nothing handed over is lost at quit.
// One lock guards the hand-over state; no signal is emitted under it.
class KcBackgroundFileWriter
{
public:
    // Called after each write: whether it replaced the file, and if not why
    // (the system's error text).
    using Written = std::function<void(bool written, const QString &failure)>;

    KcBackgroundFileWriter(const QString &path, QFileDevice::Permissions permissions, Written written);
    ~KcBackgroundFileWriter();

    KcBackgroundFileWriter(const KcBackgroundFileWriter &) = delete;
    KcBackgroundFileWriter &operator=(const KcBackgroundFileWriter &) = delete;

    // Hands bytes over to be written; returns at once.
    void post(const QByteArray &bytes);
    // Waits until everything handed over is written; whether the last write
    // succeeded (true when nothing was ever written).
    bool flush();

private:
    void run();

    const QString path;
    const QFileDevice::Permissions permissions;
    const Written written;

    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable idle;
    std::optional<QByteArray> waiting;
    bool writing = false;
    bool lastWritten = true;
    bool stopping = false;
    std::thread worker;
};

#endif // KCBACKGROUNDFILEWRITER_H
