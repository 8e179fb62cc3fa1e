#include "library/audio/kcaudiobitmap.h"

#include "common/kchashfilesstorage.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

namespace library::audio
{

namespace
{

constexpr int smallSide = 150;

// A picture's header may claim any size, and decoders allocate for what it
// claims before reading a pixel (a 545-byte progressive JPEG that claims
// 5600 x 5600 takes over 200 MB). Covers up to 4096 x 4096 pixels are
// decoded; larger ones are kept as they are, undecoded.
constexpr qint64 maxDecodedPixels = 4096 * 4096;
constexpr int decodeAllocationLimitMb = 64;

// False when device holds a PNG picture one of whose chunks claims more bytes
// than follow it: the PNG library allocates a text chunk's claimed length
// before reading it (a 292-byte picture whose second text chunk claims
// 1.2 GB). Leaves device at its start.
bool pngChunksFit(QIODevice *device)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (device->peek(signature.size()) != signature)
        return true;
    const qint64 size = device->size();
    qint64 at = signature.size();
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

// The picture in device, or a null image when it cannot be decoded, claims
// more pixels than maxDecodedPixels or is a PNG with a chunk longer than
// the picture.
QImage decodeCapped(QIODevice *device)
{
    if (!pngChunksFit(device))
        return QImage();
    QImageReader reader(device);
    reader.setAllocationLimit(decodeAllocationLimitMb);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > maxDecodedPixels)
        return QImage();
    return reader.read();
}

QPixmap storedPixmap(const QString &hash)
{
    if (hash.isEmpty())
        return QPixmap();
    return QPixmap(core::KcHashFilesStorage::instance()->path(hash));
}

} // namespace

void KcAudioBitmap::setData(const QByteArray &data)
{
    m_hash = core::KcHashFilesStorage::instance()->store(data);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    makeSmall(decodeCapped(&buffer));
}

void KcAudioBitmap::setFile(const QString &file)
{
    m_hash = core::KcHashFilesStorage::instance()->storeFile(file);
    QFile device(file);
    makeSmall(device.open(QIODevice::ReadOnly) ? decodeCapped(&device) : QImage());
}

QPixmap KcAudioBitmap::pixmap() const
{
    return storedPixmap(m_hash);
}

QPixmap KcAudioBitmap::smallPixmap() const
{
    return storedPixmap(m_smallHash);
}

void KcAudioBitmap::makeSmall(const QImage &image)
{
    // "or" on purpose: a long thin picture already fits a list row.
    if (image.width() <= smallSide || image.height() <= smallSide) {
        m_smallHash = m_hash;
        return;
    }
    const QImage small = image.scaled(smallSide, smallSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "PNG");
    buffer.close();
    m_smallHash = core::KcHashFilesStorage::instance()->store(bytes);
}

} // namespace library::audio
