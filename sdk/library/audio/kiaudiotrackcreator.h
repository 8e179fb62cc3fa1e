#ifndef KIAUDIOTRACKCREATOR_H
#define KIAUDIOTRACKCREATOR_H

#include "sdk/library/audio/kiaudioalbum.h"
#include "sdk/library/audio/kiaudioartist.h"
#include "sdk/library/audio/kiaudiobitmap.h"
#include "sdk/library/audio/kiaudiocomposer.h"
#include "sdk/library/audio/kiaudiogenre.h"
#include "sdk/library/audio/kiaudiotrack.h"

#include <QByteArray>
#include <QObject>
#include <QPixmap>
#include <QSharedPointer>
#include <QString>

namespace sdk::library::audio
{

// The library's call-back interface through which track providers build
// library entities. Every request is find-or-create: an entity the library
// already has is returned, otherwise a new one is made; nothing is stored
// and no result is ever null. Raw texts are tag bytes in whatever encoding
// the file uses; the library decodes them.
//
// Any thread: providers call it on library worker threads. The library owns
// the object; nobody deletes it through this interface. The order of the
// virtual operations is a contract with plug-ins: never reorder.
class KiAudioTrackCreator
{
public:
    // Field codes of setTrackRawText; other codes are ignored.
    enum RawTextField { RawTextTitle = 1, RawTextComment = 7, RawTextLyrics = 8 };

    // The track of a location (a path or a stream address) and start offset
    // in milliseconds.
    virtual QSharedPointer<KiAudioTrack> createTrack(const QString &file, int start) = 0;
    virtual QSharedPointer<KiAudioAlbum> albumFromRawText(QSharedPointer<KiAudioArtist> artist,
                                                          const char *text, int length) = 0;
    virtual QSharedPointer<KiAudioAlbum> album(QSharedPointer<KiAudioArtist> artist,
                                               const QString &title) = 0;
    virtual QSharedPointer<KiAudioArtist> artistFromRawText(const char *text, int length) = 0;
    virtual QSharedPointer<KiAudioArtist> artist(const QString &name) = 0;
    virtual QSharedPointer<KiAudioComposer> composerFromRawText(const char *text, int length) = 0;
    virtual QSharedPointer<KiAudioComposer> composer(const QString &name) = 0;
    virtual QSharedPointer<KiAudioGenre> genreFromRawText(const char *text, int length) = 0;
    virtual QSharedPointer<KiAudioGenre> genre(const QString &name) = 0;
    // GUI thread only (QPixmap).
    virtual QSharedPointer<KiAudioBitmap> bitmapFromPixmap(const QPixmap &pixmap) = 0;
    // A picture from encoded image bytes.
    virtual QSharedPointer<KiAudioBitmap> bitmap(const QByteArray &data) = 0;
    // Decodes the text and sets the track's title, comment or lyrics (RawTextField).
    virtual void setTrackRawText(QSharedPointer<KiAudioTrack> track, int field, const char *text,
                                 int length) = 0;

protected:
    ~KiAudioTrackCreator() = default;
};

} // namespace sdk::library::audio

// Lets qobject_cast and qt_metacast find the creator part of the library.
Q_DECLARE_INTERFACE(sdk::library::audio::KiAudioTrackCreator, "sdk::library::audio::KiAudioTrackCreator")

#endif // KIAUDIOTRACKCREATOR_H
