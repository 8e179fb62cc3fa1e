#ifndef TESTSOUNDSERVER_H
#define TESTSOUNDSERVER_H

// A sound server that can end and come back, for SDL's disk driver: SDL
// writes into a FIFO "device" in the given folder, which this reads on a
// thread of its own while open. Once closed, SDL's writes fail and SDL
// disables the device, as it does when a sound server ends, and SDL is
// pointed at a device that cannot be opened until the server opens again.
// Writes to the FIFO nobody reads fail instead of ending the process
// (SIGPIPE is ignored). open() and close() from one thread.

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestSoundServer
{
public:
    explicit TestSoundServer(const QString &folder)
        : m_path(QFile::encodeName(QDir(folder).filePath("device"))),
          m_gone(QFile::encodeName(QDir(folder).filePath("gone/device")))
    {
        std::signal(SIGPIPE, SIG_IGN);
        ::mkfifo(m_path.constData(), 0600);
    }
    ~TestSoundServer() { close(); }

    // Starts reading and points SDL at the FIFO; false when it cannot be opened.
    bool open()
    {
        m_fd = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK);
        if (m_fd < 0)
            return false;
        qputenv("SDL_DISKAUDIOFILE", m_path);
        m_stop = false;
        m_thread = std::thread([this] {
            char buffer[16384];
            while (!m_stop) {
                const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
                if (got > 0)
                    m_bytes += got;
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        return true;
    }
    // Stops reading and closes the FIFO: the server has ended.
    void close()
    {
        if (m_fd < 0)
            return;
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
        m_fd = -1;
        qputenv("SDL_DISKAUDIOFILE", m_gone);
    }
    // Bytes read since the object was made.
    qint64 bytes() const { return m_bytes; }

private:
    QByteArray m_path;
    QByteArray m_gone;
    int m_fd = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_bytes{0};
    std::thread m_thread;
};

#endif // TESTSOUNDSERVER_H
