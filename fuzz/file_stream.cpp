// Opens arbitrary bytes as an audio file and decodes them to the end, through
// the library's decoder and output converter (what a file stream runs on the
// mixer thread), with a seek back to the middle once.

#include "platform/audio/kcffmpegdecoder.h"
#include "platform/audio/kcoutputresampler.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const int fd = memfd_create("kc_file_stream", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size))
        return 0;

    int error = 0;
    const std::unique_ptr<KcFfmpegDecoder> decoder = KcFfmpegDecoder::open(path, error);
    if (!decoder)
        return 0;
    const std::unique_ptr<KcOutputResampler> resampler =
        KcOutputResampler::create(decoder->rate(), decoder->channels());
    if (!resampler)
        return 0;
    constexpr int kBlock = 1024;
    std::vector<float> block(std::size_t(kBlock) * decoder->channels());
    std::vector<float> out(std::size_t(resampler->maxOutput(kBlock)) * 2);
    std::int64_t decoded = 0;
    bool seeked = false;
    for (;;) {
        const int frames = decoder->read(block.data(), kBlock);
        if (frames <= 0) {
            if (seeked || decoded < 2)
                break;
            seeked = true;
            decoder->seek(decoded / 2);
            continue;
        }
        decoded += frames;
        resampler->convert(block.data(), frames, out.data(), int(out.size() / 2));
    }
    resampler->convert(nullptr, 0, out.data(), int(out.size() / 2));
    return 0;
}
