/*
 * Looks for a tag from the end of the device backwards: first the fixed-size ID3v1 block, then the
 * APE tag that ends where that block begins, or at the device's end.
 */
#include "plugins/apereader/kcrawtag.h"

#include "plugins/apereader/kcid3v1tagreader.h"

#include <QIODevice>

KcRawTag KcRawTag::read(QIODevice &device)
{
    KcRawTag tag;
    const qint64 size = device.size();
    qint64 apeEnd = size;
    std::optional<QList<KcApeTagReader::Item>> id3;
    if (size >= KcId3v1TagReader::tagSize && device.seek(size - KcId3v1TagReader::tagSize)) {
        id3 = KcId3v1TagReader::read(device.read(KcId3v1TagReader::tagSize));
        // In a 1000-byte file with an ID3v1 tag, the APE tag must end at 872.
        if (id3)
            apeEnd -= KcId3v1TagReader::tagSize;
    }
    std::optional<QList<KcApeTagReader::Item>> ape = KcApeTagReader::read(device, apeEnd);

    tag.m_hasApeTag = ape.has_value();
    tag.m_hasId3Tag = id3.has_value();
    // With both tags present both flags are true, but only the APE fields are kept; the two are
    // never merged.
    if (ape)
        tag.m_fields = std::move(*ape);
    else if (id3)
        tag.m_fields = std::move(*id3);
    return tag;
}

std::optional<QByteArray> KcRawTag::field(const char *name) const
{
    for (const KcApeTagReader::Item &item : m_fields) {
        if (qstricmp(item.first.constData(), name) == 0)
            return item.second;
    }
    return std::nullopt;
}
