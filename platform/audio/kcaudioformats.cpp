#include "platform/audio/kcaudioformats.h"

#include "platform/audio/kcffmpegdecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace
{
struct Candidate {
    const char *patterns;
    const char *description;
    const char *demuxer;
    const char *decoder; // the one codec the format stands for
};

const Candidate Candidates[] = {
    {"*.flac", "Free Lossless Audio Codec", "flac", "flac"},
    {"*.opus", "Opus", "ogg", "opus"},
    {"*.spx", "Speex", "ogg", "libspeex"},
    {"*.m4a;*.m4b", "MPEG-4 Audio (AAC, Apple Lossless)", "mov", "aac"},
    {"*.wma", "Windows Media Audio", "asf", "wmav2"},
    {"*.wv", "WavPack", "wv", "wavpack"},
    {"*.ape", "Monkey's Audio", "ape", "ape"},
    {"*.mod;*.xm;*.it;*.s3m", "Tracker module", "libopenmpt", nullptr},
};
} // namespace

std::vector<KcAudioFormat> kcExtraAudioFormats()
{
    std::vector<KcAudioFormat> formats;
    for (const Candidate &candidate : Candidates) {
        if (!av_find_input_format(candidate.demuxer))
            continue;
        if (candidate.decoder && !avcodec_find_decoder_by_name(candidate.decoder))
            continue;
        formats.push_back({candidate.patterns, candidate.description});
    }
    return formats;
}

KcAudioFileInfo kcAudioFileInfo(const std::string &path)
{
    int error = 0;
    const std::unique_ptr<KcFfmpegDecoder> decoder = KcFfmpegDecoder::open(path, error);
    if (!decoder || decoder->rate() <= 0)
        return {};
    return {decoder->lengthFrames() * 1000 / decoder->rate(), decoder->rate(), decoder->channels()};
}
