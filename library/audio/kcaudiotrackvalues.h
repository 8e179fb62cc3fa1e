#ifndef KCAUDIOTRACKVALUES_H
#define KCAUDIOTRACKVALUES_H

#include "library/audio/kcaudiotrack.h"
#include "sdk/library/audio/kiaudiotrack.h"

#include <QSharedPointer>

namespace library::audio
{

// Copies and merges of track values for the library jobs that read tags and
// covers. Those jobs never write to tracks the GUI thread holds: the GUI
// thread makes a copy for the job, the job fills the copy, and the GUI thread
// assigns the values read back to its own track.
class KcAudioTrackValues
{
public:
    // A new track with every value of track (not its id), relations shared.
    // With ownAlbum the copy gets a copy of the album, so that a cover set on
    // it leaves the original album alone. Call on the thread that owns track.
    static QSharedPointer<KcAudioTrack> copy(const QSharedPointer<sdk::library::audio::KiAudioTrack> &track,
                                             bool ownAlbum);

    // Sets on target the tags and technical values of source: title, year,
    // length, file size and extension, station, relations, comment, lyrics,
    // track and disk number, bit rate, sample rate and channels. Location,
    // type, rating and play statistics stay as they are.
    static void assign(const QSharedPointer<sdk::library::audio::KiAudioTrack> &source,
                       const QSharedPointer<sdk::library::audio::KiAudioTrack> &target);

    // What a reading of its file gives a track; the one rule of what a read
    // may change. A track not stored yet takes everything read (assign).
    // A stored one keeps what the user can edit and what the player counts:
    // the tag texts, numbers and relations, the rating, the plays and the
    // last play; it takes what describes the file, each value the reading
    // found: length, file size and extension, bit rate, sample rate and
    // channels, and the picture the file embeds for its album. A relation
    // read that is the stored one (the same row) is taken as read, so that
    // the track shares the library's object, and the album's new cover with
    // it; an album of the track's own whose cover is none gets the file's.
    // On the thread that owns track; read is not changed.
    static void takeRead(const QSharedPointer<sdk::library::audio::KiAudioTrack> &read,
                         const QSharedPointer<sdk::library::audio::KiAudioTrack> &track);

    // Fills the empty values of target from a freshly read source. The length
    // counts from target's start (never below 0); a missing file size comes
    // from the source, or from bit rate and length when target is the shorter
    // part of the file.
    static void merge(const QSharedPointer<sdk::library::audio::KiAudioTrack> &source,
                      const QSharedPointer<sdk::library::audio::KiAudioTrack> &target);
};

} // namespace library::audio

#endif // KCAUDIOTRACKVALUES_H
