#ifndef KCAUDIOALBUM_H
#define KCAUDIOALBUM_H

#include "library/audio/kcaudioartist.h"
#include "library/audio/kcaudiobitmap.h"
#include "library/db/kcobjecttraits.h"
#include "sdk/library/audio/kiaudioalbum.h"

#include <QMutex>
#include <QSharedPointer>

namespace library::audio
{

// An album of the library. Plain object, no signals. setTitle and setArtist
// recompute the hash from the current artist and title every time. The
// cover alone has a lock: a library job may set it, while it reads a file's
// tracks, on an album that other threads already show or store.
class KcAudioAlbum : public sdk::library::audio::KiAudioAlbum
{
public:
    // MD5 hex of "<artist name or NoArtist>:<title>", substituted by two
    // chained QString::arg calls as stored hashes were made.
    static QString makeHash(const QSharedPointer<sdk::library::audio::KiAudioArtist> &artist,
                            const QString &title);

    const unsigned int &id() const override { return m_id; }
    const QString &hash() const override { return m_hash; }
    void setTitle(const QString &title) override;
    const QString &title() const override { return m_title; }
    // An artist of another class than KcAudioArtist is stored as none.
    void setArtist(QSharedPointer<sdk::library::audio::KiAudioArtist> artist) override;
    QSharedPointer<sdk::library::audio::KiAudioArtist> artist() const override { return m_artist; }
    // A picture of another class than KcAudioBitmap is stored as none.
    void setCover(QSharedPointer<sdk::library::audio::KiAudioBitmap> cover) override;
    QSharedPointer<sdk::library::audio::KiAudioBitmap> cover() const override;

private:
    friend struct kdb::KcTable<KcAudioAlbum>;

    QString m_hash;
    QString m_title;
    QSharedPointer<KcAudioArtist> m_artist;
    mutable QMutex m_coverMutex;
    QSharedPointer<KcAudioBitmap> m_cover;
    unsigned int m_id = 0;
};

} // namespace library::audio

#endif // KCAUDIOALBUM_H
