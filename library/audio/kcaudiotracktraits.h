#ifndef KCAUDIOTRACKTRAITS_H
#define KCAUDIOTRACKTRAITS_H

// The track's row in table "KcAudioTrack", described once by the column
// tuple below: it gives the table's definition and every statement that
// reads or writes a track, the playlist loader's join of items and tracks
// included (which finds the id and the item's first column by their place
// in the tuple). Rare values live in the track's notes (NoteColumn); a
// station's row keeps nothing of what it tells while it plays
// (UntoldColumn); the four relations are read as ids and loaded together
// (loadRelations). The creator finds tracks by their hash.

#include "library/audio/kcaudioalbumtraits.h"
#include "library/audio/kcaudioartisttraits.h"
#include "library/audio/kcaudiocomposertraits.h"
#include "library/audio/kcaudiogenretraits.h"
#include "library/audio/kcaudiotrack.h"
#include "library/db/kctabletraits.h"
#include "sdk/library/ketracktype.h"

namespace kdb
{

template <> struct KcTable<library::audio::KcAudioTrack> {
    using Object = library::audio::KcAudioTrack;
    using Notes = Object::Notes;
    using Handle = library::audio::KcTrackRelations::Handle;
    struct Relations {
        std::optional<quint32> album;
        std::optional<quint32> artist;
        std::optional<quint32> composer;
        std::optional<quint32> genre;
        QString hash; // the stored one, until the start is read
    };
    // A rare value kept in the track's notes; a stored one that an entity
    // without notes has (empty, zero, a file's type) leaves the track without
    // notes.
    template <class V> struct NoteColumn {
        using Value = V;
        const char *name;
        V Notes::*field;

        void bind(KcStatement &statement, const Object &track) const
        {
            bindValue(statement, track.note(field));
        }
        void read(const KcStatement &statement, int column, Object &track, Relations &) const
        {
            const V value = readValue<V>(statement, column);
            if (value != Object::noNotes().*field)
                track.notes().*field = value;
        }
    };
    // The extension is kept as a slot of the shared copies when it has one.
    struct FileExtensionColumn {
        using Value = QString;
        const char *name;

        void bind(KcStatement &statement, const Object &track) const
        {
            statement.bindText(track.fileExtension());
        }
        void read(const KcStatement &statement, int column, Object &track, Relations &) const
        {
            track.assignFileExtension(statement.transientText(column));
        }
    };

    // The hash is written whether held or made; the one read is held until
    // the start column shows whether it is the file's and start's.
    struct HashColumn {
        using Value = QString;
        const char *name;

        void bind(KcStatement &statement, const Object &track) const
        {
            statement.bindText(track.storedHash());
        }
        void read(const KcStatement &statement, int column, Object &, Relations &relations) const
        {
            relations.hash = statement.transientText(column);
        }
    };
    // Read after the file; kept in the notes.
    struct StartColumn {
        using Value = int;
        const char *name;

        void bind(KcStatement &statement, const Object &track) const { statement.bindInt(track.start()); }
        void read(const KcStatement &statement, int column, Object &track, Relations &relations) const
        {
            if (const int start = statement.integer(column))
                track.notes().start = start;
            track.adoptStoredHash(relations.hash);
            relations.hash = QString();
        }
    };

    // What a station tells while it plays (the song's title and artist, the
    // stream's bit rate, sample rate and channels) lasts only while it plays:
    // a station's row holds none of it, written or read, so that it shows the
    // station's own name after a restart whatever stored it meanwhile (a
    // play counted, a rating). Read after the type column.
    template <class Column> struct UntoldColumn : Column {
        static bool told(const Object &track) { return track.note(&Notes::type) == TrackTypeStream; }
        void bind(KcStatement &statement, const Object &track) const
        {
            if (!told(track))
                Column::bind(statement, track);
            else if constexpr (requires { Column::joinedTable(); })
                statement.bindNull();
            else
                bindValue(statement, typename Column::Value{});
        }
        template <class R>
        void read(const KcStatement &statement, int column, Object &track, R &relations) const
        {
            if (!told(track))
                Column::read(statement, column, track, relations);
        }
    };
    template <class Column> UntoldColumn(Column) -> UntoldColumn<Column>;

    // A relation kept in the track's shared set of relations.
    template <class O> struct RelationColumn {
        const char *name;
        const QSharedPointer<O> &(library::audio::KcTrackRelations::Handle::*related)() const;
        std::optional<quint32> Relations::*id;

        static const char *joinedTable() { return KcTable<O>::name; }
        void bind(KcStatement &statement, const Object &track) const
        {
            statement.bindRelation((track.m_relations.*related)());
        }
        void read(const KcStatement &statement, int column, Object &, Relations &relations) const
        {
            relations.*id = statement.relation(column);
        }
    };

    static constexpr char name[] = "KcAudioTrack";
    static constexpr char lookup[] = "hash";
    static constexpr auto key = &Object::m_id;
    static constexpr std::tuple columns{
        HashColumn{"hash"},
        NoteColumn{"type", &Notes::type},
        UntoldColumn{KcColumn{"title", &Object::m_title}},
        NoteColumn{"originalTitle", &Notes::originalTitle},
        KcColumn{"file", &Object::m_file},
        KcColumn{"exists", &Object::m_exists},
        KcColumn{"year", &Object::m_year},
        KcColumn{"length", &Object::m_length},
        StartColumn{"start"},
        NoteColumn{"rating", &Notes::rating},
        KcColumn{"fileSize", &Object::m_fileSize},
        FileExtensionColumn{"fileExtension"},
        NoteColumn{"playsCount", &Notes::playsCount},
        NoteColumn{"lastPlays", &Notes::lastPlays},
        KcKeyColumn{},
        NoteColumn{"station", &Notes::station},
        RelationColumn<library::audio::KcAudioAlbum>{"album", &Handle::album, &Relations::album},
        UntoldColumn{
            RelationColumn<library::audio::KcAudioArtist>{"artist", &Handle::artist, &Relations::artist}},
        RelationColumn<library::audio::KcAudioComposer>{"composer", &Handle::composer, &Relations::composer},
        RelationColumn<library::audio::KcAudioGenre>{"genre", &Handle::genre, &Relations::genre},
        NoteColumn{"comment", &Notes::comment},
        KcColumn{"trackNumber", &Object::m_trackNumber},
        UntoldColumn{KcColumn{"bitRate", &Object::m_bitRate}},
        UntoldColumn{KcColumn{"sampleRate", &Object::m_sampleRate}},
        UntoldColumn{KcColumn{"channels", &Object::m_channels}},
        KcColumn{"diskNumber", &Object::m_diskNumber},
        NoteColumn{"lyrics", &Notes::lyrics},
    };
};

template <>
struct KcObjectTraits<library::audio::KcAudioTrack> : KcTableTraits<library::audio::KcAudioTrack> {
    // The four at once: the track takes their shared set once.
    static void loadRelations(KcDatabase &db, Object &track, const Relations &relations)
    {
        track.setRelations(db.loadRelation<library::audio::KcAudioAlbum>(relations.album),
                           db.loadRelation<library::audio::KcAudioArtist>(relations.artist),
                           db.loadRelation<library::audio::KcAudioComposer>(relations.composer),
                           db.loadRelation<library::audio::KcAudioGenre>(relations.genre));
    }
};

} // namespace kdb

#endif // KCAUDIOTRACKTRAITS_H
