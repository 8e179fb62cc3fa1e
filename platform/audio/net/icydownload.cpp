/*
 * Feeds the body of an opened station through the demuxer into the download's audio and metadata
 * delivery. connect leaves the socket and early body bytes in m_response, transfer consumes them
 * until the stream ends, and disconnect closes the socket.
 */
#include "platform/audio/net/icydownload.h"

#include "platform/audio/net/icydemuxer.h"

#include <vector>

namespace audio::net
{

// Routes the demuxer's output into the ring and the metadata text.
class IcyDownload::Splitter : public IcyDemuxer::Sink
{
public:
    explicit Splitter(IcyDownload &download) : m_download(download) {}

    void audio(const uint8_t *data, size_t length) override
    {
        // After one refused delivery the remaining audio of the chunk is dropped, and transfer
        // sees ok() turn false.
        if (m_ok)
            m_ok = m_download.deliverAudio(data, length);
    }
    void metadata(std::string_view text) override { m_download.deliverMetadata(text); }
    bool ok() const { return m_ok; }

private:
    IcyDownload &m_download;
    bool m_ok = true;
};

IcyDownload::IcyDownload(NetOptions options) : NetDownload(std::move(options)) {}

IcyDownload::~IcyDownload()
{
    // Must happen here: once this destructor is done, m_response and the overrides of this class
    // are gone for a thread still using them.
    stopThread();
}

NetError IcyDownload::connect(const std::string &url)
{
    const NetError error = IcyConnector::open(url, m_options, m_abort, m_response);
    if (error != NetError::None) {
        // Closes just the socket; the head is still needed for the status and handOver for the
        // caller.
        m_response.socket.close();
        if (error == NetError::Http)
            m_httpStatus = m_response.head.statusCode();
        return error;
    }
    m_headerLines = m_response.head.lines();
    m_icy = m_response.head.isIcy();
    return NetError::None;
}

NetError IcyDownload::transfer()
{
    IcyDemuxer demuxer(m_response.metaInterval);
    Splitter splitter(*this);
    // These bytes came with the head and precede whatever the socket delivers next.
    demuxer.feed(reinterpret_cast<const uint8_t *>(m_response.leftover.data()), m_response.leftover.size(),
                 splitter);
    m_response.leftover = std::string();
    std::vector<char> buffer(16384);
    while (splitter.ok()) {
        // Set anew before a receive, so it limits silence, not the length of the download.
        const auto deadline =
            m_options.readTimeoutMs > 0
                ? std::chrono::steady_clock::now() + std::chrono::milliseconds(m_options.readTimeoutMs)
                : HttpSocket::Deadline::max();
        size_t received = 0;
        const NetError error =
            m_response.socket.receive(buffer.data(), buffer.size(), received, deadline, m_abort);
        // A server that closes gives None with 0 bytes, which is returned as a normal end.
        if (error != NetError::None || received == 0)
            return error;
        countTransferred(received);
        demuxer.feed(reinterpret_cast<const uint8_t *>(buffer.data()), received, splitter);
    }
    return NetError::Aborted;
}

void IcyDownload::disconnect()
{
    m_response.socket.close();
}

} // namespace audio::net
