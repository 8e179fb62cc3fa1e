#ifndef KCSETTINGSKEY_H
#define KCSETTINGSKEY_H

#include <climits>
#include <initializer_list>

// One key the player reads from its settings (KcPlayerSettings): its group,
// its name (with byPrefix, every key of the group that starts with it: one
// key per sound effect), the kind the player reads it as and, for a number,
// the numbers it takes (a range, or the choices of the settings dialog), for
// a text the most characters the player shows. find() looks a key up in the
// one table of them all, which KcSettingsCheck checks a settings file by.
struct KcSettingsKey {
    enum class Kind {
        Truth,      // "bool": true or false
        Number,     // "int", or "QString" holding a decimal number
        Text,       // "QString"
        EngineId,   // "QString" holding a plug-in id, or empty
        PresetList, // "QString": equalizer presets "Name,v0,...,v17" joined by "|"
        Colour,     // "QColor"
        Rect,       // "QRect"
        Bytes,      // "QByteArray"
    };

    // What a number outside its key's range becomes.
    enum class Outside {
        Reset, // the key's default: the number means nothing near the range
        Clamp, // the nearest bound: an amount the user set too far
    };

    const char *group;
    const char *key;
    Kind kind;
    int lowest = INT_MIN;
    int highest = INT_MAX;
    Outside outside = Outside::Reset;
    std::initializer_list<int> choices = {};
    int longest = 0;
    bool byPrefix = false;

    // The entry of key in group; null for a key the player does not read.
    static const KcSettingsKey *find(const char *group, const char *key);
    // The most characters of a name (a skin, a preset, a proxy's host).
    static constexpr int nameLength = 255;
};

#endif // KCSETTINGSKEY_H
