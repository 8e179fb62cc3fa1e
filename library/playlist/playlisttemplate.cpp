/*
 * Turns display templates into text for an item. splitTemplate cuts a template into pieces;
 * formatTemplate takes these, gets the track through readableTrack and asks value() for each
 * token, then missing() for a placeholder when value() has nothing. Both functions switch on a
 * token's position in the shared list tokens, so that list and the two switches have to change
 * together.
 */
#include "library/playlist/playlisttemplate.h"

#include "library/playlist/kcplaylistitem.h"
#include "sdk/kcaddressmask.h"
#include "sdk/library/audio/kiaudiotrack.h"
#include "sdk/library/ketracktype.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

namespace playlist
{

namespace
{

// The formatter's texts belong to the playlist manager's translations.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(playlist::KcPlaylistManager)
};

// The position in this list is the case number in value() and missing(), so reordering entries
// mixes up the values. Each entry has four characters, the width splitTemplate steps by and
// formatTemplate tests for.
const QStringList tokens = {QStringLiteral("{AM}"), QStringLiteral("{AT}"), QStringLiteral("{BT}"),
                            QStringLiteral("{CL}"), QStringLiteral("{FN}"), QStringLiteral("{FS}"),
                            QStringLiteral("{GR}"), QStringLiteral("{LH}"), QStringLiteral("{NR}"),
                            QStringLiteral("{TL}"), QStringLiteral("{SR}"), QStringLiteral("{SZ}"),
                            QStringLiteral("{YR}"), QStringLiteral("{ST}")};

// "mm:ss" below an hour, else "hh:mm:ss" with the total hours.
QString lengthText(int seconds)
{
    const int hours = seconds / 3600;
    // Minutes wrap at 60 and both parts are padded to two digits: 3599 gives "59:59", and 3725
    // gives "02:05" here and "01:02:05" with its hour.
    const QString minutesAndSeconds = QStringLiteral("%1:%2")
                                          .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                                          .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (hours == 0)
        return minutesAndSeconds;
    return QStringLiteral("%1:%2").arg(hours, 2, 10, QLatin1Char('0')).arg(minutesAndSeconds);
}

// The size read as an unsigned 32-bit number with 2 decimals and its unit.
QString sizeText(quint32 bytes)
{
    double value = bytes;
    // The macro only marks the literal for translation; the lookup happens in the return line,
    // once the unit is settled.
    const char *unit = QT_TRANSLATE_NOOP("playlist::KcPlaylistManager", "Bytes");
    // The limit itself stays in the smaller unit: 1024 gives "1024.00 Bytes", 1536 gives "1.50
    // Kb". Mb is the largest unit, so three gigabytes read "3072.00 Mb".
    if (value > 1024) {
        value /= 1024;
        unit = QT_TRANSLATE_NOOP("playlist::KcPlaylistManager", "Kb");
        if (value > 1024) {
            value /= 1024;
            unit = QT_TRANSLATE_NOOP("playlist::KcPlaylistManager", "Mb");
        }
    }
    return QStringLiteral("%1 %2").arg(value, 0, 'f', 2).arg(Texts::tr(unit));
}

// The value of token for track; an empty optional when it is missing.
std::optional<QString> value(const QString &token, const sdk::library::audio::KiAudioTrack &track)
{
    // Zero stands for an unknown number, so it leads to the placeholder instead of a "0" in the
    // line.
    const auto number = [](int value) {
        return value ? std::optional(QString::number(value)) : std::nullopt;
    };
    const auto text = [](const QString &value) {
        return value.isEmpty() ? std::nullopt : std::optional(value);
    };
    switch (tokens.indexOf(token)) {
    case 0:
        // Only a null album is missing. One with an empty title still counts as a value and adds
        // nothing to the line; artist and genre work alike.
        return track.album() ? std::optional(track.album()->title()) : std::nullopt;
    case 1:
        return track.artist() ? std::optional(track.artist()->name()) : std::nullopt;
    case 2:
        return track.bitRate() ? std::optional(QString::number(track.bitRate()) + ' ' + Texts::tr("kbps"))
                               : std::nullopt;
    case 3:
        return number(track.channels());
    case 4:
        return KcAddressMask::masked(track.file());
    case 5:
        return text(track.fileExtension().toUpper());
    case 6:
        return track.genre() ? std::optional(track.genre()->name()) : std::nullopt;
    case 7:
        return track.length() ? std::optional(lengthText(track.length())) : std::nullopt;
    case 8:
        return number(track.trackNumber());
    case 9:
        return text(track.title());
    case 10:
        // Dividing by a double keeps the fraction: 44100 gives "44.1", 48000 gives "48".
        return track.sampleRate()
                   ? std::optional(QString::number(track.sampleRate() / 1000.0) + ' ' + Texts::tr("KHz"))
                   : std::nullopt;
    case 11:
        return track.fileSize() ? std::optional(sizeText(quint32(track.fileSize()))) : std::nullopt;
    case 12:
        return number(track.year());
    // {ST}, at position 13, is answered here. A text outside the list would land here too, which
    // is why formatTemplate checks a piece before asking.
    default:
        return text(track.station());
    }
}

// The title of a track that has none: the file's name without its
// extension; for a stream the station's name, else the decoded name of the
// address's file, else its host.
QString untitled(const sdk::library::audio::KiAudioTrack &track)
{
    // Only the last suffix is cut off, so "a.b.mp3" becomes "a.b".
    if (track.type() != TrackTypeStream)
        return QFileInfo(track.file()).completeBaseName();
    if (!track.station().isEmpty())
        return track.station();
    const QUrl url(track.file());
    const QString name = QFileInfo(url.fileName()).completeBaseName();
    // An address that ends in a slash has no file name, which leaves the host.
    return name.isEmpty() ? url.host() : name;
}

// The placeholder for a token that value() could not fill. Units are kept, so a line has the same
// shape with or without the value.
QString missing(const QString &token, const sdk::library::audio::KiAudioTrack &track)
{
    switch (tokens.indexOf(token)) {
    case 0:
        return Texts::tr("Unknown album");
    case 1:
        return Texts::tr("Unknown artist");
    case 2:
        return QStringLiteral("??? ") + Texts::tr("kbps");
    case 3:
        return QStringLiteral("?");
    case 7:
        return QStringLiteral("--:--");
    case 6:
        return Texts::tr("Unknown genre");
    case 8:
        return QStringLiteral("??");
    case 9:
        // Even when a name is found here, formatTemplate reports the line as incomplete, because
        // the track itself has no title.
        return untitled(track);
    case 10:
        return QStringLiteral("??? ") + Texts::tr("KHz");
    case 11:
        return QStringLiteral("??? ") + Texts::tr("Mb");
    case 12:
        return QStringLiteral("????");
    case 13:
        return Texts::tr("Unknown station");
    // {FS} ends here: a file without a suffix adds no text, yet still makes the line incomplete.
    default:
        return QString();
    }
}

} // namespace

QStringList splitTemplate(const QString &text)
{
    if (text.size() < 4)
        return {text};
    QStringList pieces;
    // pending is where the free text not yet stored begins, position where the next token is
    // looked for. In "{TL} - {AT}" the first token moves both to 4; position then runs on to 7, so
    // " - " is stored before "{AT}".
    qsizetype pending = 0;
    qsizetype position = 0;
    while (position + 4 <= text.size()) {
        const QString candidate = text.mid(position, 4);
        if (!tokens.contains(candidate)) {
            // Moving on by one character finds a token right behind a stray brace: "{{TL}" gives
            // "{" and "{TL}".
            ++position;
            continue;
        }
        // Neighbouring tokens have nothing between them, and no empty piece is stored for that.
        if (pending < position)
            pieces.append(text.mid(pending, position - pending));
        pieces.append(candidate);
        position += 4;
        pending = position;
    }
    // The rest after the last token, including the final characters that are too few for a token.
    if (pending < text.size())
        pieces.append(text.mid(pending));
    return pieces;
}

QStringList templateTags(const QString &text)
{
    return splitTemplate(text);
}

QString formatTemplate(const QStringList &pieces, QSharedPointer<sdk::playlist::KiPlaylistItem> item,
                       bool *ok)
{
    // Set before the early return, so an item without a track leaves it false.
    if (ok)
        *ok = false;
    const QSharedPointer<const sdk::library::audio::KiAudioTrack> track = readableTrack(item);
    if (!track)
        return QString();
    bool complete = true;
    QString result;
    for (const QString &piece : pieces) {
        if (piece.size() != 4 || !tokens.contains(piece)) {
            result += piece;
            continue;
        }
        if (const std::optional<QString> text = value(piece, *track)) {
            result += *text;
        } else {
            // One missing token makes the whole line incomplete, but the text is still built to
            // its end.
            result += missing(piece, *track);
            complete = false;
        }
    }
    if (ok)
        *ok = complete;
    return result;
}

QSharedPointer<const sdk::library::audio::KiAudioTrack>
readableTrack(const QSharedPointer<sdk::playlist::KiPlaylistItem> &item)
{
    // The cast gives null for a null item as well as for another kind of item, so both go on to
    // the lines below.
    if (const auto *own = qobject_cast<const KcPlaylistItem *>(item.data()))
        return own->track();
    return item ? qSharedPointerDynamicCast<const sdk::library::audio::KiAudioTrack>(item->entity())
                : QSharedPointer<const sdk::library::audio::KiAudioTrack>();
}

} // namespace playlist
