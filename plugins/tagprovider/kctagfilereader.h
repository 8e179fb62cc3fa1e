#ifndef KCTAGFILEREADER_H
#define KCTAGFILEREADER_H

#include "plugins/tagprovider/kctagvalues.h"

#include <QString>

#include <optional>

// Reads tags and technical values of the audio files the sound engine plays
// through TagLib: MPEG audio (ID3v2, then ID3v1 and APEv2 for what ID3v2
// lacks), Ogg (Vorbis, Opus, FLAC or Speex with their Xiph comment), FLAC
// (Xiph comment and pictures, then ID3), MP4 (with its "covr" pictures), ASF,
// WavPack and Monkey's Audio (APEv2, then ID3v1), RIFF WAVE (ID3v2, then the
// INFO chunk), AIFF (ID3v2) and tracker modules (title and comment; their
// length from our audio library). Text the file declares as Unicode is
// returned as such; 8-bit text of no declared code page as its raw bytes.
//
// Every call opens its own TagLib objects: any thread, several at once.
class KcTagFileReader
{
public:
    // The values of file, read as the format its head names (a container's
    // signature), else as the one its suffix (any letter case) names, else
    // as MPEG audio when it starts as such: an Ogg file named ".mp3" is read
    // as Ogg, an MP3 file named ".ogg" as MPEG. None when the suffix is not
    // supported, the file is no regular file (after following links), its
    // first megabyte holds no mark of the format (tag header, frame sync,
    // container header) or TagLib finds no audio stream in it. The cover is read only when withCover is set.
    // At most 64 MB are read; a request to stop the calling thread ends the reading at once. An MPEG file of
    // the common layout is read without TagLib (KcMpegQuickReader), to the same values.
    static std::optional<KcTagValues> read(const QString &file, bool withCover);
    // The same through TagLib for every file.
    static std::optional<KcTagValues> readWithTagLib(const QString &file, bool withCover);

private:
    static std::optional<KcTagValues> read(const QString &file, bool withCover, bool quick);
};

#endif // KCTAGFILEREADER_H
