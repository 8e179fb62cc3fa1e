#ifndef KCAPETAGREADER_H
#define KCAPETAGREADER_H

#include <QByteArray>
#include <QList>
#include <QPair>

#include <optional>

class QIODevice;

// Reads the items of an APE tag (version 1 or 2) whose 32-byte "APETAGEX"
// footer ends at a given position of a device, as raw bytes: no text is
// decoded. Every byte is untrusted: a footer whose tag would reach before the
// start of the device, a tag larger than maxTagSize, or an item count above
// maxItemCount or more than the tag can hold is refused as a whole; an item whose key has no terminator or
// whose value runs past the tag ends the reading, keeping the items before
// it. Any thread; the device is only read and seeked.
class KcApeTagReader
{
public:
    using Item = QPair<QByteArray, QByteArray>; // key, raw value
    static constexpr qint64 maxTagSize = 64 * 1024 * 1024;
    // Far above any real tag; keeps a large tag of tiny items from costing
    // gigabytes of item copies.
    static constexpr quint32 maxItemCount = 65536;

    // The items of the tag ending at end, in their order; nothing when there
    // is no tag or it is refused.
    static std::optional<QList<Item>> read(QIODevice &device, qint64 end);
};

#endif // KCAPETAGREADER_H
