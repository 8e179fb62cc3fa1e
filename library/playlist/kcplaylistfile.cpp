#include "library/playlist/kcplaylistfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringDecoder>
#include <QUrl>

namespace playlist
{
namespace
{
// The largest list read (on the caller's thread): tens of thousands of paths.
constexpr qint64 MaxListSize = 8 * 1024 * 1024;

QString decoded(const QByteArray &text)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString result = utf8.decode(text);
    if (utf8.hasError())
        result = QString::fromLatin1(text);
    if (result.startsWith(QChar(0xfeff)))
        result.remove(0, 1);
    return result;
}

// An entry for a location of a list in folder; location is not empty.
KcPlaylistFile::Entry entryOf(const QString &location, const QString &title, const QString &folder)
{
    const QUrl url(location);
    if (url.isLocalFile())
        return {QDir::cleanPath(url.toLocalFile()), title, false};
    // One letter before the colon is a drive, not a scheme.
    if (url.isValid() && url.scheme().size() > 1 && location.contains(QStringLiteral("://")))
        return {location, title, true};
    QString path = location;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return {QDir::cleanPath(QDir(folder).absoluteFilePath(path)), title, false};
}

QList<KcPlaylistFile::Entry> parseM3u(const QStringList &lines, const QString &folder)
{
    QList<KcPlaylistFile::Entry> entries;
    QString title;
    static const QString info = QStringLiteral("#EXTINF:");
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(info, Qt::CaseInsensitive)) {
            const qsizetype comma = line.indexOf(QLatin1Char(','));
            title = comma < 0 ? QString() : line.mid(comma + 1).trimmed();
        } else if (!line.isEmpty() && !line.startsWith(QLatin1Char('#'))) {
            entries << entryOf(line, title, folder);
            title.clear();
        }
    }
    return entries;
}

QList<KcPlaylistFile::Entry> parsePls(const QStringList &lines, const QString &folder)
{
    QMap<int, QString> files;
    QMap<int, QString> titles;
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        bool numbered = false;
        if (key.startsWith(QStringLiteral("File"), Qt::CaseInsensitive)) {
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
    const QString suffix = QFileInfo(file).suffix().toLower();
    return suffix == QLatin1String("m3u") || suffix == QLatin1String("m3u8") ||
           suffix == QLatin1String("pls");
}

QList<KcPlaylistFile::Entry> KcPlaylistFile::read(const QString &file)
{
    QFile list(file);
    if (!list.open(QIODevice::ReadOnly) || list.size() > MaxListSize)
        return {};
    const QFileInfo info(file);
    return parse(list.readAll(), info.absolutePath(),
                 info.suffix().compare(QLatin1String("pls"), Qt::CaseInsensitive) == 0);
}

QList<KcPlaylistFile::Entry> KcPlaylistFile::parse(const QByteArray &text, const QString &folder, bool pls)
{
    const QStringList lines = decoded(text).split(QLatin1Char('\n'));
    return pls ? parsePls(lines, folder) : parseM3u(lines, folder);
}

} // namespace playlist
