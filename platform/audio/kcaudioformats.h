#ifndef KCAUDIOFORMATS_H
#define KCAUDIOFORMATS_H

#include <cstdint>
#include <string>
#include <vector>

// The file formats our audio library plays, and what a file's container
// says of its sound. The formats are the one list of what the player
// claims: the sound engine and the track reader take theirs from it, and
// the file dialogs and the desktop's file types follow them. Only audio:
// video containers (.ogv, .mp4) are not claimed even where FFmpeg would
// find their sound. The list is fixed, so that naming the formats loads no
// FFmpeg: with a build of FFmpeg that lacks one (say, without libopenmpt),
// its files are listed but fail to open. Any thread.
struct KcAudioFormat {
    std::string patterns; // "*.flac", several separated by ";"
    std::string description;
};

// MPEG audio, Ogg, WAVE and AIFF first, the formats of every engine.
std::vector<KcAudioFormat> kcAudioFormats();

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
