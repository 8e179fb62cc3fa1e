#ifndef KCAUDIOTRACKTRAITS_H
#define KCAUDIOTRACKTRAITS_H

#include "library/audio/kcaudioalbumtraits.h"
#include "library/audio/kcaudioartisttraits.h"
#include "library/audio/kcaudiocomposertraits.h"
#include "library/audio/kcaudiogenretraits.h"
#include "library/audio/kcaudiotrack.h"
#include "library/db/kctabletraits.h"

namespace kdb
{

template <> struct KcTable<library::audio::KcAudioTrack> {
    using Object = library::audio::KcAudioTrack;
    using Notes = Object::Notes;
    struct Relations {
        std::optional<quint32> album;
        std::optional<quint32> artist;
        std::optional<quint32> composer;
        std::optional<quint32> genre;
    };
    // A rare value kept in the track's notes; a stored empty one leaves the
    // track without notes.
    template <class V> struct NoteColumn {
        const char *name;
        V Notes::*field;

        void bind(KcStatement &statement, const Object &track) const
        {
            bindValue(statement, track.note(field));
        }
        void read(const KcStatement &statement, int column, Object &track, Relations &) const
        {
            const V value = readValue<V>(statement, column);
            if (value != V())
                track.notes().*field = value;
        }
    };
    // The extension is kept as a slot of the shared copies when it has one.
    struct FileExtensionColumn {
        const char *name;

        void bind(KcStatement &statement, const Object &track) const
        {
            statement.bindText(track.fileExtension());
        }
        void read(const KcStatement &statement, int column, Object &track, Relations &) const
        {
            track.assignFileExtension(statement.text(column));
        }
    };

    // The hash is written whether held or made; the one read is held until
    // the start column shows whether it is the file's and start's.
    struct HashColumn {
        const char *name;

        void bind(KcStatement &statement, const Object &track) const
        {
            statement.bindText(track.storedHash());
        }
        void read(const KcStatement &statement, int column, Object &track, Relations &) const
        {
            track.m_hash = statement.text(column);
            track.m_madeHash = false;
        }
    };
    // Read after the file.
    struct StartColumn {
        const char *name;

        void bind(KcStatement &statement, const Object &track) const { statement.bindInt(track.m_start); }
        void read(const KcStatement &statement, int column, Object &track, Relations &) const
        {
            track.m_start = statement.integer(column);
            track.adoptStoredHash();
        }
    };

    static constexpr char name[] = "KcAudioTrack";
    static constexpr char lookup[] = "hash";
    static constexpr auto key = &Object::m_id;
    static constexpr std::tuple columns{
        HashColumn{"hash"},
        KcColumn{"type", &Object::m_type},
        KcColumn{"title", &Object::m_title},
        NoteColumn{"originalTitle", &Notes::originalTitle},
        KcColumn{"file", &Object::m_file},
        KcColumn{"exists", &Object::m_exists},
        KcColumn{"year", &Object::m_year},
        KcColumn{"length", &Object::m_length},
        StartColumn{"start"},
        KcColumn{"rating", &Object::m_rating},
        KcColumn{"fileSize", &Object::m_fileSize},
        FileExtensionColumn{"fileExtension"},
        KcColumn{"playsCount", &Object::m_playsCount},
        NoteColumn{"lastPlays", &Notes::lastPlays},
        KcKeyColumn{},
        NoteColumn{"station", &Notes::station},
        KcRelationColumn{"album", &Object::m_album, &Relations::album},
        KcRelationColumn{"artist", &Object::m_artist, &Relations::artist},
        KcRelationColumn{"composer", &Object::m_composer, &Relations::composer},
        KcRelationColumn{"genre", &Object::m_genre, &Relations::genre},
        NoteColumn{"comment", &Notes::comment},
        KcColumn{"trackNumber", &Object::m_trackNumber},
        KcColumn{"bitRate", &Object::m_bitRate},
        KcColumn{"sampleRate", &Object::m_sampleRate},
        KcColumn{"channels", &Object::m_channels},
        KcColumn{"diskNumber", &Object::m_diskNumber},
        NoteColumn{"lyrics", &Notes::lyrics},
    };
};

template <>
struct KcObjectTraits<library::audio::KcAudioTrack> : KcTableTraits<library::audio::KcAudioTrack> {
};

} // namespace kdb

#endif // KCAUDIOTRACKTRAITS_H
