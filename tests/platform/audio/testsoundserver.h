#ifndef TESTSOUNDSERVER_H
#define TESTSOUNDSERVER_H

// A sound server that can end and come back, for SDL's disk driver: SDL
// writes into a FIFO (SDL_DISKAUDIOFILE) that this reads on a thread of its
// own while open. Once closed, SDL's writes fail and SDL disables the
// device, as it does when a sound server ends; the test must ignore SIGPIPE.
// open() and close() from one thread.

#include <QByteArray>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

class TestSoundServer
{
public:
    explicit TestSoundServer(QByteArray fifo) : m_path(std::move(fifo)) {}
    ~TestSoundServer() { close(); }

    // Starts reading; false when the FIFO cannot be opened.
    bool open()
    {
        m_fd = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK);
        if (m_fd < 0)
            return false;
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
    }
    // Bytes read since the object was made.
    qint64 bytes() const { return m_bytes; }

private:
    QByteArray m_path;
    int m_fd = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_bytes{0};
    std::thread m_thread;
};

#endif // TESTSOUNDSERVER_H
