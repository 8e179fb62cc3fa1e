/*
 * Splits a cover value into name and image, testing for a bare image first because image data may
 * itself contain NUL bytes.
 */
#include "plugins/apereader/kccoverartitem.h"

namespace
{

constexpr qsizetype maxNameSize = 256;

bool startsLikeImage(const QByteArray &data)
{
    return data.startsWith("\xFF\xD8\xFF") || data.startsWith("\x89PNG");
}

} // namespace

QByteArray KcCoverArtItem::imageData(const QByteArray &value)
{
    if (startsLikeImage(value))
        return value;
    // One byte more than maxNameSize, so the NUL after a name of exactly 256 bytes is still found.
    const qsizetype nul = value.left(maxNameSize + 1).indexOf('\0');
    return nul < 0 ? value : value.mid(nul + 1);
}
