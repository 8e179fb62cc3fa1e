#ifndef KCAUDIOTRACKTRAITS_H
#define KCAUDIOTRACKTRAITS_H

#include "library/audio/kcaudiotrack.h"
#include "library/db/kcdatabase.h"

#include <QSharedPointer>

#include <optional>

namespace kdb
{

// Table "KcAudioTrack": hash, type, title, originalTitle, file, exists, year, length, start, rating,
// fileSize, fileExtension, playsCount, lastPlays, id, station, album, artist, composer, genre, comment,
// trackNumber, bitRate, sampleRate, channels, diskNumber, lyrics.
template <> struct KcObjectTraits<library::audio::KcAudioTrack> {
    using Object = library::audio::KcAudioTrack;
    struct Relations {
        std::optional<quint32> album;
        std::optional<quint32> artist;
        std::optional<quint32> composer;
        std::optional<quint32> genre;
    };

    static const char table[];
    static const char insertSql[];
    static const char selectSql[];
    static const char updateSql[];
    static const char querySql[];

    static quint32 &id(Object &object) { return object.m_id; }
    static QSharedPointer<Object> create() { return QSharedPointer<Object>::create(); }
    static void bind(KcStatement &statement, const Object &object, KeBindMode mode);
    static Relations read(const KcStatement &statement, Object &object);
    static void loadRelations(KcDatabase &db, Object &object, const Relations &relations);
    // The condition of the creator's lookup by "hash".
    static KcQuery byKey(const QString &hash);

private:
    // A stored note; an empty one leaves the track without notes.
    template <class V> static void loadNote(Object &object, V Object::Notes::*field, const V &value)
    {
        if (value != V())
            object.notes().*field = value;
    }
};

} // namespace kdb

#endif // KCAUDIOTRACKTRAITS_H
