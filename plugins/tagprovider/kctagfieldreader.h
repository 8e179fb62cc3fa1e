#ifndef KCTAGFIELDREADER_H
#define KCTAGFIELDREADER_H

#include "plugins/tagprovider/kctagvalues.h"

#include <QMap>

#include <taglib/flacpicture.h>
#include <taglib/tlist.h>

namespace TagLib
{
class Tag;
namespace APE
{
class Tag;
}
namespace ASF
{
class Tag;
}
namespace ID3v1
{
class Tag;
}
namespace ID3v2
{
class Tag;
}
namespace MP4
{
class Tag;
}
namespace Ogg
{
class XiphComment;
}
} // namespace TagLib

// Moves the fields of one kind of tag into KcTagValues. Every reader sets
// only what is still missing, so a file's tags are read best first. A null
// tag is ignored. Pictures are read only when withCover is set. Any thread.
class KcTagFieldReader
{
public:
    static void readId3v2(const TagLib::ID3v2::Tag *tag, KcTagValues &values, bool withCover);
    static void readId3v1(const TagLib::ID3v1::Tag *tag, KcTagValues &values);
    static void readApe(const TagLib::APE::Tag *tag, KcTagValues &values, bool withCover);
    static void readXiph(TagLib::Ogg::XiphComment *tag, KcTagValues &values, bool withCover);
    static void readMp4(const TagLib::MP4::Tag *tag, KcTagValues &values, bool withCover);
    static void readAsf(const TagLib::ASF::Tag *tag, KcTagValues &values, bool withCover);
    // The title and comment of a tracker module.
    static void readModule(const TagLib::Tag *tag, KcTagValues &values);
    // The "LIST"/"INFO" fields of a RIFF WAVE file by their ids, as raw bytes.
    static void readInfo(const QMap<QByteArray, QByteArray> &fields, KcTagValues &values);
    // The front cover of pictures, else the first; nothing when empty.
    static void readPictures(const TagLib::List<TagLib::FLAC::Picture *> &pictures, KcTagValues &values);
};

#endif // KCTAGFIELDREADER_H
