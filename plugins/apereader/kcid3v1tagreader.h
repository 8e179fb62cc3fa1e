#ifndef KCID3V1TAGREADER_H
#define KCID3V1TAGREADER_H

#include "plugins/apereader/kcapetagreader.h"

#include <optional>

// Reads a 128-byte ID3v1 (or v1.1) tag block into fields named as those of an
// APE tag: "Title", "Artist", "Album", "Year", "Comment", "Track" and
// "Genre". Text fields are their raw bytes up to the first NUL, trailing
// spaces removed; the track number (v1.1) is given as decimal digits and the
// genre as its name. Empty fields are left out. Any thread.
class KcId3v1TagReader
{
public:
    static constexpr int tagSize = 128;

    // The fields of the block; nothing when it is not an ID3v1 tag.
    static std::optional<QList<KcApeTagReader::Item>> read(const QByteArray &block);
};

#endif // KCID3V1TAGREADER_H
