#ifndef KCAUDIOTRACK_H
#define KCAUDIOTRACK_H

#include "library/audio/kcaudioalbum.h"
#include "library/audio/kcaudioartist.h"
#include "library/audio/kcaudiocomposer.h"
#include "library/audio/kcaudiogenre.h"
#include "library/audio/kctrackrelations.h"
#include "library/db/kcobjecttraits.h"
#include "library/kclibraryentity.h"
#include "sdk/library/audio/kiaudiotrack.h"

#include <QSharedPointer>

#include <atomic>
#include <cstdint>

namespace library::audio
{

// The library's audio track. No meta-object of its own: className() is
// "sdk::library::KiLibraryEntity". Created without a parent, held by
// QSharedPointer. Threads: see KcLibraryEntity. What a reading of its file
// may change once the track is stored, and what stays the user's and the
// player's, is one rule: KcAudioTrackValues::takeRead.
//
// The interface comes first among the bases, so that the entity's fields
// end the object's first part and the track's own fields take the bytes
// after them, which would otherwise be padding: a library holds a hundred
// thousand tracks.
class KcAudioTrack : public sdk::library::audio::KiAudioTrack, public library::KcLibraryEntity
{
public:
    KcAudioTrack();
    ~KcAudioTrack() override;

    void setStation(const QString &station) override;
    const QString &station() const override { return note(&Notes::station); }
    void setAlbum(QSharedPointer<sdk::library::audio::KiAudioAlbum> album) override;
    QSharedPointer<sdk::library::audio::KiAudioAlbum> album() const override { return m_relations.album(); }
    void setArtist(QSharedPointer<sdk::library::audio::KiAudioArtist> artist) override;
    QSharedPointer<sdk::library::audio::KiAudioArtist> artist() const override
    {
        return m_relations.artist();
    }
    void setComposer(QSharedPointer<sdk::library::audio::KiAudioComposer> composer) override;
    QSharedPointer<sdk::library::audio::KiAudioComposer> composer() const override
    {
        return m_relations.composer();
    }
    void setGenre(QSharedPointer<sdk::library::audio::KiAudioGenre> genre) override;
    QSharedPointer<sdk::library::audio::KiAudioGenre> genre() const override { return m_relations.genre(); }
    void setComment(const QString &comment) override;
    const QString &comment() const override { return note(&Notes::comment); }
    void setTrackNumber(const int &trackNumber) override;
    const int &trackNumber() const override { return m_trackNumber; }
    void setBitRate(const int &bitRate) override;
    const int &bitRate() const override { return m_bitRate; }
    void setSampleRate(const int &sampleRate) override;
    const int &sampleRate() const override { return m_sampleRate; }
    void setChannels(const int &channels) override;
    const int &channels() const override { return m_channels; }
    void setDiskNumber(const int &diskNumber) override;
    const int &diskNumber() const override { return m_diskNumber; }
    void setLyrics(const QString &lyrics) override;
    const QString &lyrics() const override { return note(&Notes::lyrics); }
    bool matches(const QString &text) const override;
    // Sets the four relations at once (what the four setters would).
    void setRelations(QSharedPointer<KcAudioAlbum> album, QSharedPointer<KcAudioArtist> artist,
                      QSharedPointer<KcAudioComposer> composer, QSharedPointer<KcAudioGenre> genre);
    // Shares the relations the track was given in a KcTrackRelations::Unshared
    // scope; the thread that took the track over, before anybody else sees it.
    void shareRelations();

    // Whether the job that last read the track's file set its album's cover
    // from the same read, so that no cover job needs to open the file again.
    // Not stored; any thread.
    bool coverRead() const { return m_flags.load(std::memory_order_relaxed) & CoverRead; }
    void setCoverRead(bool read)
    {
        if (read)
            m_flags.fetch_or(CoverRead, std::memory_order_relaxed);
        else
            m_flags.fetch_and(std::uint8_t(~CoverRead), std::memory_order_relaxed);
    }

    // Whether the track is the live one of its id (KcLiveTracks, which sets
    // it): its end is told there, from whichever thread drops it last.
    void setLive() { m_flags.fetch_or(Live, std::memory_order_relaxed); }

private:
    friend struct kdb::KcTable<KcAudioTrack>;

    void assignRelations(KcTrackRelations::Handle relations);

    // The smallest first: they follow the entity's last bytes.
    enum Flag : std::uint8_t { CoverRead = 1, Live = 2 };
    std::atomic<std::uint8_t> m_flags{0};
    int m_trackNumber = 0;
    int m_bitRate = 0;
    int m_sampleRate = 0;
    int m_channels = 0;
    int m_diskNumber = 0;
    KcTrackRelations::Handle m_relations;
};

} // namespace library::audio

#endif // KCAUDIOTRACK_H
