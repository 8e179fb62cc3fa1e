#ifndef KCKEPTTRACKS_H
#define KCKEPTTRACKS_H

#include "library/audio/kcaudiotrack.h"
#include "sdk/library/audio/kdaudiotracks.h"

#include <QHash>
#include <QMutex>
#include <QSharedPointer>
#include <QWeakPointer>

namespace library::audio
{

// The values tracks the library had stored when an addition found them
// again. A track provider fills the track it is given with the file's tags;
// a stored track keeps what it was stored with (the user's edits among it),
// so those values are noted when the track is found and put back once the
// provider is done. Only an explicit re-read of the tags replaces them.
//
// Any thread (one mutex, held for moments). A noted track that never comes
// back (a provider dropped it) costs its note until a later note finds it
// gone.
class KcKeptTracks
{
public:
    // Notes the values of track, which is stored (id not 0).
    void hold(const QSharedPointer<sdk::library::audio::KiAudioTrack> &track);
    // Puts the noted values back on those of tracks that were noted, and
    // forgets them.
    void restore(const sdk::library::audio::KdAudioTracks &tracks);

private:
    struct Kept {
        QWeakPointer<sdk::library::audio::KiAudioTrack> track;
        QSharedPointer<KcAudioTrack> values;
    };

    QMutex mutex;
    QHash<const void *, Kept> kept;
    qsizetype pruneAt = 64;
};

} // namespace library::audio

#endif // KCKEPTTRACKS_H
