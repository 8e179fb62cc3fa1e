#ifndef KCAUDIOFORMATS_H
#define KCAUDIOFORMATS_H

#include <cstdint>
#include <string>
#include <vector>

// The file formats of our audio library beyond those every engine plays
// (MPEG audio, Ogg Vorbis, WAVE, AIFF), and what a file's container says of
// its sound. The formats are a fixed list, so that naming them loads no
// FFmpeg: with a build of FFmpeg that lacks one (say, without libopenmpt),
// its files are listed but fail to open. Any thread.
struct KcAudioFormat {
    std::string patterns; // "*.flac", several separated by ";"
    std::string description;
};

std::vector<KcAudioFormat> kcExtraAudioFormats();

// What a file's container announces; all 0 when the file does not open as
// audio. The length is 0 when the container announces none (tracker modules
// announce the length of the song).
struct KcAudioFileInfo {
    std::int64_t milliseconds = 0;
    int rate = 0;
    int channels = 0;
};

KcAudioFileInfo kcAudioFileInfo(const std::string &path);

#endif // KCAUDIOFORMATS_H
