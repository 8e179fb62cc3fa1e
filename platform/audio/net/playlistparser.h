#ifndef PLAYLISTPARSER_H
#define PLAYLISTPARSER_H

// The first entry of a .pls or .m3u playlist that a station address answers
// with. Pure functions on untrusted text, any thread.

#include <optional>
#include <string>
#include <string_view>

namespace audio::net
{

class PlaylistParser
{
public:
    // The largest playlist body read from a server.
    static constexpr size_t maxBodyLength = 64 * 1024;

    // True when the content type or, failing that, the address's path names
    // a playlist.
    static bool isPlaylist(std::string_view contentType, std::string_view target);
    // The first address in the playlist (a "FileN=" line of a .pls, the first
    // line that is not a comment of an .m3u); nullopt when there is none.
    static std::optional<std::string> firstEntry(std::string_view body);
};

} // namespace audio::net

#endif // PLAYLISTPARSER_H
