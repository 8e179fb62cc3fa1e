#ifndef KIAUDIOTRACK_H
#define KIAUDIOTRACK_H

#include "sdk/library/audio/kiaudioalbum.h"
#include "sdk/library/audio/kiaudioartist.h"
#include "sdk/library/audio/kiaudiocomposer.h"
#include "sdk/library/audio/kiaudiogenre.h"
#include "sdk/library/kilibraryentity.h"

#include <QSharedPointer>
#include <QString>

namespace sdk::library::audio
{

// An audio track: a local file (or one track inside it) or a network stream.
// The entity base is virtual, so a track is one QObject; reach this interface
// with dynamic_cast or qSharedPointerDynamicCast, never qobject_cast.
//
// The order of the virtual operations is a contract with plug-ins: never
// reorder. Plain setters emit signalChanged() once on a change; relation
// setters emit nothing and store an object of a foreign class as none.
class KiAudioTrack : public virtual KiLibraryEntity
{
public:
    ~KiAudioTrack() override;

    virtual void setStation(const QString &station) = 0;
    virtual const QString &station() const = 0;
    virtual void setAlbum(QSharedPointer<KiAudioAlbum> album) = 0;
    virtual QSharedPointer<KiAudioAlbum> album() const = 0;
    virtual void setArtist(QSharedPointer<KiAudioArtist> artist) = 0;
    virtual QSharedPointer<KiAudioArtist> artist() const = 0;
    virtual void setComposer(QSharedPointer<KiAudioComposer> composer) = 0;
    virtual QSharedPointer<KiAudioComposer> composer() const = 0;
    virtual void setGenre(QSharedPointer<KiAudioGenre> genre) = 0;
    virtual QSharedPointer<KiAudioGenre> genre() const = 0;
    virtual void setComment(const QString &comment) = 0;
    virtual const QString &comment() const = 0;
    virtual void setTrackNumber(const int &trackNumber) = 0;
    virtual const int &trackNumber() const = 0;
    // Kilobits per second.
    virtual void setBitRate(const int &bitRate) = 0;
    virtual const int &bitRate() const = 0;
    // Hertz.
    virtual void setSampleRate(const int &sampleRate) = 0;
    virtual const int &sampleRate() const = 0;
    virtual void setChannels(const int &channels) = 0;
    virtual const int &channels() const = 0;
    virtual void setDiskNumber(const int &diskNumber) = 0;
    virtual const int &diskNumber() const = 0;
    virtual void setLyrics(const QString &lyrics) = 0;
    virtual const QString &lyrics() const = 0;
    // Whether the comment, the artist's name, the album's title or the genre's
    // name contains text, ignoring case. An empty text matches every track.
    virtual bool matches(const QString &text) const = 0;
};

} // namespace sdk::library::audio

#endif // KIAUDIOTRACK_H
