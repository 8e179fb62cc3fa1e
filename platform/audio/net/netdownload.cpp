#include "platform/audio/net/netdownload.h"

#include "platform/audio/net/icydemuxer.h"

#include <algorithm>
#include <charconv>

namespace audio::net
{

// Routes the demuxer's output into the ring and the metadata text.
class NetDownload::Splitter : public IcyDemuxer::Sink
{
public:
    Splitter(NetDownload &download, const Callbacks &callbacks) : m_download(download), m_callbacks(callbacks)
    {
    }

    void audio(const uint8_t *data, size_t length) override
    {
        if (!m_ok)
            return;
        m_download.m_received.fetch_add(length, std::memory_order_relaxed);
        m_ok = m_download.m_ring->write(data, length);
    }

    void metadata(std::string_view text) override
    {
        {
            std::lock_guard lock(m_download.m_mutex);
            m_download.m_metadata.assign(text);
        }
        if (m_callbacks.metadata)
            m_callbacks.metadata();
    }

    bool ok() const { return m_ok; }

private:
    NetDownload &m_download;
    const Callbacks &m_callbacks;
    bool m_ok = true;
};

NetDownload::NetDownload(NetOptions options) : m_options(std::move(options)) {}

NetDownload::~NetDownload()
{
    abort();
    if (m_thread.joinable())
        m_thread.join();
}

size_t NetDownload::capacityFor(int bufferMs, int kbps)
{
    const uint64_t bytesPerSecond = uint64_t(std::max(kbps, 1)) * 1000 / 8;
    const uint64_t bytes = uint64_t(std::max(bufferMs, 0)) * bytesPerSecond / 1000;
    return size_t(std::clamp<uint64_t>(bytes, minCapacity, maxCapacity));
}

NetError NetDownload::open(const std::string &url)
{
    const NetError error = IcyConnector::open(url, m_options, m_abort, m_response);
    if (error != NetError::None) {
        m_response.socket.close();
        return error;
    }
    int kbps = defaultKbps;
    if (const auto bitRate = m_response.head.value("icy-br")) {
        int value = 0;
        const auto [end, ec] = std::from_chars(bitRate->data(), bitRate->data() + bitRate->size(), value);
        if (ec == std::errc() && end == bitRate->data() + bitRate->size() && value > 0 && value <= 100000)
            kbps = value;
    }
    m_ring = std::make_unique<DownloadRing>(capacityFor(m_options.bufferMs, kbps));
    m_connected.store(true, std::memory_order_release);
    return NetError::None;
}

void NetDownload::start(Callbacks callbacks)
{
    m_thread = std::thread([this, callbacks = std::move(callbacks)] { run(callbacks); });
}

void NetDownload::abort() noexcept
{
    m_abort.trigger();
    if (m_ring)
        m_ring->abort();
}

std::string NetDownload::metadata() const
{
    std::lock_guard lock(m_mutex);
    return m_metadata;
}

void NetDownload::run(Callbacks callbacks)
{
    IcyDemuxer demuxer(m_response.metaInterval);
    Splitter splitter(*this, callbacks);
    demuxer.feed(reinterpret_cast<const uint8_t *>(m_response.leftover.data()), m_response.leftover.size(),
                 splitter);
    m_response.leftover = std::string();
    std::vector<char> buffer(16384);
    while (splitter.ok()) {
        const auto deadline =
            m_options.readTimeoutMs > 0
                ? std::chrono::steady_clock::now() + std::chrono::milliseconds(m_options.readTimeoutMs)
                : HttpSocket::Deadline::max();
        size_t received = 0;
        const NetError error =
            m_response.socket.receive(buffer.data(), buffer.size(), received, deadline, m_abort);
        if (error != NetError::None || received == 0)
            break;
        demuxer.feed(reinterpret_cast<const uint8_t *>(buffer.data()), received, splitter);
    }
    m_response.socket.close();
    m_connected.store(false, std::memory_order_release);
    m_ring->finish();
    if (callbacks.ended)
        callbacks.ended();
}

} // namespace audio::net
