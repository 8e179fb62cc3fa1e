#ifndef HTTPSOCKET_H
#define HTTPSOCKET_H

// A TCP connection with deadlines for connect, send and receive, every wait
// also ending when the stream's NetAbort fires. Owns its descriptor; movable,
// not copyable. One thread uses a socket at a time.
//
// Note: the host name is resolved with getaddrinfo, which cannot be aborted;
// numeric addresses never block there.

#include "platform/audio/net/netabort.h"
#include "platform/audio/net/neterror.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace audio::net
{

class HttpSocket
{
public:
    using Deadline = std::chrono::steady_clock::time_point;

    HttpSocket() = default;
    ~HttpSocket();
    HttpSocket(HttpSocket &&other) noexcept;
    HttpSocket &operator=(HttpSocket &&other) noexcept;
    HttpSocket(const HttpSocket &) = delete;
    HttpSocket &operator=(const HttpSocket &) = delete;

    NetError connect(const std::string &host, uint16_t port, Deadline deadline, const NetAbort &abort);
    NetError sendAll(const std::string &data, Deadline deadline, const NetAbort &abort);
    // Receives up to length bytes; received 0 with NetError::None means the
    // server closed the connection. Deadline::max() waits for ever.
    NetError receive(char *data, size_t length, size_t &received, Deadline deadline, const NetAbort &abort);
    bool isOpen() const noexcept { return m_fd >= 0; }
    void close() noexcept;

private:
    // Waits for events on the socket; None when they came.
    NetError wait(short events, Deadline deadline, const NetAbort &abort);

    int m_fd = -1;
};

} // namespace audio::net

#endif // HTTPSOCKET_H
