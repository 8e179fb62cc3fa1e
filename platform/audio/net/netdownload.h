#ifndef NETDOWNLOAD_H
#define NETDOWNLOAD_H

// One network stream's download: open() connects on the calling thread, then
// start() runs a download thread that splits the body into audio and ICY
// metadata and writes the audio into the download ring, which the decoder
// reads. The ring's capacity is the configured buffer length at the station's
// bit rate ("icy-br", else 128 kbit/s).
//
// Locking: m_mutex guards the metadata text only; the ring has its own lock.
// Callbacks run on the download thread with no lock held. abort() from any
// thread ends every wait; the destructor aborts and joins the thread.

#include "platform/audio/net/downloadring.h"
#include "platform/audio/net/icyconnector.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace audio::net
{

class NetDownload
{
public:
    struct Callbacks {
        // A non-empty metadata block arrived (the text is in metadata()).
        std::function<void()> metadata;
        // The connection closed (server end, read time-out, bad bytes or abort).
        std::function<void()> ended;
    };

    static constexpr size_t minCapacity = 4096;
    static constexpr size_t maxCapacity = 64u << 20;
    static constexpr int defaultKbps = 128;

    explicit NetDownload(NetOptions options);
    ~NetDownload();
    NetDownload(const NetDownload &) = delete;
    NetDownload &operator=(const NetDownload &) = delete;

    // Blocks until the station answered (at most the connection time-out per
    // hop); once.
    NetError open(const std::string &url);
    // Starts the download thread after a successful open; once.
    void start(Callbacks callbacks);
    void abort() noexcept;
    const NetAbort &abortFlag() const noexcept { return m_abort; }

    DownloadRing &ring() noexcept { return *m_ring; }
    const DownloadRing &ring() const noexcept { return *m_ring; }
    // After open: the answer's lines, status line first, and whether the
    // status line was an ICY one.
    const std::vector<std::string> &headerLines() const noexcept { return m_response.head.lines(); }
    bool isIcy() const noexcept { return m_response.head.isIcy(); }
    std::optional<std::string_view> headerValue(std::string_view name) const
    {
        return m_response.head.value(name);
    }
    // The latest non-empty metadata text; empty before the first.
    std::string metadata() const;
    // True from a successful open until the connection closed.
    bool connected() const noexcept { return m_connected.load(std::memory_order_acquire); }
    // Bytes of the stream's audio received so far.
    uint64_t receivedBytes() const noexcept { return m_received.load(std::memory_order_relaxed); }

    // The ring capacity for a buffer length at a bit rate; bounded.
    static size_t capacityFor(int bufferMs, int kbps);

private:
    class Splitter;
    void run(Callbacks callbacks);

    const NetOptions m_options;
    NetAbort m_abort;
    IcyResponse m_response;
    std::unique_ptr<DownloadRing> m_ring;
    std::atomic<bool> m_connected{false};
    std::atomic<uint64_t> m_received{0};
    mutable std::mutex m_mutex;
    std::string m_metadata;
    std::thread m_thread;
};

} // namespace audio::net

#endif // NETDOWNLOAD_H
