/*
 * Builds a new library object for each thing a tag reader reports, without looking up earlier
 * ones, so the same artist name given twice yields two objects. The methods for raw text send
 * their bytes through text() and pass the resulting string to the matching method for decoded
 * names, which leaves the choice of decoding to the subclass alone.
 */
#ifndef ENTITYCREATOR_H
#define ENTITYCREATOR_H

#include "library/audio/kcaudioalbum.h"
#include "library/audio/kcaudioartist.h"
#include "library/audio/kcaudiobitmap.h"
#include "library/audio/kcaudiocomposer.h"
#include "library/audio/kcaudiogenre.h"
#include "library/audio/kcaudiotrack.h"
#include "sdk/library/audio/kiaudiotrackcreator.h"

// A track creator that hands out the library's own entities and keeps the
// encoded pictures it is given. A subclass says what raw tag text becomes
// (text()) and what a track's raw title and comment do.
class EntityCreator : public sdk::library::audio::KiAudioTrackCreator
{
public:
    virtual ~EntityCreator() = default;

    // Pictures in the order they were handed in, repeats included. Nothing here empties the list.
    QList<QByteArray> bitmaps;

    // Only the file and start are filled in; everything else on the track is left to the caller.
    QSharedPointer<sdk::library::audio::KiAudioTrack> createTrack(const QString &file, int start) override
    {
        auto track = QSharedPointer<library::audio::KcAudioTrack>::create();
        track->setFile(file);
        track->setStart(start);
        return track;
    }
    QSharedPointer<sdk::library::audio::KiAudioAlbum>
    albumFromRawText(QSharedPointer<sdk::library::audio::KiAudioArtist> artist, const char *text,
                     int length) override
    {
        // The parameter named text hides the method, so this-> is needed to reach it. The other
        // raw text methods do the same.
        return album(artist, this->text("album", text, length));
    }
    QSharedPointer<sdk::library::audio::KiAudioAlbum>
    album(QSharedPointer<sdk::library::audio::KiAudioArtist> artist, const QString &title) override
    {
        auto album = QSharedPointer<library::audio::KcAudioAlbum>::create();
        album->setArtist(artist);
        album->setTitle(title);
        return album;
    }
    QSharedPointer<sdk::library::audio::KiAudioArtist> artistFromRawText(const char *text,
                                                                         int length) override
    {
        return artist(this->text("artist", text, length));
    }
    QSharedPointer<sdk::library::audio::KiAudioArtist> artist(const QString &name) override
    {
        auto artist = QSharedPointer<library::audio::KcAudioArtist>::create();
        artist->setName(name);
        return artist;
    }
    QSharedPointer<sdk::library::audio::KiAudioComposer> composerFromRawText(const char *text,
                                                                             int length) override
    {
        return composer(this->text("composer", text, length));
    }
    QSharedPointer<sdk::library::audio::KiAudioComposer> composer(const QString &name) override
    {
        auto composer = QSharedPointer<library::audio::KcAudioComposer>::create();
        composer->setName(name);
        return composer;
    }
    QSharedPointer<sdk::library::audio::KiAudioGenre> genreFromRawText(const char *text, int length) override
    {
        return genre(this->text("genre", text, length));
    }
    QSharedPointer<sdk::library::audio::KiAudioGenre> genre(const QString &name) override
    {
        auto genre = QSharedPointer<library::audio::KcAudioGenre>::create();
        genre->setName(name);
        return genre;
    }
    QSharedPointer<sdk::library::audio::KiAudioBitmap> bitmapFromPixmap(const QPixmap &) override
    {
        // A null result: pictures that come as pixmaps are neither kept nor turned into an object.
        return {};
    }
    // The returned object is not given the data. A test that wants to check a picture has to look
    // in bitmaps.
    QSharedPointer<sdk::library::audio::KiAudioBitmap> bitmap(const QByteArray &data) override
    {
        bitmaps.append(data);
        return QSharedPointer<library::audio::KcAudioBitmap>::create();
    }

protected:
    // The string the raw text of a field ("album", "artist", "composer",
    // "genre") becomes.
    virtual QString text(const char *field, const char *text, int length) = 0;
};

#endif // ENTITYCREATOR_H
