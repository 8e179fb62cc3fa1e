// The station parsers over arbitrary bytes: the answer's head fed in chunks,
// the ICY body split into audio and metadata at the head's icy-metaint (or a
// small interval from the input), playlists and addresses.
//
// Input: byte 0 = head chunk size (1..256), byte 1 = fallback metadata
// interval (1..256); the rest is what a server sends.
//
// The parsers are compiled into this program directly, so the fuzz build
// needs no list of sources.
#include "platform/audio/net/httpresponsehead.cpp"
#include "platform/audio/net/icydemuxer.cpp"
#include "platform/audio/net/neturl.cpp"
#include "platform/audio/net/playlistparser.cpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace audio::net;

namespace
{

class CheckingSink : public IcyDemuxer::Sink
{
public:
    size_t audioBytes = 0;
    void audio(const uint8_t *, size_t length) override { audioBytes += length; }
    void metadata(std::string_view text) override
    {
        // Blocks are at most 255 * 16 bytes, never empty, without zeros.
        if (text.empty() || text.size() > 4080 || text.find('\0') != std::string_view::npos)
            std::abort();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t chunk = size_t(data[0]) + 1;
    const uint32_t fallbackInterval = uint32_t(data[1]) + 1;
    const char *input = reinterpret_cast<const char *>(data + 2);
    const size_t length = size - 2;

    HttpResponseHead head;
    size_t at = 0;
    while (at < length && head.state() == HttpResponseHead::State::NeedMore) {
        size_t consumed = 0;
        head.feed(input + at, std::min(chunk, length - at), consumed);
        at += consumed;
    }
    if (head.lines().size() > HttpResponseHead::maxLines + 1)
        std::abort();
    for (const std::string &line : head.lines()) {
        if (line.size() > HttpResponseHead::maxLineLength)
            std::abort();
    }

    uint32_t interval = fallbackInterval;
    if (head.state() == HttpResponseHead::State::Complete) {
        if (const auto fromHead = head.metaInterval(); fromHead && *fromHead > 0)
            interval = *fromHead;
        const NetUrl base = *NetUrl::parse("http://station.example:8000/list.pls");
        if (const auto location = head.value("Location"))
            base.resolve(*location);
        PlaylistParser::isPlaylist(head.value("Content-Type").value_or(""), base.target);
    }

    IcyDemuxer demuxer(interval);
    CheckingSink sink;
    const auto *body = reinterpret_cast<const uint8_t *>(input + at);
    const size_t bodyLength = length - at;
    for (size_t offset = 0; offset < bodyLength; offset += chunk)
        demuxer.feed(body + offset, std::min(chunk, bodyLength - offset), sink);
    if (sink.audioBytes > bodyLength)
        std::abort();

    const std::string_view text(input, length);
    PlaylistParser::firstEntry(text);
    if (const auto url = NetUrl::parse(text))
        url->toString();
    NetUrl::parseProxy(text);
    return 0;
}
