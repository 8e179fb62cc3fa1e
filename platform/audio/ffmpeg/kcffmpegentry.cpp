// The FFmpeg module's one exported function (see kcffmpegmodule.h).

#include "platform/audio/ffmpeg/kcaviourlreader.h"
#include "platform/audio/ffmpeg/kcffmpegstreamdecoder.h"
#include "platform/audio/kcffmpegmodule.h"
#include "platform/audio/net/kcbytesource.h"

namespace
{

class Module final : public KcFfmpegModule
{
public:
    std::unique_ptr<KcFfmpegDecoder> openFile(const std::string &path, int &error) override
    {
        return KcFfmpegStreamDecoder::open(path, error);
    }
    std::unique_ptr<KcFfmpegDecoder> openSource(std::shared_ptr<KcByteSource> source, int &error) override
    {
        return KcFfmpegStreamDecoder::open(std::move(source), error);
    }
    std::unique_ptr<KcFfmpegUrlReader> openUrl(const std::string &url, const Options &options,
                                               Interrupt interrupt, void *opaque) override
    {
        return KcAvioUrlReader::open(url, options, interrupt, opaque);
    }
};

} // namespace

// C linkage keeps the name unmangled, so it can be looked up with dlsym(); default visibility
// exports it even from a library built with hidden symbols.
extern "C" __attribute__((visibility("default"))) KcFfmpegModule *kc_ffmpeg_module(int version)
{
    // Built on the first call and shared by all callers, who must not delete it.
    static Module module;
    // A host built against another interface version gets null instead of an object whose virtual
    // table may not match.
    return version == KC_FFMPEG_MODULE_VERSION ? &module : nullptr;
}
