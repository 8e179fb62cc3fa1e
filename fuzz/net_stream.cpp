// A station's bytes after its headers, through the library's custom-I/O
// decoder path (probe, or the demuxer the Content-Type names) and the output
// converter, decoded to the end.
//
// Input: byte 0 picks the format hint (none, mp3, aac, ogg, flac); the rest
// is what the station sends.

#include "platform/audio/kcffmpegdecoder.h"
#include "platform/audio/kcoutputresampler.h"
#include "platform/audio/net/kcbytesource.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

class MemorySource : public KcByteSource
{
public:
    MemorySource(const std::uint8_t *data, std::size_t size, const char *hint)
        : m_data(data), m_size(size), m_hint(hint)
    {
    }
    int read(std::uint8_t *data, int length) override
    {
        const std::size_t count = std::min(std::size_t(length), m_size - m_at);
        std::memcpy(data, m_data + m_at, count);
        m_at += count;
        return int(count);
    }
    bool ready() override { return true; }
    const char *formatHint() const override { return m_hint; }
    void shutdown() override {}

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
    const char *m_hint;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const char *const hints[] = {nullptr, "mp3", "aac", "ogg", "flac"};
    const char *hint = hints[data[0] % 5];
    int error = 0;
    const std::unique_ptr<KcFfmpegDecoder> decoder =
        KcFfmpegDecoder::open(std::make_shared<MemorySource>(data + 1, size - 1, hint), error);
    if (!decoder)
        return 0;
    const std::unique_ptr<KcOutputResampler> resampler =
        KcOutputResampler::create(decoder->rate(), decoder->channels());
    if (!resampler)
        return 0;
    constexpr int kBlock = 1024;
    std::vector<float> block(std::size_t(kBlock) * decoder->channels());
    std::vector<float> out(std::size_t(resampler->maxOutput(kBlock)) * 2);
    for (;;) {
        const int frames = decoder->read(block.data(), kBlock);
        if (frames <= 0)
            break;
        resampler->convert(block.data(), frames, out.data(), int(out.size() / 2));
    }
    return 0;
}
