/*
 * Fetches a stream through FFmpeg's protocols and hands it on in the form NetDownload expects.
 * connect() gathers the options, opens the URL and builds a list of header lines from what FFmpeg
 * reports; transfer() then passes on audio and changed metadata until the stream ends.
 * interrupted() is FFmpeg's way to ask, during a blocking call, whether to give up; it answers
 * from m_abort and, only while m_connecting is set, from the deadline.
 */
#include "platform/audio/net/aviodownload.h"

#include "platform/audio/kcffmpegloader.h"
#include "platform/audio/net/icyconnector.h"
#include "platform/audio/net/neturl.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace audio::net
{

AvioDownload::AvioDownload(NetOptions options) : NetDownload(std::move(options)) {}

AvioDownload::~AvioDownload()
{
    // The thread uses m_io and the overrides of this class, so it has to end before either goes;
    // the base destructor would be too late.
    stopThread();
    disconnect();
}

// A result other than 0 makes FFmpeg break off the blocking call. m_timedOut records the reason,
// which connect() could not tell from the failed open alone.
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
    // Text that does not parse gives the same empty answer as no setting. connect() passes that
    // answer on too, except when the setting is itself an empty text.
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
    KcFfmpegModule *module = KcFfmpegLoader::module();
    if (!module)
        return NetError::Open;
    // The whitelist also names the layers underneath: https runs over tls, and that over tcp.
    KcFfmpegModule::Options options = {{"protocol_whitelist", "http,https,tls,tcp,ftp"}, {"icy", "1"}};
    // An https server must show a certificate for its name that the system's
    // store (or the file KC_AUDIO_CA_FILE names) vouches for.
    options.emplace_back("tls_verify", "1");
    if (const char *authorities = std::getenv("KC_AUDIO_CA_FILE"); authorities && *authorities)
        options.emplace_back("ca_file", authorities);
    options.emplace_back("user_agent",
                         m_options.agent.empty() ? IcyConnector::defaultAgent : m_options.agent);
    // Without the option FFmpeg follows the environment's http_proxy.
    if (!(m_options.proxy && m_options.proxy->empty()))
        options.emplace_back("http_proxy", proxyOption());
    // FFmpeg takes microseconds: 5000 ms become 5000000. The product is 64 bits wide because an
    // int would overflow above 2147483 ms.
    if (m_options.readTimeoutMs > 0)
        options.emplace_back("rw_timeout", std::to_string(std::int64_t(m_options.readTimeoutMs) * 1000));
    // Set before m_connecting, whose atomic store makes the new deadline visible to interrupted().
    m_connectDeadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(m_options.connectTimeoutMs);
    m_connecting = true;
    m_io = module->openUrl(url, options, &AvioDownload::interrupted, this);
    m_connecting = false;
    if (!m_io) {
        // Checked first, so an abort is reported as such even if the deadline has passed too.
        if (m_abort.triggered())
            return NetError::Aborted;
        return m_timedOut ? NetError::Timeout : NetError::Open;
    }
    m_headerLines = {"HTTP/1.1 200 OK"};
    const std::string icyHeaders = m_io->option("icy_metadata_headers");
    size_t at = 0;
    // The limit of 128 includes the status line; the Content-Type line may still follow it.
    while (at < icyHeaders.size() && m_headerLines.size() < 128) {
        // A last line without a newline ends at the end of the text.
        const size_t end = std::min(icyHeaders.find('\n', at), icyHeaders.size());
        std::string line = icyHeaders.substr(at, end - at);
        // Drops the space after the first colon: "icy-name: Radio" becomes "icy-name:Radio".
        const size_t colon = line.find(": ");
        if (colon != std::string::npos)
            line.erase(colon + 1, 1);
        if (!line.empty() && line.size() <= 8192)
            m_headerLines.push_back(std::move(line));
        at = end + 1;
    }
    const std::string type = m_io->option("mime_type");
    if (!type.empty())
        m_headerLines.push_back("Content-Type: " + type);
    return NetError::None;
}

NetError AvioDownload::transfer()
{
    std::vector<unsigned char> buffer(16384);
    std::string lastMetadata;
    for (;;) {
        const int read = m_io->readPartial(buffer.data(), int(buffer.size()));
        if (read == -ETIMEDOUT)
            return NetError::Timeout;
        // The end of the stream and the remaining read errors all finish the transfer without an
        // error.
        if (read <= 0)
            return NetError::None;
        countTransferred(size_t(read));
        // The option holds the latest packet, not a queue, so it is read after each block and
        // compared with the last one delivered. 4080 is the longest ICY block, 255 * 16 bytes;
        // cutting before the comparison lets a longer text match its stored copy.
        std::string metadata = m_io->option("icy_metadata_packet");
        if (metadata.size() > 4080)
            metadata.resize(4080);
        if (!metadata.empty() && metadata != lastMetadata) {
            lastMetadata = metadata;
            deliverMetadata(metadata);
        }
        if (!deliverAudio(buffer.data(), size_t(read)))
            return NetError::Aborted;
    }
}

void AvioDownload::disconnect()
{
    // Does nothing when m_io is already empty, as after a failed connect.
    m_io.reset();
}

} // namespace audio::net
