#ifndef KETRACKTYPE_H
#define KETRACKTYPE_H

// Kind of a library entity, stored as a plain int in its "type" column.
enum KeTrackType {
    TrackTypeFile = 1,      // a local audio file (the default)
    TrackTypeFileOther = 2, // file-backed too; the player never sets it
    TrackTypeStream = 3     // a network stream or radio station
};

#endif // KETRACKTYPE_H
