#ifndef KETRACKROLE_H
#define KETRACKROLE_H

// The data roles of the track model (playlist::KcTrackModel), the toolkit's
// first user role being 32. Roles 47 and 48 are not answered. Views pass
// them to QModelIndex::data as int(KeTrackRole::...).
enum class KeTrackRole {
    File = 33,        // the track's file path (text)
    Title = 34,       // title
    Artist = 35,      // artist name; empty without an artist
    Album = 36,       // album title; empty without an album
    Comment = 37,     // comment
    Genre = 38,       // genre name; empty without a genre
    TrackNumber = 39, // track number
    Year = 40,        // year
    Length = 41,      // length in seconds; empty for a stream
    BitRate = 42,     // bit rate
    SampleRate = 43,  // sample rate
    Channels = 44,    // channels
    Rating = 45,      // rating
    Enabled = 46,     // the item is enabled (bool)
    FirstLine = 49,   // the first-line template filled; a stream's station when it fails
    SecondLine = 50,  // the second-line template filled, or "[ not found ]"
    Playing = 51,     // the current item of the active playlist, shown (bool)
    Exists = 52,      // the track's file exists (bool)
    Queue = 53,       // queue number; 0 when not queued
};

#endif // KETRACKROLE_H
