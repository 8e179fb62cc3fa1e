#ifndef KDAUDIOTRACKS_H
#define KDAUDIOTRACKS_H

#include "sdk/library/audio/kiaudiotrack.h"

#include <QList>
#include <QSharedPointer>

namespace sdk::library::audio
{

// The unit in which tracks travel between the library, its worker threads and
// the playlists.
using KdAudioTracks = QList<QSharedPointer<KiAudioTrack>>;

} // namespace sdk::library::audio

#endif // KDAUDIOTRACKS_H
