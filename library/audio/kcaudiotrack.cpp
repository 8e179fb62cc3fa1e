#include "library/audio/kcaudiotrack.h"

namespace library::audio
{

namespace
{

const QString noText;

} // namespace

KcAudioTrack::KcAudioTrack() = default;

KcAudioTrack::~KcAudioTrack() = default;

const QString &KcAudioTrack::note(QString Notes::*text) const
{
    return m_notes ? (*m_notes).*text : noText;
}

void KcAudioTrack::setNote(QString Notes::*text, const QString &value)
{
    if (note(text) == value)
        return;
    {
        QMutexLocker locker(&fieldsMutex());
        notes().*text = value;
    }
    Q_EMIT signalChanged();
}

KcAudioTrack::Notes &KcAudioTrack::notes()
{
    if (!m_notes)
        m_notes = std::make_unique<Notes>();
    return *m_notes;
}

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
