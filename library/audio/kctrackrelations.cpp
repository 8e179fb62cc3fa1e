#include "library/audio/kctrackrelations.h"

#include <QHash>
#include <QMutex>

#include <utility>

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

thread_local bool t_unshared = false;

Key keyOf(const QSharedPointer<KcAudioAlbum> &album, const QSharedPointer<KcAudioArtist> &artist,
          const QSharedPointer<KcAudioComposer> &composer, const QSharedPointer<KcAudioGenre> &genre)
{
    return Key{album.data(), artist.data(), composer.data(), genre.data()};
}

} // namespace

KcTrackRelations::Unshared::Unshared() : m_outer(std::exchange(t_unshared, true)) {}

KcTrackRelations::Unshared::~Unshared()
{
    t_unshared = m_outer;
}

KcTrackRelations::Handle KcTrackRelations::of(QSharedPointer<KcAudioAlbum> album,
                                              QSharedPointer<KcAudioArtist> artist,
                                              QSharedPointer<KcAudioComposer> composer,
                                              QSharedPointer<KcAudioGenre> genre)
{
    if (!album && !artist && !composer && !genre)
        return Handle();
    if (t_unshared)
        return Handle(made(std::move(album), std::move(artist), std::move(composer), std::move(genre)));
    const Key key = keyOf(album, artist, composer, genre);
    QMutexLocker locker(&setsMutex);
    void *&held = sets()[key];
    if (held) {
        auto *set = static_cast<KcTrackRelations *>(held);
        set->m_references.fetch_add(1, std::memory_order_relaxed);
        return Handle(set);
    }
    auto *set = made(std::move(album), std::move(artist), std::move(composer), std::move(genre));
    set->m_shared.store(true, std::memory_order_relaxed);
    held = set;
    return Handle(set);
}

KcTrackRelations *KcTrackRelations::made(QSharedPointer<KcAudioAlbum> album,
                                         QSharedPointer<KcAudioArtist> artist,
                                         QSharedPointer<KcAudioComposer> composer,
                                         QSharedPointer<KcAudioGenre> genre)
{
    auto *set = new KcTrackRelations;
    set->m_album = std::move(album);
    set->m_artist = std::move(artist);
    set->m_composer = std::move(composer);
    set->m_genre = std::move(genre);
    return set;
}

KcTrackRelations::Handle KcTrackRelations::share(const Handle &handle)
{
    KcTrackRelations *own = handle.m_set;
    if (!own || own->m_shared.load(std::memory_order_acquire))
        return handle;
    QMutexLocker locker(&setsMutex);
    void *&held = sets()[keyOf(own->m_album, own->m_artist, own->m_composer, own->m_genre)];
    if (held) {
        auto *set = static_cast<KcTrackRelations *>(held);
        set->m_references.fetch_add(1, std::memory_order_relaxed);
        return Handle(set);
    }
    own->m_references.fetch_add(1, std::memory_order_relaxed);
    own->m_shared.store(true, std::memory_order_release);
    held = own;
    return Handle(own);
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
    // A set of its own is in no shared set: nobody can find it. (While it
    // is being shared, its sharer holds it: this is not the last reference.)
    if (!set->m_shared.load(std::memory_order_acquire)) {
        if (set->m_references.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete set;
        return;
    }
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
