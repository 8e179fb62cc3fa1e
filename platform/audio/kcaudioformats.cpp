/*
 * Answers a fixed table of file patterns, and reads a file's length, rate and channel count
 * through a decoder that lives just for the call.
 */
#include "platform/audio/kcaudioformats.h"

#include "platform/audio/kcffmpegdecoder.h"

std::vector<KcAudioFormat> kcAudioFormats()
{
    return {
        {"*.mp1", "MPEG-1 Audio Layer I"},
        {"*.mp2", "MPEG-1 Audio Layer II"},
        {"*.mp3", "MPEG-1 or MPEG-2 Audio Layer III"},
        {"*.ogg;*.oga;*.ogx", "Open Container Format"},
        {"*.wav", "Waveform Audio File Format"},
        {"*.aiff;*.aif;*.aifc", "Audio Interchange File Format"},
        {"*.flac", "Free Lossless Audio Codec"},
        {"*.opus", "Opus"},
        {"*.spx", "Speex"},
        {"*.m4a;*.m4b", "MPEG-4 Audio (AAC, Apple Lossless)"},
        {"*.wma", "Windows Media Audio"},
        {"*.wv", "WavPack"},
        {"*.ape", "Monkey's Audio"},
        {"*.mod;*.xm;*.it;*.s3m", "Tracker module"},
    };
}

KcAudioFileInfo kcAudioFileInfo(const std::string &path)
{
    // The reason for a failed open is dropped; the caller sees zeros.
    int error = 0;
    const std::unique_ptr<KcFfmpegDecoder> decoder = KcFfmpegDecoder::open(path, error);
    if (!decoder || decoder->rate() <= 0)
        return {};
    // Multiplying first keeps the fraction of a second: 66150 frames at 44100 Hz give 1500 ms, not
    // 1000.
    return {decoder->lengthFrames() * 1000 / decoder->rate(), decoder->rate(), decoder->channels()};
}
