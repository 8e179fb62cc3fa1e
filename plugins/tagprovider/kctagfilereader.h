#ifndef KCTAGFILEREADER_H
#define KCTAGFILEREADER_H

#include "plugins/tagprovider/kctagvalues.h"

#include <QString>

#include <optional>

// Reads tags and technical values of the audio files the sound engine plays
// through TagLib: MPEG audio (ID3v2, then ID3v1 for what ID3v2 lacks), Ogg
// (Vorbis, Opus, FLAC or Speex with their Xiph comment), RIFF WAVE (ID3v2,
// then the INFO chunk) and AIFF (ID3v2). Text stored in ISO-8859-1 or in an
// unspecified single-byte code page (ID3v1, INFO) is returned as its raw
// bytes, so that the caller's encoding vote can decide the code page.
//
// Every call opens its own TagLib objects: any thread, several at once.
class KcTagFileReader
{
public:
    // The values of file, chosen by its suffix (any letter case); none when
    // the suffix is not supported, the file is no regular file (after
    // following links), its first megabyte holds no mark of the format (tag
    // header, frame sync, container header) or TagLib finds no audio stream
    // in it. The cover is read only when withCover is set. At most 64 MB are
    // read; a request to stop the calling thread ends the reading at once.
    static std::optional<KcTagValues> read(const QString &file, bool withCover);
};

#endif // KCTAGFILEREADER_H
