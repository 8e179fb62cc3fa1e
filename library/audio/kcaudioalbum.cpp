/*
 * Keeps an album's hash in step with its title and artist, and guards its cover with a mutex. Both
 * setters rebuild the hash from the stored fields, so it reflects the shortened title.
 */
#include "library/audio/kcaudioalbum.h"

#include "library/kctaglimits.h"

#include <QCryptographicHash>

namespace library::audio
{

QString KcAudioAlbum::makeHash(const QSharedPointer<sdk::library::audio::KiAudioArtist> &artist,
                               const QString &title)
{
    const QString first = artist ? artist->name() : QStringLiteral("NoArtist");
    // The order of the chained calls shows in the result: artist "A%2" with title "T" gives
    // "AT:T", because the second call also fills the marker brought in by the name. Another way of
    // joining would miss stored hashes.
    const QString text = QString(QStringLiteral("%1:%2")).arg(first).arg(title);
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

void KcAudioAlbum::setTitle(const QString &title)
{
    m_title = KcTagLimits::shortText(title);
    m_hash = makeHash(m_artist, m_title);
}

void KcAudioAlbum::setArtist(QSharedPointer<sdk::library::audio::KiAudioArtist> artist)
{
    m_artist = qSharedPointerDynamicCast<KcAudioArtist>(artist);
    m_hash = makeHash(m_artist, m_title);
}

void KcAudioAlbum::setCover(QSharedPointer<sdk::library::audio::KiAudioBitmap> cover)
{
    const QSharedPointer<KcAudioBitmap> own = qSharedPointerDynamicCast<KcAudioBitmap>(cover);
    QMutexLocker locker(&m_coverMutex);
    m_cover = own;
}

QSharedPointer<sdk::library::audio::KiAudioBitmap> KcAudioAlbum::cover() const
{
    QMutexLocker locker(&m_coverMutex);
    return m_cover;
}

} // namespace library::audio
