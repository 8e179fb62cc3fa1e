#include "library/audio/kcaudiotrack.h"

namespace library::audio
{

// With the count that QSharedPointer::create() puts beside it, a track takes
// one 256-byte block of the allocator, not the next size up: a hundred
// thousand tracks hold 6 MB less.
static_assert(sizeof(KcAudioTrack) <= 240);

KcAudioTrack::KcAudioTrack() = default;

KcAudioTrack::~KcAudioTrack() = default;

void KcAudioTrack::setStation(const QString &station)
{
    setNote(&Notes::station, station);
}

void KcAudioTrack::setAlbum(QSharedPointer<sdk::library::audio::KiAudioAlbum> album)
{
    const QSharedPointer<KcAudioAlbum> value = qSharedPointerDynamicCast<KcAudioAlbum>(album);
    QMutexLocker locker(&fieldsMutex());
    m_album = value;
}

void KcAudioTrack::setArtist(QSharedPointer<sdk::library::audio::KiAudioArtist> artist)
{
    const QSharedPointer<KcAudioArtist> value = qSharedPointerDynamicCast<KcAudioArtist>(artist);
    QMutexLocker locker(&fieldsMutex());
    m_artist = value;
}

void KcAudioTrack::setComposer(QSharedPointer<sdk::library::audio::KiAudioComposer> composer)
{
    const QSharedPointer<KcAudioComposer> value = qSharedPointerDynamicCast<KcAudioComposer>(composer);
    QMutexLocker locker(&fieldsMutex());
    m_composer = value;
}

void KcAudioTrack::setGenre(QSharedPointer<sdk::library::audio::KiAudioGenre> genre)
{
    const QSharedPointer<KcAudioGenre> value = qSharedPointerDynamicCast<KcAudioGenre>(genre);
    QMutexLocker locker(&fieldsMutex());
    m_genre = value;
}

void KcAudioTrack::setComment(const QString &comment)
{
    setNote(&Notes::comment, comment);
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
    setNote(&Notes::lyrics, lyrics);
}

bool KcAudioTrack::matches(const QString &text) const
{
    return comment().contains(text, Qt::CaseInsensitive) ||
           (m_artist && m_artist->name().contains(text, Qt::CaseInsensitive)) ||
           (m_album && m_album->title().contains(text, Qt::CaseInsensitive)) ||
           (m_genre && m_genre->name().contains(text, Qt::CaseInsensitive));
}

} // namespace library::audio
