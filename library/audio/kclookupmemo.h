#ifndef KCLOOKUPMEMO_H
#define KCLOOKUPMEMO_H

#include "sdk/library/audio/kiaudioalbum.h"
#include "sdk/library/audio/kiaudioartist.h"
#include "sdk/library/audio/kiaudiobitmap.h"
#include "sdk/library/audio/kiaudiocomposer.h"
#include "sdk/library/audio/kiaudiogenre.h"
#include "sdk/library/audio/kiaudiotrack.h"

#include <QHash>
#include <QSharedPointer>
#include <QString>

#include <optional>
#include <tuple>
#include <type_traits>

namespace library::audio
{

// What the library answered one reading thread of an addition, so that the
// thread asks again without the library's lock: the artists, albums,
// composers, genres and pictures it found or made, by their keys (a few
// hundred of each kind at most), and, for the run of files the thread is
// about to read, each file's track hash and its stored track, looked up
// for the whole run at once (with the count of the library's cleanings at
// that look-up, which tells whether the answer still holds).
//
// Threads: one per thread, made by the first here() on it and deleted when
// the thread ends: only a thread of its own that ends with the addition's
// reading (a reader of KcTrackReadAhead) makes one. current() on any other
// thread answers none.
class KcLookupMemo
{
public:
    // What the run's look-up answered for one file.
    struct Expected {
        QString hash;
        QSharedPointer<sdk::library::audio::KiAudioTrack> stored; // none: not stored
        quint64 cleaning = 0;
    };

    static KcLookupMemo *current();
    static KcLookupMemo &here();

    template <class Interface> QSharedPointer<Interface> value(const QString &key) const
    {
        if constexpr (held<Interface>)
            return std::get<Table<Interface>>(m_entities).value(key);
        return {};
    }
    template <class Interface> void insert(const QString &key, const QSharedPointer<Interface> &entity)
    {
        if constexpr (held<Interface>) {
            Table<Interface> &table = std::get<Table<Interface>>(m_entities);
            if (table.size() >= maxHeld)
                table.clear();
            table.insert(key, entity);
        }
    }

    // Replaces the run's answers: hashes by file, stored tracks by hash.
    void expect(QHash<QString, QString> hashes,
                QHash<QString, QSharedPointer<sdk::library::audio::KiAudioTrack>> stored, quint64 cleaning);
    // The answer for file, taken out; none when the run did not hold it.
    std::optional<Expected> take(const QString &file);

private:
    template <class Interface> using Table = QHash<QString, QSharedPointer<Interface>>;
    template <class Interface>
    static constexpr bool held = !std::is_same_v<Interface, sdk::library::audio::KiAudioTrack>;
    // A table that grows past this is started again: its entries are found
    // again in the library's caches.
    static constexpr qsizetype maxHeld = 512;

    std::tuple<Table<sdk::library::audio::KiAudioArtist>, Table<sdk::library::audio::KiAudioAlbum>,
               Table<sdk::library::audio::KiAudioComposer>, Table<sdk::library::audio::KiAudioGenre>,
               Table<sdk::library::audio::KiAudioBitmap>>
        m_entities;
    QHash<QString, QString> m_hashes;
    QHash<QString, QSharedPointer<sdk::library::audio::KiAudioTrack>> m_stored;
    quint64 m_cleaning = 0;
};

} // namespace library::audio

#endif // KCLOOKUPMEMO_H
