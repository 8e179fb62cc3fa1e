#include "library/audio/kctrackrelations.h"

#include <QHash>
#include <QMutex>

namespace library::audio
{

namespace
{

// A set is found by the objects it holds.
struct Key {
    const void *album;
    const void *artist;
    const void *composer;
    const void *genre;

    bool operator==(const Key &) const = default;
};

size_t qHash(const Key &key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.album, key.artist, key.composer, key.genre);
}

QBasicMutex setsMutex;

// Every set some track holds, under setsMutex. Never freed: a track a static
// object holds may let go of its set after the program's statics are gone.
QHash<Key, void *> &sets()
{
    static auto *const held = new QHash<Key, void *>;
    return *held;
}

} // namespace

KcTrackRelations::Handle KcTrackRelations::of(QSharedPointer<KcAudioAlbum> album,
                                              QSharedPointer<KcAudioArtist> artist,
                                              QSharedPointer<KcAudioComposer> composer,
                                              QSharedPointer<KcAudioGenre> genre)
{
    if (!album && !artist && !composer && !genre)
        return Handle();
    const Key key{album.data(), artist.data(), composer.data(), genre.data()};
    QMutexLocker locker(&setsMutex);
    void *&held = sets()[key];
    if (held) {
        auto *set = static_cast<KcTrackRelations *>(held);
        set->m_references.fetch_add(1, std::memory_order_relaxed);
        return Handle(set);
    }
    auto *set = new KcTrackRelations;
    set->m_album = std::move(album);
    set->m_artist = std::move(artist);
    set->m_composer = std::move(composer);
    set->m_genre = std::move(genre);
    held = set;
    return Handle(set);
}

qsizetype KcTrackRelations::count()
{
    QMutexLocker locker(&setsMutex);
    return sets().size();
}

const KcTrackRelations &KcTrackRelations::none()
{
    static const KcTrackRelations empty;
    return empty;
}

void KcTrackRelations::release(KcTrackRelations *set) noexcept
{
    if (!set)
        return;
    // Only the last reference is dropped under the lock, so a set found in
    // the shared sets always has a holder.
    int references = set->m_references.load(std::memory_order_relaxed);
    while (references > 1)
        if (set->m_references.compare_exchange_weak(references, references - 1, std::memory_order_acq_rel))
            return;
    {
        QMutexLocker locker(&setsMutex);
        if (set->m_references.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        sets().remove(
            Key{set->m_album.data(), set->m_artist.data(), set->m_composer.data(), set->m_genre.data()});
    }
    // Outside the lock: letting go of the last track of an album may delete
    // the album.
    delete set;
}

} // namespace library::audio
