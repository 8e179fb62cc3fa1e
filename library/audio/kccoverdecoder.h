#ifndef KCCOVERDECODER_H
#define KCCOVERDECODER_H

#include <QByteArray>
#include <QImage>

class QIODevice;

namespace library::audio
{

// Decodes a cover or a photo that a tag or a file holds. Only the raster
// formats whose first bytes name them (JPEG, PNG, GIF, BMP, WebP) are
// decoded, each by its own reader chosen from those bytes, never by Qt's
// guess from the content: a vector picture (SVG) would be parsed whole, and
// its parser opens the files it names (a FIFO there blocks for good).
// A picture that claims more than 4096 x 4096 pixels, or a PNG one of whose
// chunks claims more bytes than follow it, is not decoded: decoders
// allocate what a header claims before they read a pixel.
//
// Any thread; the functions keep no state.
class KcCoverDecoder
{
public:
    // "jpeg", "png", "gif", "bmp" or "webp" as head (the first bytes of a
    // picture, 12 are enough) names it; empty for anything else.
    static QByteArray format(const QByteArray &head);
    // The picture in device (open for reading, at its start), or a null
    // image when it is of no format above, cannot be decoded or is too
    // large. Reads only from device; leaves it anywhere.
    static QImage decode(QIODevice *device);
    // The picture in the file at path, as decode() reads it.
    static QImage decodeFile(const QString &path);

    static constexpr qint64 MaxPixels = 4096 * 4096;
};

} // namespace library::audio

#endif // KCCOVERDECODER_H
