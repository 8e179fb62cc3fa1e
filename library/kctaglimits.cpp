/*
 * Shortens tag text, counting in UTF-16 units.
 */
#include "library/kctaglimits.h"

#include <algorithm>

namespace library
{

QString KcTagLimits::cut(const QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    qsizetype kept = limit;
    // With limit 4096, a high surrogate at index 4095 goes too, leaving 4095 units.
    if (kept > 0 && text.at(kept - 1).isHighSurrogate())
        --kept;
    return text.left(kept);
}

int KcTagLimits::rawBytes(int length, qsizetype limit)
{
    // Multiplied in 64 bits, so that a large limit cannot overflow int.
    return int(std::min<qint64>(length, 4 * qint64(limit)));
}

} // namespace library
