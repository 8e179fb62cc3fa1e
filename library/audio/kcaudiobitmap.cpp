/*
 * Keeps a picture as two hashes into the shared file storage, one for the original and one for a
 * small version. Setting a picture stores the original first and then derives the small one; the
 * pixmaps are decoded from storage again at each call.
 */
#include "library/audio/kcaudiobitmap.h"

#include "common/kchashfilesstorage.h"
#include "library/audio/kccoverdecoder.h"

#include <QBuffer>

namespace library::audio
{

namespace
{

constexpr int smallSide = 150;

QPixmap storedPixmap(const QString &hash)
{
    if (hash.isEmpty())
        return QPixmap();
    return QPixmap::fromImage(KcCoverDecoder::decodeFile(core::KcHashFilesStorage::instance()->path(hash)));
}

} // namespace

void KcAudioBitmap::setData(const QByteArray &data)
{
    m_hash = core::KcHashFilesStorage::instance()->store(data);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    makeSmall(KcCoverDecoder::decode(&buffer));
}

void KcAudioBitmap::setFile(const QString &file)
{
    m_hash = core::KcHashFilesStorage::instance()->storeFile(file);
    makeSmall(KcCoverDecoder::decodeFile(file));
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
        // Sharing the hash avoids a second file. A picture of 600 by 120 ends here, as does one
        // that could not be decoded, whose null image has width 0.
        m_smallHash = m_hash;
        return;
    }
    // The longer side becomes 150: 600 by 300 gives 150 by 75.
    const QImage small = image.scaled(smallSide, smallSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "PNG");
    buffer.close();
    m_smallHash = core::KcHashFilesStorage::instance()->store(bytes);
}

} // namespace library::audio
