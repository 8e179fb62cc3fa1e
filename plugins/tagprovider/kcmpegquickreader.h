#ifndef KCMPEGQUICKREADER_H
#define KCMPEGQUICKREADER_H

#include "plugins/tagprovider/kctagvalues.h"

#include <QByteArray>

#include <optional>

// Reads the common MPEG audio file straight from its bytes: an ID3v2.3 or
// ID3v2.4 tag at the start, the first audio frame right behind it, no tag at
// the end. What it reads equals what the TagLib path reads from such a file;
// for anything else (another tag version, unsynchronised or compressed
// frames, genre numbers, text it cannot take as TagLib does, a VBRI header,
// an ID3v1 or APE tag, no frame where one belongs) it answers nothing and
// the caller reads the file with TagLib. Adding a large folder thus costs a
// file read and a parse instead of TagLib's full file open. Any thread.
class KcMpegQuickReader
{
public:
    // head: the file's first bytes (the whole tag, the first frame and the
    // next frame's header at least); tail: its last bytes (160 or all).
    static std::optional<KcTagValues> read(const QByteArray &head, const QByteArray &tail, qint64 fileLength,
                                           bool withCover);
};

#endif // KCMPEGQUICKREADER_H
