#ifndef KIAUDIOALBUM_H
#define KIAUDIOALBUM_H

#include "sdk/library/audio/kiaudioartist.h"
#include "sdk/library/audio/kiaudiobitmap.h"

#include <QSharedPointer>
#include <QString>

namespace sdk::library::audio
{

// An album: title, artist and cover. Its hash identifies it by artist name
// and title. The order of the virtual operations is a contract with plug-ins.
class KiAudioAlbum
{
public:
    virtual ~KiAudioAlbum();
    virtual const unsigned int &id() const = 0;
    virtual const QString &hash() const = 0;
    // Both setters recompute the hash from the current artist and title.
    virtual void setTitle(const QString &title) = 0;
    virtual const QString &title() const = 0;
    virtual void setArtist(QSharedPointer<KiAudioArtist> artist) = 0;
    virtual QSharedPointer<KiAudioArtist> artist() const = 0;
    virtual void setCover(QSharedPointer<KiAudioBitmap> cover) = 0;
    virtual QSharedPointer<KiAudioBitmap> cover() const = 0;
};

} // namespace sdk::library::audio

#endif // KIAUDIOALBUM_H
