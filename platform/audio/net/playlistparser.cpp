/*
 * Decides whether a server's answer is a playlist and takes the first stream address out of its
 * text. isPlaylist goes by the content type and falls back on the path's ending; firstEntry tells
 * the two playlist forms apart by how the body begins. Both work on views into the caller's text,
 * and only the entry found is copied.
 */
#include "platform/audio/net/playlistparser.h"

#include <strings.h>

namespace audio::net
{

namespace
{

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

bool endsWithNoCase(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() &&
           strncasecmp(text.data() + text.size() - suffix.size(), suffix.data(), suffix.size()) == 0;
}

std::string_view withoutBlanks(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

bool PlaylistParser::isPlaylist(std::string_view contentType, std::string_view target)
{
    const std::string_view type = withoutBlanks(contentType.substr(0, contentType.find(';')));
    for (std::string_view known :
         {"audio/x-scpls", "audio/scpls", "application/pls+xml", "audio/mpegurl", "audio/x-mpegurl",
          "application/x-mpegurl", "application/vnd.apple.mpegurl"}) {
        // Equal sizes turn the prefix test into a whole match, in any case of letters.
        if (type.size() == known.size() && startsWithNoCase(type, known))
            return true;
    }
    // Another audio type means the stream itself, whatever the path ends in: "audio/mpeg" at
    // "/live.m3u" is no playlist.
    if (startsWithNoCase(type, "audio/") || startsWithNoCase(type, "application/ogg"))
        return false;
    const std::string_view path = target.substr(0, target.find('?'));
    return endsWithNoCase(path, ".pls") || endsWithNoCase(path, ".m3u") || endsWithNoCase(path, ".m3u8");
}

std::optional<std::string> PlaylistParser::firstEntry(std::string_view body)
{
    if (body.size() > maxBodyLength)
        body = body.substr(0, maxBodyLength);
    const bool pls = startsWithNoCase(withoutBlanks(body), "[playlist]");
    while (!body.empty()) {
        // Either character ends a line; the empty line this makes inside "\r\n" is skipped below.
        const size_t end = body.find_first_of("\r\n");
        const std::string_view line = withoutBlanks(body.substr(0, end));
        body = end == std::string_view::npos ? std::string_view() : body.substr(end + 1);
        if (line.empty())
            continue;
        if (pls) {
            if (!startsWithNoCase(line, "file"))
                continue;
            // The first entry in the body's order wins, whatever its number; "File2=" before
            // "File1=" is the one returned.
            const size_t equals = line.find('=');
            if (equals == std::string_view::npos)
                continue;
            const std::string_view value = withoutBlanks(line.substr(equals + 1));
            if (!value.empty())
                return std::string(value);
        } else if (line.front() != '#') {
            return std::string(line);
        }
    }
    return std::nullopt;
}

} // namespace audio::net
