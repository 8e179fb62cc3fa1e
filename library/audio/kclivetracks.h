#ifndef KCLIVETRACKS_H
#define KCLIVETRACKS_H

#include "library/audio/kcaudiotrack.h"
#include "sdk/library/audio/kiaudiotrack.h"

#include <QSharedPointer>
#include <QWeakPointer>

#include <atomic>
#include <unordered_map>
#include <vector>

namespace library::audio
{

// The one live object of each stored track on the GUI thread: whatever
// shows or plays a stored track (playlist items loaded or added) holds the
// object found here, so that what the user stores through one row (a
// rating, a rename, a play) is what every other row of the track shows and
// stores. A track is held by a weak reference (16 bytes): it lives as long
// as a row holds it. Tracks not stored yet (id 0) have none.
//
// Stored ids are made one after the other, so the references are kept by
// pages of 64 consecutive ids: a bit per id, set for the ids filed, and
// the references of those ids in id order, with no room for the others. A
// library of a hundred thousand tracks takes 1.7 MB; an id alone in its
// page, about 70 bytes. The reference of a track that went stays its id's
// until the id is filed again or dropExpired() comes after it went; it is
// only ever promoted, so a track going away is never read.
//
// GUI thread only (the thread that loads playlists and takes over what the
// library's jobs report); trackGone() any thread.
class KcLiveTracks
{
public:
    static KcLiveTracks &instance();

    // The live track stored under id; null when none is live.
    QSharedPointer<KcAudioTrack> find(quint32 id) const;
    // Makes a stored track the live one of its id (nothing for id 0, or
    // when one is live already).
    void insert(const QSharedPointer<KcAudioTrack> &track)
    {
        if (track)
            take(track->id(), [&track] { return track; });
    }
    // The live track of id, else what make() answers, which becomes the
    // live one when it is stored under id.
    template <class Make> QSharedPointer<KcAudioTrack> take(quint32 id, Make make)
    {
        if (QSharedPointer<KcAudioTrack> live = find(id))
            return live;
        QSharedPointer<KcAudioTrack> track = make();
        if (id != 0 && track && track->id() == id)
            file(track);
        return track;
    }
    // The object to show for a stored track a job read: the live one of its
    // id, which takes over what describes the file from the reading
    // (KcAudioTrackValues::takeRead), else track itself, which becomes the
    // live one. A track not stored, or not the library's, comes back as it is.
    QSharedPointer<sdk::library::audio::KiAudioTrack>
    resolve(const QSharedPointer<sdk::library::audio::KiAudioTrack> &track);
    // Lets go of the references of tracks that went, when one went since the
    // last time (the library's tick calls it): a weak reference keeps the
    // memory of a track made with its count.
    void dropExpired();
    // A live track went; any thread (its destructor).
    static void trackGone() noexcept { s_gone.fetch_add(1, std::memory_order_relaxed); }
    // Forgets every track (another database's ids mean other tracks).
    void clear();

private:
    KcLiveTracks() = default;

    // The ids id / 64 * 64 to id / 64 * 64 + 63. A track is held as the
    // QObject it is: a failed promotion then converts no pointer to an
    // object that went.
    struct Page {
        quint64 filed = 0;
        std::vector<QWeakPointer<QObject>> tracks;
    };

    // Files a track stored under its id, in place of one that went.
    void file(const QSharedPointer<KcAudioTrack> &track);

    static std::atomic<unsigned> s_gone;
    // Pages by id / 64; none without a track.
    std::unordered_map<quint32, Page> m_pages;
    // s_gone when dropExpired() last let go of references.
    unsigned m_goneAtDrop = 0;
};

} // namespace library::audio

#endif // KCLIVETRACKS_H
