/*
 * Keeps a snapshot of a track's values under the object's address from hold until restore, which
 * uses each note once.
 */
#include "library/audio/kckepttracks.h"

#include "library/audio/kcaudiotrackvalues.h"

#include <QMutexLocker>

using sdk::library::audio::KiAudioTrack;

namespace library::audio
{

void KcKeptTracks::hold(const QSharedPointer<KiAudioTrack> &track)
{
    const QSharedPointer<KcAudioTrack> values = KcAudioTrackValues::copy(track, false);
    QMutexLocker locker(&mutex);
    // The limit grows with the survivors, so that not every call walks the table: 50 left set it
    // to 164.
    if (kept.size() >= pruneAt) {
        kept.removeIf([](const auto &entry) { return entry.value().track.isNull(); });
        pruneAt = 2 * kept.size() + 64;
    }
    kept.insert(track.data(), {track, values});
}

void KcKeptTracks::restore(const sdk::library::audio::KdAudioTracks &tracks)
{
    for (const QSharedPointer<KiAudioTrack> &track : tracks) {
        if (!track || track->id() == 0)
            continue;
        QSharedPointer<KcAudioTrack> values;
        {
            QMutexLocker locker(&mutex);
            const auto entry = kept.constFind(track.data());
            if (entry == kept.cend())
                continue;
            // A new track may have the address of one that is gone; the weak pointer tells them
            // apart, and the stale note is dropped unused.
            if (entry->track == track)
                values = entry->values;
            kept.erase(entry);
        }
        if (!values)
            continue;
        KcAudioTrackValues::assign(values, track);
        // assign leaves the type out, so it is put back separately.
        track->setType(values->type());
    }
}

} // namespace library::audio
