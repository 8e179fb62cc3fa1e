// The APE track provider's tag reading over arbitrary bytes taken as the
// whole file: the APE tag footer and items, a trailing ID3v1 tag, the field
// look-up and the cover item's image bytes.
#include "plugins/apereader/kccoverartitem.h"
#include "plugins/apereader/kcrawtag.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const KcRawTag tag = KcRawTag::read(buffer);
    for (const char *name : {"Title", "Artist", "Album", "Composer", "Genre", "Comment", "Track", "Year"}) {
        if (const auto value = tag.field(name))
            (void)QString::fromLatin1(*value).toInt();
    }
    if (const auto cover = tag.field("Cover Art (front)"))
        (void)KcCoverArtItem::imageData(*cover);
    return 0;
}
