#ifndef KCTRACKRELATIONS_H
#define KCTRACKRELATIONS_H

#include "library/audio/kcaudioalbum.h"
#include "library/audio/kcaudioartist.h"
#include "library/audio/kcaudiocomposer.h"
#include "library/audio/kcaudiogenre.h"

#include <QSharedPointer>

#include <atomic>
#include <utility>

namespace library::audio
{

// The album, artist, composer and genre of a track, held once for every
// track that has the same four: a track keeps one pointer to the shared set,
// not four shared pointers (the tracks of an album normally share one set).
// A set never changes; a track given another album takes another set.
// Any thread.
//
// Sharing a set takes one lock for all threads. A thread that makes many
// tracks at once (a reader of an addition) makes them under an Unshared
// scope instead: each set it makes is its track's own, made and dropped
// without the lock, and whoever takes the track over shares it (share())
// before anybody else sees it.
class KcTrackRelations
{
public:
    // A counted reference to a shared set; the default one stands for four
    // null relations.
    class Handle
    {
    public:
        Handle() = default;
        Handle(const Handle &other) noexcept : m_set(other.m_set)
        {
            if (m_set)
                m_set->m_references.fetch_add(1, std::memory_order_relaxed);
        }
        Handle(Handle &&other) noexcept : m_set(std::exchange(other.m_set, nullptr)) {}
        Handle &operator=(Handle other) noexcept
        {
            swap(other);
            return *this;
        }
        ~Handle() { release(m_set); }
        void swap(Handle &other) noexcept { std::swap(m_set, other.m_set); }
        bool operator==(const Handle &other) const noexcept { return m_set == other.m_set; }

        const QSharedPointer<KcAudioAlbum> &album() const { return m_set ? m_set->m_album : none().m_album; }
        const QSharedPointer<KcAudioArtist> &artist() const
        {
            return m_set ? m_set->m_artist : none().m_artist;
        }
        const QSharedPointer<KcAudioComposer> &composer() const
        {
            return m_set ? m_set->m_composer : none().m_composer;
        }
        const QSharedPointer<KcAudioGenre> &genre() const { return m_set ? m_set->m_genre : none().m_genre; }

    private:
        friend class KcTrackRelations;
        // Takes over one reference to set.
        explicit Handle(KcTrackRelations *set) noexcept : m_set(set) {}

        KcTrackRelations *m_set = nullptr;
    };

    // While one lives, of() on its thread makes sets of their own.
    class Unshared
    {
    public:
        Unshared();
        ~Unshared();
        Unshared(const Unshared &) = delete;
        Unshared &operator=(const Unshared &) = delete;

    private:
        bool m_outer;
    };

    // The shared set of these four, made when no track holds it yet; in an
    // Unshared scope, a set of their own.
    static Handle of(QSharedPointer<KcAudioAlbum> album, QSharedPointer<KcAudioArtist> artist,
                     QSharedPointer<KcAudioComposer> composer, QSharedPointer<KcAudioGenre> genre);
    // The shared set of the four relations of handle (itself when shared).
    static Handle share(const Handle &handle);
    // How many shared sets are held (for tests).
    static qsizetype count();

private:
    KcTrackRelations() = default;
    static const KcTrackRelations &none();
    // Drops one reference; the last one takes the set out of the shared sets
    // and deletes it.
    static void release(KcTrackRelations *set) noexcept;
    // A new set of these four, not yet shared; its one reference is the caller's.
    static KcTrackRelations *made(QSharedPointer<KcAudioAlbum> album, QSharedPointer<KcAudioArtist> artist,
                                  QSharedPointer<KcAudioComposer> composer,
                                  QSharedPointer<KcAudioGenre> genre);

    QSharedPointer<KcAudioAlbum> m_album;
    QSharedPointer<KcAudioArtist> m_artist;
    QSharedPointer<KcAudioComposer> m_composer;
    QSharedPointer<KcAudioGenre> m_genre;
    std::atomic<int> m_references{1};
    // Whether the set is among the shared sets; it turns true only while
    // its one holder shares it.
    std::atomic<bool> m_shared{false};
};

} // namespace library::audio

#endif // KCTRACKRELATIONS_H
