#ifndef ICYDEMUXER_H
#define ICYDEMUXER_H

// Splits an ICY body into audio bytes and metadata blocks: after every
// `interval` audio bytes comes one length byte n and n * 16 bytes of text
// (so a block is never longer than 4080 bytes). Zero padding is cut from the
// text; empty blocks are dropped. Not thread-safe; the download thread owns it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace audio::net
{

class IcyDemuxer
{
public:
    class Sink
    {
    public:
        virtual ~Sink();
        virtual void audio(const uint8_t *data, size_t length) = 0;
        // A complete non-empty metadata text.
        virtual void metadata(std::string_view text) = 0;
    };

    // interval 0: the whole body is audio.
    explicit IcyDemuxer(uint32_t interval) noexcept : m_interval(interval), m_audioLeft(interval) {}

    void feed(const uint8_t *data, size_t length, Sink &sink);
    // True while a metadata block has begun and not ended (a server that
    // closes now cut the block off).
    bool inMetadata() const noexcept { return m_inMetadata; }

private:
    const uint32_t m_interval;
    uint32_t m_audioLeft;
    bool m_inMetadata = false;
    bool m_lengthRead = false;
    size_t m_metaLeft = 0;
    std::string m_text;
};

} // namespace audio::net

#endif // ICYDEMUXER_H
