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
// about to read, each file's stored track, looked up for the whole run at
// once.
//
// It also notes, for each file found stored, the fresh track handed to the
// provider to read into and the stored track it stands for, until the
// provider is done (KcAudioLibrary::createTrack, takeStored).
//
// Threads: one per thread, made by the first here() on it and deleted when
// the thread ends: only a thread that reads an addition's files and ends
// with the reading (a reader of KcTrackReadAhead, the addition's own thread)
// makes one. current() on any other thread answers none.
class KcLookupMemo
{
public:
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
                QHash<QString, QSharedPointer<sdk::library::audio::KiAudioTrack>> stored);
    // The stored track of file as the look-up found it (null: not stored),
    // taken out; none when the run did not hold the file.
    std::optional<QSharedPointer<sdk::library::audio::KiAudioTrack>> take(const QString &file);

    // Notes that fresh is read in place of stored.
    void readFor(const QSharedPointer<sdk::library::audio::KiAudioTrack> &fresh,
                 const QSharedPointer<sdk::library::audio::KiAudioTrack> &stored);
    // The stored track fresh was read for, taken out; none when not noted.
    QSharedPointer<sdk::library::audio::KiAudioTrack>
    storedFor(const QSharedPointer<sdk::library::audio::KiAudioTrack> &fresh);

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
    struct ReadFor {
        QWeakPointer<sdk::library::audio::KiAudioTrack> fresh; // against a reused address
        QSharedPointer<sdk::library::audio::KiAudioTrack> stored;
    };
    QHash<const void *, ReadFor> m_readFor;
};

} // namespace library::audio

#endif // KCLOOKUPMEMO_H
