/*
 * Turns what BASS knows about a playing stream into a tag map and emits it through the engine's
 * connector. Both entry points go through announce(), which gathers the BASS data; parse() and
 * format() then work on that data alone. They differ only when no title is found: readStreamTags()
 * stays silent, while announceStream() still sends bit rate, sample rate and channels.
 */
#include "plugins/bassengine/kcbassstreamtags.h"

#include "platform/audio/net/kcaudionet.h"
#include "sdk/kasoundengineplugin.h"

#include <QHash>
#include <QStringList>

#include <cstring>

namespace
{

void collectHeaders(const char *lines, QHash<QString, QString> &headers)
{
    if (!lines)
        return;
    // The list is a run of zero-terminated strings closed by an empty one, so each step skips a
    // string and its zero.
    for (const char *line = lines; *line; line += std::strlen(line) + 1) {
        const QStringList parts = QString::fromLocal8Bit(line).split(QLatin1Char(':'));
        // A value with a colon of its own, such as a web address, splits into more than two parts
        // and is left out.
        if (parts.size() == 2)
            headers.insert(parts.at(0), parts.at(1));
    }
}

// The whole list, its closing empty line included; null for none.
QByteArray copyLines(const char *lines)
{
    if (!lines)
        return QByteArray();
    const char *end = lines;
    while (*end)
        end += std::strlen(end) + 1;
    // For "a:1" and "b:2", end stops at offset 8 and 9 bytes are copied, so collectHeaders() finds
    // the closing zero.
    return QByteArray(lines, end - lines + 1);
}

} // namespace

// On false, tags is left untouched. An empty title still counts as found and gives an empty
// TagTitle.
bool KcBassStreamTags::parse(const char *httpLines, const char *icyLines, const QString &metadata,
                             const Format &stream, QMap<KeTagName, QString> &tags)
{
    if (metadata.isEmpty())
        return false;
    static const QString titleStart = QStringLiteral("StreamTitle='");
    const qsizetype start = metadata.indexOf(titleStart);
    if (start < 0)
        return false;
    const qsizetype from = start + titleStart.size();
    // Searching for quote plus semicolon keeps apostrophes: StreamTitle='Don't Go'; yields Don't
    // Go.
    const qsizetype end = metadata.indexOf(QLatin1String("';"), from);
    if (end < 0)
        return false;
    const QString title = metadata.mid(from, end - from);

    QMap<KeTagName, QString> found = format(httpLines, icyLines, stream);
    // Only the first separator splits: "A - B - C" gives artist "A" and title "B - C". An empty
    // side gets no tag.
    const qsizetype separator = title.indexOf(QLatin1String(" - "));
    if (separator < 0) {
        found.insert(TagTitle, title);
    } else {
        const QString artist = title.left(separator);
        const QString song = title.mid(separator + 3);
        if (!artist.isEmpty())
            found.insert(TagArtist, artist);
        if (!song.isEmpty())
            found.insert(TagTitle, song);
    }
    tags = found;
    return true;
}

QMap<KeTagName, QString> KcBassStreamTags::format(const char *httpLines, const char *icyLines,
                                                  const Format &stream)
{
    QHash<QString, QString> headers;
    collectHeaders(httpLines, headers);
    // Read second, so an ICY header replaces an HTTP one of the same name.
    collectHeaders(icyLines, headers);
    // The header as sent when it names a rate; otherwise the one the
    // decoder found, when it found one.
    QString bitRate = headers.value(QStringLiteral("icy-br"));
    bool readable = false;
    const bool named = bitRate.toInt(&readable) > 0 && readable;
    // "128" is kept, while "0" or "abc" gives way to the decoder's rate.
    if (!named && stream.kbps > 0)
        bitRate = QString::number(stream.kbps);
    return {{TagBitRate, bitRate},
            {TagSampleRate, QString::number(stream.rate)},
            {TagChannels, QString::number(stream.channels)}};
}

void KcBassStreamTags::readStreamTags(quint32, quint32 channel, quint32, void *user)
{
    announce(channel, user, false);
}

void KcBassStreamTags::announceStream(quint32 channel, void *user)
{
    announce(channel, user, true);
}

void KcBassStreamTags::announce(quint32 channel, void *user, bool withoutTitle)
{
    if (!user)
        return;
    // Copies: a tag answer is only valid until this thread's next call.
    const QByteArray httpLines = copyLines(BASS_ChannelGetTags(channel, BASS_TAG_HTTP));
    const QByteArray icyLines = copyLines(BASS_ChannelGetTags(channel, BASS_TAG_ICY));
    // Stations send Latin-1 as often as UTF-8 and say neither.
    auto *engine = static_cast<KaSoundEnginePlugin *>(user);
    const QString metadata = engine->decodeText(QByteArray(BASS_ChannelGetTags(channel, BASS_TAG_META)));
    // Without this info there is no sample rate or channel count to send, so nothing is announced.
    BASS_CHANNELINFO info{};
    if (!BASS_ChannelGetInfo(channel, &info))
        return;
    // Stays 0 when BASS has no bit rate, which format() reads as none found.
    float kbps = 0.0f;
    BASS_ChannelGetAttribute(channel, BASS_ATTRIB_BITRATE, &kbps);
    const Format stream{info.freq, info.chans, quint32(kbps)};
    const char *http = httpLines.isNull() ? nullptr : httpLines.constData();
    const char *icy = icyLines.isNull() ? nullptr : icyLines.constData();
    QMap<KeTagName, QString> tags;
    if (!parse(http, icy, metadata, stream, tags)) {
        if (!withoutTitle)
            return;
        tags = format(http, icy, stream);
    }
    Q_EMIT engine->connector.streamInfoReceived(tags);
}

void KcBassStreamTags::downloadEnded(quint32, quint32, quint32, void *) {}
