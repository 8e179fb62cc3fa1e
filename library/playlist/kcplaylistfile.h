#ifndef KCPLAYLISTFILE_H
#define KCPLAYLISTFILE_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace playlist
{

// The entries of an .m3u, .m3u8 or .pls playlist file, in list order: local
// files as absolute paths (a relative one is read against the list's own
// folder, a "file:" address of this machine as its path) and streams as
// their addresses (KcStreamAddress: http, https and ftp), each with the title the list gives it
// ("#EXTINF" or "TitleN"), else empty. An entry the player does not open is
// kept, marked refused, with the text the list gives. Functions on
// untrusted text; any thread.
class KcPlaylistFile
{
public:
    // The largest list read: 100,000 entries with their "#EXTINF" lines
    // take about 10 MB.
    static constexpr qint64 maxSizeMiB = 64;
    static constexpr qint64 maxSize = maxSizeMiB * 1024 * 1024;

    enum class Refusal {
        None,
        // An address of another kind than a stream's, a file of another host
        // ("file://host/...") or a network path ("\\server\share").
        Address,
        // A path in the system's folders (/dev, /proc, /sys, /run; see
        // KcSystemFolders): no audio lives there.
        SystemFile,
    };

    struct Entry {
        QString location;
        QString title;
        bool stream = false;
        Refusal refused = Refusal::None;
        bool operator==(const Entry &other) const = default;
    };

    enum class Failure { None, Unreadable, TooLarge };
    struct Contents {
        QList<Entry> entries;
        Failure failure = Failure::None;
    };

    // The encoding vote for 8-bit text of no declared code page.
    using Decoder = std::function<QString(const char *text, int length)>;

    // "*.m3u", "*.m3u8" and "*.pls".
    static QStringList patterns();
    // Whether the file's name ends in one of the patterns (any case).
    static bool isPlaylistFile(const QString &file);
    // The entries of the file, or why none were read: it is no regular
    // file, cannot be opened or is larger than maxSize.
    static Contents read(const QString &file, const Decoder &decoder = {});
    // The entries of a list's text: a .pls when pls is true, else an .m3u.
    // Text that is valid UTF-8 is read as UTF-8 (whatever the list's name
    // claims), other text through decoder, without one as Latin-1. An entry
    // written like an address of no "//" ("javascript:", "mailto:") is taken
    // as a file name only when such a file is in folder.
    static QList<Entry> parse(const QByteArray &text, const QString &folder, bool pls,
                              const Decoder &decoder = {});
};

} // namespace playlist

#endif // KCPLAYLISTFILE_H
