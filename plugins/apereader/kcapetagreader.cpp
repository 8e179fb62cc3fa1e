/*
 * Reads an APE tag backwards from its end: the footer gives the size and item count, then the
 * items before it are read in one block and split. Sizes are checked before they are used to seek,
 * allocate or slice. A bad footer gives no value, while a damaged item ends the list and keeps
 * those before it.
 */
#include "plugins/apereader/kcapetagreader.h"

#include <QIODevice>
#include <QtEndian>

namespace
{

constexpr int footerSize = 32;
// Value size, flags, a key of one character and its terminator.
constexpr int minItemSize = 4 + 4 + 1 + 1;

quint32 readLE32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

} // namespace

std::optional<QList<KcApeTagReader::Item>> KcApeTagReader::read(QIODevice &device, qint64 end)
{
    if (end < footerSize || !device.seek(end - footerSize))
        return std::nullopt;
    const QByteArray footer = device.read(footerSize);
    if (footer.size() != footerSize || !footer.startsWith("APETAGEX"))
        return std::nullopt;

    // The size covers the items and this footer.
    const quint32 tagSize = readLE32(footer.constData() + 12);
    const quint32 count = readLE32(footer.constData() + 16);
    if (tagSize < footerSize || tagSize > maxTagSize || tagSize > end)
        return std::nullopt;
    const qint64 itemsSize = tagSize - footerSize;
    // 25 bytes of items hold at most 25 / 10 = 2.
    if (count > maxItemCount || count > itemsSize / minItemSize)
        return std::nullopt;
    if (!device.seek(end - tagSize))
        return std::nullopt;
    const QByteArray items = device.read(itemsSize);
    if (items.size() != itemsSize)
        return std::nullopt;

    QList<Item> result;
    const char *data = items.constData();
    qint64 pos = 0;
    for (quint32 i = 0; i < count; ++i) {
        // Room for the value size and the flags, which are skipped.
        if (itemsSize - pos < 8)
            break;
        const quint32 valueSize = readLE32(data + pos);
        const qint64 keyStart = pos + 8;
        const qint64 keyEnd = items.indexOf('\0', keyStart);
        if (keyEnd < 0 || keyEnd == keyStart)
            break;
        const qint64 valueStart = keyEnd + 1;
        // Subtracting keeps the value inside the block.
        if (valueSize > itemsSize - valueStart)
            break;
        result.append({items.mid(keyStart, keyEnd - keyStart), items.mid(valueStart, valueSize)});
        // At pos 0, a five-letter key and a three-byte value end at 8 + 5 + 1 + 3 = 17.
        pos = valueStart + valueSize;
    }
    return result;
}
