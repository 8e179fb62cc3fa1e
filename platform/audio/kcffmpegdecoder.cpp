/*
 * Screens a path, then leaves both kinds of open to the FFmpeg module, which makes the decoder.
 */
#include "platform/audio/kcffmpegdecoder.h"

#include "platform/audio/kcaudio.h"
#include "platform/audio/kcffmpegloader.h"
#include "platform/audio/net/kcbytesource.h"

#include <sys/stat.h>
#include <unistd.h>

std::unique_ptr<KcFfmpegDecoder> KcFfmpegDecoder::open(const std::string &path, int &error)
{
    error = BASS_ERROR_FILEOPEN;
    struct stat info {
    };
    // stat follows symbolic links, so a link to a regular file passes; a folder or FIFO fails
    // here, before the module is loaded.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || ::access(path.c_str(), R_OK) != 0)
        return nullptr;
    KcFfmpegModule *module = KcFfmpegLoader::module();
    if (!module) {
        error = BASS_ERROR_FILEFORM;
        return nullptr;
    }
    return module->openFile(path, error);
}

std::unique_ptr<KcFfmpegDecoder> KcFfmpegDecoder::open(std::shared_ptr<KcByteSource> source, int &error)
{
    KcFfmpegModule *module = KcFfmpegLoader::module();
    // The loader keeps its first answer, so one failed load fails every later open.
    if (!module) {
        error = BASS_ERROR_FILEFORM;
        return nullptr;
    }
    return module->openSource(std::move(source), error);
}
