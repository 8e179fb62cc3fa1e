#ifndef NETDOWNLOAD_H
#define NETDOWNLOAD_H

// One network stream's download, the part every protocol shares: open()
// connects on the calling thread, start() runs a download thread that writes
// the stream's audio bytes into the download ring (which the decoder reads)
// and keeps the latest metadata text. The ring's capacity is the configured
// buffer length at the station's bit rate ("icy-br", else 128 kbit/s).
// IcyDownload speaks HTTP/ICY itself; AvioDownload uses FFmpeg's protocols.
//
// Locking: m_mutex guards the metadata text only; the ring has its own lock.
// Callbacks run on the download thread with no lock held. abort() from any
// thread ends every wait. A subclass's destructor calls stopThread() first,
// so the thread never runs into a half-destroyed object.

#include "platform/audio/net/downloadring.h"
#include "platform/audio/net/netabort.h"
#include "platform/audio/net/neterror.h"
#include "platform/audio/net/netoptions.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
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
    virtual ~NetDownload();
    NetDownload(const NetDownload &) = delete;
    NetDownload &operator=(const NetDownload &) = delete;

    // Blocks until the station answered (at most the connection time-out per
    // hop); once.
    NetError open(const std::string &url);
    // Starts the download thread after a successful open; once.
    void start(Callbacks callbacks);
    void abort() noexcept;

    DownloadRing &ring() noexcept { return *m_ring; }
    const DownloadRing &ring() const noexcept { return *m_ring; }
    // After open: the answer's lines, status line first, and whether the
    // status line was an ICY one.
    const std::vector<std::string> &headerLines() const noexcept { return m_headerLines; }
    bool isIcy() const noexcept { return m_icy; }
    // The value of the first header of that name (any case), trimmed.
    std::optional<std::string_view> headerValue(std::string_view name) const;
    // The latest non-empty metadata text; empty before the first.
    std::string metadata() const;
    // True from a successful open until the connection closed.
    bool connected() const noexcept { return m_connected.load(std::memory_order_acquire); }
    // Why the connection closed, once it did: None when the server ended the
    // stream, Timeout when nothing came for the read time-out, Malformed,
    // Aborted, or Open for a broken connection.
    NetError endReason() const noexcept { return m_endReason.load(std::memory_order_acquire); }
    // After an open that failed with Http: the answer's status code.
    int httpStatus() const noexcept { return m_httpStatus; }
    // Bytes of the stream's audio received so far.
    uint64_t receivedBytes() const noexcept { return m_received.load(std::memory_order_relaxed); }
    // Bytes of the body received so far, audio and metadata alike.
    uint64_t transferredBytes() const noexcept { return m_transferred.load(std::memory_order_relaxed); }

    // The ring capacity for a buffer length at a bit rate; bounded.
    static size_t capacityFor(int bufferMs, int kbps);

protected:
    // Connects and fills m_headerLines and m_icy; creation thread.
    virtual NetError connect(const std::string &url) = 0;
    // Moves the body until the end, an error or an abort, and answers why it
    // ended (see endReason); download thread.
    virtual NetError transfer() = 0;
    // Closes the connection; download thread, after transfer().
    virtual void disconnect() = 0;

    // For transfer(): audio into the ring (false once aborted), and a new
    // metadata text.
    bool deliverAudio(const uint8_t *data, size_t length);
    void deliverMetadata(std::string_view text);
    // For transfer(): body bytes as they came from the server.
    void countTransferred(size_t length) noexcept
    {
        m_transferred.fetch_add(length, std::memory_order_relaxed);
    }
    void stopThread() noexcept;

    const NetOptions m_options;
    NetAbort m_abort;
    std::vector<std::string> m_headerLines;
    bool m_icy = false;
    int m_httpStatus = 0;

private:
    void run();

    Callbacks m_callbacks;
    std::unique_ptr<DownloadRing> m_ring;
    std::atomic<bool> m_connected{false};
    std::atomic<uint64_t> m_received{0};
    std::atomic<uint64_t> m_transferred{0};
    std::atomic<NetError> m_endReason{NetError::None};
    mutable std::mutex m_mutex;
    std::string m_metadata;
    std::thread m_thread;
};

} // namespace audio::net

#endif // NETDOWNLOAD_H
