#ifndef KCASFHEADERCHECK_H
#define KCASFHEADERCHECK_H

#include <taglib/tiostream.h>

// Decides whether TagLib may read an ASF (.wma) file. TagLib creates one
// attribute (some 900 bytes with its picture and texts) for every entry that
// a metadata object's count announces and reads the entries on from the file
// without looking at the object's size, so that 463 bytes announcing 65,535
// entries cost it 60 MB. The check walks the header objects as TagLib does,
// reading only lengths and counts, and refuses a file whose announced
// entries run past their object or the file, or that announces more than
// maxAttributes entries. Leaves the stream's position anywhere; any thread,
// one stream at a time.
class KcAsfHeaderCheck
{
public:
    static constexpr int maxAttributes = 2048;

    static bool isSafe(TagLib::IOStream &stream);
};

#endif // KCASFHEADERCHECK_H
