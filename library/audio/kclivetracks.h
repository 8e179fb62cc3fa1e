#ifndef KCLIVETRACKS_H
#define KCLIVETRACKS_H

#include "library/audio/kcaudiotrack.h"
#include "sdk/library/audio/kiaudiotrack.h"

#include <QList>
#include <QSharedPointer>
#include <QWeakPointer>

#include <atomic>

namespace library::audio
{

// The one live object of each stored track on the GUI thread: whatever
// shows or plays a stored track (playlist items loaded or added) holds the
// object found here, so that what the user stores through one row (a
// rating, a rename, a play) is what every other row of the track shows and
// stores. A slot holds the id and a weak reference (20 bytes): a track
// lives as long as a row holds it. Tracks not stored yet (id 0) have no
// slot.
//
// The slots are an open table probed from the id's home slot on, by the
// ids alone; only the slot of the id asked for is promoted, after a check
// that its track is there, so that a track going away is never read. The slot of a track that went stays its
// id's until the id is filed again or the table is made again, without
// them: when empty slots run short, or at dropExpired() after a track went.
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
    // live one when it is stored under id. make must not use the live tracks.
    template <class Make> QSharedPointer<KcAudioTrack> take(quint32 id, Make make)
    {
        if (id == 0)
            return make();
        const qsizetype index = probe(id);
        if (QSharedPointer<KcAudioTrack> live = promote(index))
            return live;
        QSharedPointer<KcAudioTrack> track = make();
        if (track && track->id() == id)
            file(index, track);
        return track;
    }
    // The object to show for a stored track a job read: the live one of its
    // id, which takes over what describes the file from the reading
    // (KcAudioTrackValues::takeRead), else track itself, which becomes the
    // live one. A track not stored, or not the library's, comes back as it is.
    QSharedPointer<sdk::library::audio::KiAudioTrack>
    resolve(const QSharedPointer<sdk::library::audio::KiAudioTrack> &track);
    // Empties the slots of tracks that went, when one went since the last
    // time (the library's tick calls it): a weak reference keeps the memory
    // of a track made with its count.
    void dropExpired();
    // A live track went; any thread (its destructor).
    static void trackGone() noexcept { s_gone.fetch_add(1, std::memory_order_relaxed); }
    // Forgets every slot (another database's ids mean other tracks).
    void clear();

private:
    KcLiveTracks() = default;

    qsizetype home(quint32 id) const;
    // The slot of id, or the empty one its probe ends at; makes the table
    // again first when it is nearly full.
    qsizetype probe(quint32 id);
    // Files a track stored under id in the slot probe(id) answered.
    void file(qsizetype index, const QSharedPointer<KcAudioTrack> &track);
    // The track of a slot while it lives, else null.
    QSharedPointer<KcAudioTrack> promote(qsizetype index) const;
    // Makes the table again with the live slots only.
    void rebuild();

    static std::atomic<unsigned> s_gone;
    // The id of each slot, 0 for an empty one, and its track, as the
    // QObject it is: a failed promotion then converts no pointer to an
    // object that went.
    QList<quint32> m_ids;
    QList<QWeakPointer<QObject>> m_slots;
    int m_bits = 0;
    // Slots not empty: live and gone.
    qsizetype m_used = 0;
    // s_gone when the table was last made.
    unsigned m_goneAtRebuild = 0;
};

} // namespace library::audio

#endif // KCLIVETRACKS_H
