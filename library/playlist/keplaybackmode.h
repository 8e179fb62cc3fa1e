#ifndef KEPLAYBACKMODE_H
#define KEPLAYBACKMODE_H

// The order in which the playlist manager picks the item after or before
// the current one when neither the queue nor the history decides.
enum class KePlaybackMode {
    // After the last enabled item nothing follows; before the first comes
    // the first.
    Sequential = 1,
    // Past either end the playlist starts again at the other.
    RepeatPlaylist = 2,
    // A random enabled item.
    Shuffle = 3,
};

#endif // KEPLAYBACKMODE_H
