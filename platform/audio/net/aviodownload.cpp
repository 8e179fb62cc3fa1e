#include "platform/audio/net/aviodownload.h"

#include "platform/audio/net/icyconnector.h"
#include "platform/audio/net/neturl.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/dict.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
}

#include <cstdlib>
#include <vector>

namespace audio::net
{

namespace
{

// An option text of the protocol behind io, or empty.
std::string ioOption(AVIOContext *io, const char *name)
{
    uint8_t *value = nullptr;
    if (av_opt_get(io, name, AV_OPT_SEARCH_CHILDREN, &value) < 0 || !value)
        return std::string();
    std::string text(reinterpret_cast<const char *>(value));
    av_free(value);
    return text;
}

} // namespace

AvioDownload::AvioDownload(NetOptions options) : NetDownload(std::move(options)) {}

AvioDownload::~AvioDownload()
{
    stopThread();
    disconnect();
}

int AvioDownload::interrupted(void *opaque)
{
    auto *self = static_cast<AvioDownload *>(opaque);
    if (self->m_abort.triggered())
        return 1;
    if (self->m_connecting.load() && std::chrono::steady_clock::now() > self->m_connectDeadline) {
        self->m_timedOut = true;
        return 1;
    }
    return 0;
}

std::string AvioDownload::proxyOption() const
{
    // An empty text means no proxy.
    if (!m_options.proxy)
        return std::string();
    const auto proxy = NetUrl::parseProxy(*m_options.proxy);
    if (!proxy)
        return std::string();
    std::string text = "http://";
    if (!proxy->user.empty())
        text += proxy->user + ":" + proxy->password + "@";
    return text + proxy->hostHeader() + "/";
}

NetError AvioDownload::connect(const std::string &url)
{
    const auto parsed = NetUrl::parse(url);
    if (!parsed || (parsed->scheme != "https" && parsed->scheme != "ftp" && parsed->scheme != "http"))
        return NetError::Open;
    AVDictionary *options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "http,https,tls,tcp,ftp", 0);
    av_dict_set(&options, "icy", "1", 0);
    // An https server must show a certificate for its name that the system's
    // store (or the file KC_AUDIO_CA_FILE names) vouches for.
    av_dict_set(&options, "tls_verify", "1", 0);
    if (const char *authorities = std::getenv("KC_AUDIO_CA_FILE"); authorities && *authorities)
        av_dict_set(&options, "ca_file", authorities, 0);
    av_dict_set(&options, "user_agent",
                m_options.agent.empty() ? IcyConnector::defaultAgent : m_options.agent.c_str(), 0);
    // Without the option FFmpeg follows the environment's http_proxy.
    if (!(m_options.proxy && m_options.proxy->empty()))
        av_dict_set(&options, "http_proxy", proxyOption().c_str(), 0);
    if (m_options.readTimeoutMs > 0)
        av_dict_set_int(&options, "rw_timeout", int64_t(m_options.readTimeoutMs) * 1000, 0);
    const AVIOInterruptCB interrupt = {&AvioDownload::interrupted, this};
    m_connectDeadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(m_options.connectTimeoutMs);
    m_connecting = true;
    const int opened = avio_open2(&m_io, url.c_str(), AVIO_FLAG_READ, &interrupt, &options);
    m_connecting = false;
    av_dict_free(&options);
    if (opened < 0) {
        m_io = nullptr;
        if (m_abort.triggered())
            return NetError::Aborted;
        return m_timedOut ? NetError::Timeout : NetError::Open;
    }
    m_headerLines = {"HTTP/1.1 200 OK"};
    const std::string icyHeaders = ioOption(m_io, "icy_metadata_headers");
    size_t at = 0;
    while (at < icyHeaders.size() && m_headerLines.size() < 128) {
        const size_t end = std::min(icyHeaders.find('\n', at), icyHeaders.size());
        std::string line = icyHeaders.substr(at, end - at);
        const size_t colon = line.find(": ");
        if (colon != std::string::npos)
            line.erase(colon + 1, 1);
        if (!line.empty() && line.size() <= 8192)
            m_headerLines.push_back(std::move(line));
        at = end + 1;
    }
    const std::string type = ioOption(m_io, "mime_type");
    if (!type.empty())
        m_headerLines.push_back("Content-Type: " + type);
    return NetError::None;
}

void AvioDownload::transfer()
{
    std::vector<unsigned char> buffer(16384);
    std::string lastMetadata;
    for (;;) {
        const int read = avio_read_partial(m_io, buffer.data(), int(buffer.size()));
        if (read <= 0)
            break;
        std::string metadata = ioOption(m_io, "icy_metadata_packet");
        if (metadata.size() > 4080)
            metadata.resize(4080);
        if (!metadata.empty() && metadata != lastMetadata) {
            lastMetadata = metadata;
            deliverMetadata(metadata);
        }
        if (!deliverAudio(buffer.data(), size_t(read)))
            break;
    }
}

void AvioDownload::disconnect()
{
    if (m_io)
        avio_closep(&m_io);
}

} // namespace audio::net
