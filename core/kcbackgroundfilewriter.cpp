/*
 * Passes bytes from the owner to a worker thread through a single slot, waiting, which post()
 * overwrites and run() empties. wake tells the worker of bytes or of stopping; idle tells flush()
 * that nothing is left.
 */
#include "core/kcbackgroundfilewriter.h"

#include "common/kcsafefilewriter.h"

// worker is declared last, so the thread starts only after the lock, conditions and flags exist.
KcBackgroundFileWriter::KcBackgroundFileWriter(const QString &givenPath,
                                               QFileDevice::Permissions givenPermissions,
                                               Written givenWritten)
    : path(givenPath), permissions(givenPermissions), written(std::move(givenWritten)),
      worker(&KcBackgroundFileWriter::run, this)
{
}

KcBackgroundFileWriter::~KcBackgroundFileWriter()
{
    {
        std::lock_guard guard(lock);
        stopping = true;
    }
    wake.notify_one();
    worker.join();
}

void KcBackgroundFileWriter::post(const QByteArray &bytes)
{
    {
        std::lock_guard guard(lock);
        waiting = bytes;
    }
    wake.notify_one();
}

bool KcBackgroundFileWriter::flush()
{
    std::unique_lock guard(lock);
    idle.wait(guard, [this] { return !waiting && !writing; });
    return lastWritten;
}

void KcBackgroundFileWriter::run()
{
    std::unique_lock guard(lock);
    for (;;) {
        wake.wait(guard, [this] { return waiting || stopping; });
        // Stopping still writes what waits: the last save of a quit.
        if (!waiting)
            return;
        const QByteArray bytes = std::move(*waiting);
        // A moved-from optional still counts as filled, so it needs the reset.
        waiting.reset();
        writing = true;
        guard.unlock();
        QString failure;
        const bool replaced = KcSafeFileWriter::write(path, bytes, permissions, &failure);
        // writing is still set here, so flush() returns only after the callback, and a callback
        // calling flush() would wait forever.
        written(replaced, failure);
        guard.lock();
        writing = false;
        lastWritten = replaced;
        if (!waiting)
            idle.notify_all();
    }
}
