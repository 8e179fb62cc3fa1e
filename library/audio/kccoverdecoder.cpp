#include "library/audio/kccoverdecoder.h"

#include <QFile>
#include <QImageReader>
#include <QtEndian>

namespace library::audio
{

namespace
{

// What a reader may allocate for one picture, in megabytes: a 4096 x 4096
// picture at 4 bytes a pixel.
constexpr int allocationLimitMb = 64;

// False when device holds a PNG picture one of whose chunks claims more bytes
// than follow it: the PNG library allocates a text chunk's claimed length
// before reading it (a 292-byte picture whose second text chunk claims
// 1.2 GB). Leaves device at its start.
bool pngChunksFit(QIODevice *device)
{
    const qint64 size = device->size();
    qint64 at = 8;
    bool fits = true;
    while (at + 8 <= size && device->seek(at)) {
        const QByteArray header = device->read(8);
        if (header.size() < 8)
            break;
        const qint64 length = qFromBigEndian<quint32>(header.constData());
        if (length > size - at - 12) {
            fits = false;
            break;
        }
        if (header.endsWith("IEND"))
            break;
        at += 12 + length;
    }
    device->seek(0);
    return fits;
}

} // namespace

QByteArray KcCoverDecoder::format(const QByteArray &head)
{
    if (head.startsWith("\xFF\xD8\xFF"))
        return QByteArrayLiteral("jpeg");
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return QByteArrayLiteral("png");
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return QByteArrayLiteral("gif");
    if (head.startsWith("BM"))
        return QByteArrayLiteral("bmp");
    if (head.size() >= 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return QByteArrayLiteral("webp");
    return QByteArray();
}

QImage KcCoverDecoder::decode(QIODevice *device)
{
    if (!device || !device->isReadable())
        return QImage();
    const QByteArray kind = format(device->peek(12));
    if (kind.isEmpty() || (kind == "png" && !pngChunksFit(device)))
        return QImage();
    QImageReader reader(device, kind);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAllocationLimit(allocationLimitMb);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > MaxPixels)
        return QImage();
    return reader.read();
}

QImage KcCoverDecoder::decodeFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? decode(&file) : QImage();
}

} // namespace library::audio
