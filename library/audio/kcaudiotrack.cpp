/*
 * Implements the setters and the text search of a library track. Album, artist, composer and genre
 * are held together in one relation set: a setter builds a new set from the current one with one
 * member replaced, and assignRelations() swaps it in under the fields mutex. Texts such as
 * station, comment and lyrics go through setNote(), the numbers through change(). A track marked
 * live reports its own end to KcLiveTracks.
 */
#include "library/audio/kcaudiotrack.h"

#include "library/audio/kclivetracks.h"
#include "library/kctaglimits.h"

namespace library::audio
{

// With the count that QSharedPointer::create() puts beside it (16 bytes), a
// track takes one 160-byte block of the allocator, not the next size up: a
// hundred thousand tracks hold 3 MB less.
static_assert(sizeof(KcAudioTrack) <= 144);

KcAudioTrack::KcAudioTrack() = default;

KcAudioTrack::~KcAudioTrack()
{
    // Tracks that were never marked live, such as the temporary ones of a full tag update, end
    // without a report.
    if (m_flags.load(std::memory_order_relaxed) & Live)
        KcLiveTracks::trackGone();
}

void KcAudioTrack::setStation(const QString &station)
{
    setNote(&Notes::station, station);
}

// An album of another class than KcAudioAlbum fails the cast and is set as none, just like a null
// one. The same holds for the artist, composer and genre setters.
void KcAudioTrack::setAlbum(QSharedPointer<sdk::library::audio::KiAudioAlbum> album)
{
    assignRelations(KcTrackRelations::of(qSharedPointerDynamicCast<KcAudioAlbum>(album), m_relations.artist(),
                                         m_relations.composer(), m_relations.genre()));
}

void KcAudioTrack::setArtist(QSharedPointer<sdk::library::audio::KiAudioArtist> artist)
{
    assignRelations(KcTrackRelations::of(m_relations.album(),
                                         qSharedPointerDynamicCast<KcAudioArtist>(artist),
                                         m_relations.composer(), m_relations.genre()));
}

void KcAudioTrack::setComposer(QSharedPointer<sdk::library::audio::KiAudioComposer> composer)
{
    assignRelations(KcTrackRelations::of(m_relations.album(), m_relations.artist(),
                                         qSharedPointerDynamicCast<KcAudioComposer>(composer),
                                         m_relations.genre()));
}

void KcAudioTrack::setGenre(QSharedPointer<sdk::library::audio::KiAudioGenre> genre)
{
    assignRelations(KcTrackRelations::of(m_relations.album(), m_relations.artist(), m_relations.composer(),
                                         qSharedPointerDynamicCast<KcAudioGenre>(genre)));
}

void KcAudioTrack::setComment(const QString &comment)
{
    setNote(&Notes::comment, KcTagLimits::longText(comment));
}

void KcAudioTrack::setTrackNumber(const int &trackNumber)
{
    change(m_trackNumber, trackNumber);
}

void KcAudioTrack::setBitRate(const int &bitRate)
{
    change(m_bitRate, bitRate);
}

void KcAudioTrack::setSampleRate(const int &sampleRate)
{
    change(m_sampleRate, sampleRate);
}

void KcAudioTrack::setChannels(const int &channels)
{
    change(m_channels, channels);
}

void KcAudioTrack::setDiskNumber(const int &diskNumber)
{
    change(m_diskNumber, diskNumber);
}

void KcAudioTrack::setLyrics(const QString &lyrics)
{
    setNote(&Notes::lyrics, KcTagLimits::longText(lyrics));
}

void KcAudioTrack::setRelations(QSharedPointer<KcAudioAlbum> album, QSharedPointer<KcAudioArtist> artist,
                                QSharedPointer<KcAudioComposer> composer, QSharedPointer<KcAudioGenre> genre)
{
    // One set is built and swapped in once, where the four setters would build and swap four,
    // three of them only passing states.
    assignRelations(
        KcTrackRelations::of(std::move(album), std::move(artist), std::move(composer), std::move(genre)));
}

void KcAudioTrack::shareRelations()
{
    KcTrackRelations::Handle shared = KcTrackRelations::share(m_relations);
    // Nothing is swapped when the track already holds the shared set, which spares the lock.
    if (!(shared == m_relations))
        assignRelations(std::move(shared));
}

void KcAudioTrack::assignRelations(KcTrackRelations::Handle relations)
{
    QMutexLocker locker(&fieldsMutex());
    // The old set moves into the parameter, which outlives the locker because locals are destroyed
    // first. A plain assignment could destroy the old set with the mutex still held.
    m_relations.swap(relations);
    // The set let go of is released after the lock: it may hold the last
    // reference to an album.
}

// Finds the text, ignoring case, in the comment or in the artist's name, album's title or genre's
// name; title and composer are not searched here. A missing relation is skipped. An empty text
// matches every track, since contains() is true for it.
bool KcAudioTrack::matches(const QString &text) const
{
    const QSharedPointer<KcAudioAlbum> &album = m_relations.album();
    const QSharedPointer<KcAudioArtist> &artist = m_relations.artist();
    const QSharedPointer<KcAudioGenre> &genre = m_relations.genre();
    return comment().contains(text, Qt::CaseInsensitive) ||
           (artist && artist->name().contains(text, Qt::CaseInsensitive)) ||
           (album && album->title().contains(text, Qt::CaseInsensitive)) ||
           (genre && genre->name().contains(text, Qt::CaseInsensitive));
}

} // namespace library::audio
