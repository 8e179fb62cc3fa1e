/*
 * Turns the text of an M3U or PLS playlist into entries, each with a location, a title and, where
 * it is not accepted, the reason. read() checks the file and its size and passes the bytes to
 * parse(), which decodes them, splits them into lines and picks the parser by its pls flag. Both
 * parsers send their locations through entryOf(), which tells playable addresses, local files and
 * refused addresses apart. Refused entries stay in the list.
 */
#include "library/playlist/kcplaylistfile.h"

#include "library/audio/kcsystemfolders.h"
#include "sdk/kclocalfilename.h"
#include "sdk/kcstreamaddress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace playlist
{
namespace
{

QString decoded(const QByteArray &text, const KcPlaylistFile::Decoder &decoder)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString result = utf8.decode(text);
    // One invalid sequence rejects UTF-8 for the whole text: a Latin-1 list with a single accented
    // letter is decoded again from its bytes, not patched.
    if (utf8.hasError()) {
        // Lists are read whole: their size is bounded far below int.
        result = decoder ? decoder(text.constData(), int(text.size())) : QString::fromLatin1(text);
    }
    // A byte order mark left here would hide the "#" of a first line such as "#EXTM3U", and
    // parseM3u() would take that line for a location.
    if (result.startsWith(QChar(0xfeff)))
        result.remove(0, 1);
    return result;
}

// The scheme of an entry written as an address, else empty. One letter
// before the colon is a drive, not a scheme.
QString schemeOf(const QString &location)
{
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    const QRegularExpressionMatch match = scheme.match(location);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

KcPlaylistFile::Entry localEntry(const QString &path, const QString &title)
{
    // The folder check and the entry use the same cleaned path: "/m/lists/../a.mp3" becomes
    // "/m/a.mp3".
    const QString clean = QDir::cleanPath(path);
    return {clean, title, false,
            library::audio::KcSystemFolders::contains(clean) ? KcPlaylistFile::Refusal::SystemFile
                                                             : KcPlaylistFile::Refusal::None};
}

// An entry for a location of a list in folder; location is not empty.
KcPlaylistFile::Entry entryOf(const QString &location, const QString &title, const QString &folder)
{
    const KcPlaylistFile::Entry refused{location, title, false, KcPlaylistFile::Refusal::Address};
    // "\\server\share\a.mp3" and "//server/share/a.mp3".
    if (location.startsWith(QLatin1String("\\\\")) || location.startsWith(QLatin1String("//")))
        return refused;
    QString relative = location;
    // Changed in this copy only; addresses and refused entries keep the location as the list wrote
    // it.
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString scheme = schemeOf(location);
    if (KcStreamAddress::isAddress(location))
        return {location, title, true};
    if (scheme == QLatin1String("file")) {
        const QUrl url(location);
        const QString host = url.host();
        // compare() gives nonzero for a different name, so an empty host or "localhost" in any
        // case passes and another host is refused.
        if (!url.isValid() ||
            (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive)))
            return refused;
        // Rebuilt without the host. The path stays percent-encoded, because a decoded "%23" would
        // become "#" and cut the file name off as a fragment.
        return localEntry(
            KcLocalFileName::fromUrl(QUrl(QStringLiteral("file://") + url.path(QUrl::FullyEncoded))), title);
    }
    // Cleaned by localEntry.
    const QString path = relative.startsWith(u'/') ? relative : folder + u'/' + relative;
    // A file name may hold a colon ("Live: Song.mp3"); an address of a
    // kind not played never names a file that is there.
    if (!scheme.isEmpty() && (location.contains(QLatin1String("://")) || !KcLocalFileName::exists(path)))
        return refused;
    // A name without a scheme gets here even when its file is missing; one with a colon must
    // exist.
    return localEntry(path, title);
}

QList<KcPlaylistFile::Entry> parseM3u(const QStringList &lines, const QString &folder)
{
    QList<KcPlaylistFile::Entry> entries;
    QString title;
    static const QString info = QStringLiteral("#EXTINF:");
    for (const QString &raw : lines) {
        // Trimming also removes the "\r" that Windows line ends leave after the split at "\n".
        const QString line = raw.trimmed();
        if (line.startsWith(info, Qt::CaseInsensitive)) {
            const qsizetype comma = line.indexOf(QLatin1Char(','));
            // "#EXTINF:215,Artist - Song" gives "Artist - Song". The title waits through blank and
            // comment lines for the next location.
            title = comma < 0 ? QString() : line.mid(comma + 1).trimmed();
        } else if (!line.isEmpty() && !line.startsWith(QLatin1Char('#'))) {
            entries << entryOf(line, title, folder);
            // Otherwise a following location without its own #EXTINF line would inherit this
            // title.
            title.clear();
        }
    }
    return entries;
}

QList<KcPlaylistFile::Entry> parsePls(const QStringList &lines, const QString &folder)
{
    // Keyed by number, so entries come out in numeric order whatever the order of the lines: File2
    // before File1 still gives 1, 2. A repeated number keeps its last value.
    QMap<int, QString> files;
    QMap<int, QString> titles;
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        // Split at the first "=", so a value that contains more of them stays whole.
        const QString value = line.mid(equals + 1).trimmed();
        bool numbered = false;
        if (key.startsWith(QStringLiteral("File"), Qt::CaseInsensitive)) {
            // "File10" gives 10; a key such as "Filename" fails the conversion and is skipped.
            const int number = key.mid(4).toInt(&numbered);
            if (numbered && !value.isEmpty())
                files.insert(number, value);
        } else if (key.startsWith(QStringLiteral("Title"), Qt::CaseInsensitive)) {
            const int number = key.mid(5).toInt(&numbered);
            if (numbered)
                titles.insert(number, value);
        }
    }
    QList<KcPlaylistFile::Entry> entries;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        entries << entryOf(it.value(), titles.value(it.key()), folder);
    return entries;
}
} // namespace

QStringList KcPlaylistFile::patterns()
{
    return {QStringLiteral("*.m3u"), QStringLiteral("*.m3u8"), QStringLiteral("*.pls")};
}

bool KcPlaylistFile::isPlaylistFile(const QString &file)
{
    // The last suffix decides, in any case: "mix.old.M3U8" gives "m3u8".
    const QString suffix = QFileInfo(file).suffix().toLower();
    return suffix == QLatin1String("m3u") || suffix == QLatin1String("m3u8") ||
           suffix == QLatin1String("pls");
}

KcPlaylistFile::Contents KcPlaylistFile::read(const QString &file, const Decoder &decoder)
{
    // A pipe or a device would keep the read waiting, or never end it.
    QFile list;
    if (!KcLocalFileName::isFile(file) || !KcLocalFileName::openForReading(list, file))
        return {{}, Failure::Unreadable};
    // Checked before readAll(), so that an oversized file is not loaded into memory; a file of
    // exactly maxSize is accepted.
    if (list.size() > maxSize)
        return {{}, Failure::TooLarge};
    const QFileInfo info(file);
    // Relative locations are resolved against the list's own folder, not the working directory. A
    // suffix other than "pls" is parsed as M3U.
    return {parse(list.readAll(), info.absolutePath(),
                  info.suffix().compare(QLatin1String("pls"), Qt::CaseInsensitive) == 0, decoder),
            Failure::None};
}

QList<KcPlaylistFile::Entry> KcPlaylistFile::parse(const QByteArray &text, const QString &folder, bool pls,
                                                   const Decoder &decoder)
{
    const QStringList lines = decoded(text, decoder).split(QLatin1Char('\n'));
    return pls ? parsePls(lines, folder) : parseM3u(lines, folder);
}

} // namespace playlist
