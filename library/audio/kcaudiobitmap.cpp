#include "library/audio/kcaudiobitmap.h"

#include "common/kchashfilesstorage.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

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

// The picture in device, or a null image when it cannot be decoded or claims
// more pixels than maxDecodedPixels.
QImage decodeCapped(QIODevice *device)
{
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
