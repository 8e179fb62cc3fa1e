#ifndef KCFFMPEGMODULE_H
#define KCFFMPEGMODULE_H

// What the audio library's FFmpeg module (libkestrella_ffmpeg.so, the files
// of platform/audio/ffmpeg/) offers the library: the one place where
// libavformat and libavcodec are linked, so that a process maps them only
// once it opens its first stream (KcFfmpegLoader). The module exports one C
// function, kc_ffmpeg_module, answering its KcFfmpegModule for the interface
// version asked, or null for another version. Objects the module makes are
// freed through their virtual destructors; the module stays loaded for the
// life of the process. Every function may be called from any thread.

#include <memory>
#include <string>
#include <utility>
#include <vector>

class KcByteSource;
class KcFfmpegDecoder;

// A URL opened through FFmpeg's own protocols (https, ftp). One owner thread.
class KcFfmpegUrlReader
{
public:
    virtual ~KcFfmpegUrlReader() = default;
    // Reads what has arrived, up to size bytes; <= 0 at the end, on an error
    // or after an interruption.
    virtual int readPartial(unsigned char *buffer, int size) = 0;
    // A text option of the protocol behind the URL ("icy_metadata_packet"),
    // empty when it has none.
    virtual std::string option(const char *name) = 0;
};

class KcFfmpegModule
{
public:
    using Options = std::vector<std::pair<std::string, std::string>>;
    // Answers non-zero to end a blocking connect or read.
    using Interrupt = int (*)(void *opaque);

    // As KcFfmpegDecoder::open.
    virtual std::unique_ptr<KcFfmpegDecoder> openFile(const std::string &path, int &error) = 0;
    virtual std::unique_ptr<KcFfmpegDecoder> openSource(std::shared_ptr<KcByteSource> source, int &error) = 0;
    // Connects to url with FFmpeg's protocol options (name, value); null when
    // the connection fails or interrupt ended it.
    virtual std::unique_ptr<KcFfmpegUrlReader> openUrl(const std::string &url, const Options &options,
                                                       Interrupt interrupt, void *opaque) = 0;

protected:
    ~KcFfmpegModule() = default;
};

constexpr int KC_FFMPEG_MODULE_VERSION = 3;
#define KC_FFMPEG_MODULE_FILE "libkestrella_ffmpeg.so"
#define KC_FFMPEG_MODULE_SYMBOL "kc_ffmpeg_module"
using KcFfmpegModuleFunction = KcFfmpegModule *(int version);

#endif // KCFFMPEGMODULE_H
