/*
 * Runs a non-blocking TCP socket behind calls that look blocking. connect, sendAll and receive try
 * the system call first and, when it cannot proceed, go through wait, which polls the socket
 * together with the abort descriptor until the deadline. Deadlines are absolute, so the repeated
 * waits of one call share a single time budget. The descriptor is -1 while no connection is held.
 */
#include "platform/audio/net/httpsocket.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace audio::net
{

namespace
{

// Poll slices when the abort descriptor is missing, so an abort is still seen.
constexpr int fallbackSliceMs = 50;

struct AddressList {
    addrinfo *list = nullptr;
    ~AddressList()
    {
        if (list)
            freeaddrinfo(list);
    }
};

} // namespace

HttpSocket::~HttpSocket()
{
    close();
}

// The source is left with -1, so its destructor does not close the descriptor that moved here.
HttpSocket::HttpSocket(HttpSocket &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

HttpSocket &HttpSocket::operator=(HttpSocket &&other) noexcept
{
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

void HttpSocket::close() noexcept
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

// Abort is tested before the deadline and again after poll, so it wins over both a time-out and a
// ready socket.
NetError HttpSocket::wait(short events, Deadline deadline, const NetAbort &abort)
{
    for (;;) {
        if (abort.triggered())
            return NetError::Aborted;
        int timeout = -1;
        if (deadline != Deadline::max()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return NetError::Timeout;
            // The cast to milliseconds drops the fraction, so one is added to avoid waking just
            // before the deadline. A longer wait is cut to 60 seconds, and the loop then computes
            // the rest anew.
            timeout = int(std::min<long long>(left.count() + 1, 60'000));
        }
        if (abort.fd() < 0)
            timeout = timeout < 0 ? fallbackSliceMs : std::min(timeout, fallbackSliceMs);
        pollfd fds[2] = {{m_fd, events, 0}, {abort.fd(), POLLIN, 0}};
        const int ready = ::poll(fds, abort.fd() >= 0 ? 2 : 1, timeout);
        if (ready < 0 && errno != EINTR)
            return NetError::Open;
        if (abort.triggered())
            return NetError::Aborted;
        // Error and hang-up flags count as ready too; the caller's next system call or SO_ERROR
        // query then tells what happened.
        if (ready > 0 && fds[0].revents != 0)
            return NetError::None;
    }
}

NetError HttpSocket::connect(const std::string &host, uint16_t port, Deadline deadline, const NetAbort &abort)
{
    close();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    AddressList addresses;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &addresses.list) != 0)
        return NetError::Open;
    NetError result = NetError::Open;
    // Tries the resolved addresses in turn. A refused one leads to the next, but a time-out or
    // abort ends the search, because the deadline is shared and would have passed for the others
    // as well.
    for (addrinfo *a = addresses.list; a; a = a->ai_next) {
        m_fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (m_fd < 0)
            continue;
        if (::connect(m_fd, a->ai_addr, a->ai_addrlen) == 0)
            return NetError::None;
        if (errno == EINPROGRESS) {
            result = wait(POLLOUT, deadline, abort);
            if (result == NetError::None) {
                int error = 0;
                socklen_t size = sizeof error;
                // Writability shows that the attempt has ended, not that it succeeded; SO_ERROR
                // holds its outcome.
                if (getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
                    return NetError::None;
                result = NetError::Open;
            }
        }
        close();
        if (result == NetError::Timeout || result == NetError::Aborted)
            return result;
    }
    return result;
}

NetError HttpSocket::sendAll(const std::string &data, Deadline deadline, const NetAbort &abort)
{
    size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL turns a connection closed by the peer into an EPIPE error instead of a
        // SIGPIPE signal, which by default ends the process.
        const ssize_t n = ::send(m_fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += size_t(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return NetError::Open;
        const NetError waited = wait(POLLOUT, deadline, abort);
        if (waited != NetError::None)
            return waited;
    }
    return NetError::None;
}

NetError HttpSocket::receive(char *data, size_t length, size_t &received, Deadline deadline,
                             const NetAbort &abort)
{
    received = 0;
    for (;;) {
        // Checked before reading, so a server that sends without pause cannot keep an abort from
        // being seen.
        if (abort.triggered())
            return NetError::Aborted;
        const ssize_t n = ::recv(m_fd, data, length, 0);
        if (n >= 0) {
            received = size_t(n);
            return NetError::None;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return NetError::Open;
        const NetError waited = wait(POLLIN, deadline, abort);
        if (waited != NetError::None)
            return waited;
    }
}

} // namespace audio::net
