#ifndef KCPLAYLISTFILE_H
#define KCPLAYLISTFILE_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace playlist
{

// The entries of an .m3u, .m3u8 or .pls playlist file, in list order: local
// files as absolute paths (a relative one is read against the list's own
// folder, a "file:" address as its path) and network streams as their
// addresses, each with the title the list gives it ("#EXTINF" or "TitleN"),
// else empty. Pure functions on untrusted text; any thread.
class KcPlaylistFile
{
public:
    struct Entry {
        QString location;
        QString title;
        bool stream = false;
        bool operator==(const Entry &other) const = default;
    };

    // "*.m3u", "*.m3u8" and "*.pls".
    static QStringList patterns();
    // Whether the file's name ends in one of the patterns (any case).
    static bool isPlaylistFile(const QString &file);
    // The entries of the file; empty when it cannot be read.
    static QList<Entry> read(const QString &file);
    // The entries of a list's text: a .pls when pls is true, else an .m3u.
    // Text that is not UTF-8 is read as Latin-1.
    static QList<Entry> parse(const QByteArray &text, const QString &folder, bool pls);
};

} // namespace playlist

#endif // KCPLAYLISTFILE_H
