#ifndef KEPLAYLISTTYPE_H
#define KEPLAYLISTTYPE_H

// Kind of a playlist, stored as a plain int in its "type" column.
enum KePlaylistType {
    PlaylistTypeAudio = 1,     // the user's list of tracks: files, file lists and folders
    PlaylistTypeFilesystem = 3 // shown as a folder browser: single files only
};

#endif // KEPLAYLISTTYPE_H
