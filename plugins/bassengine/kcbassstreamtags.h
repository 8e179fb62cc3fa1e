#ifndef KCBASSSTREAMTAGS_H
#define KCBASSSTREAMTAGS_H

#include "sdk/ketagname.h"

#include <QMap>
#include <QString>

// The station tags of a network stream: artist and title from the ICY
// metadata's StreamTitle, the bit rate from the "icy-br" header (else the
// one the decoder found in the stream), sample rate and channel count from
// the stream.
class KcBassStreamTags
{
public:
    // What the stream itself tells of its format.
    struct Format {
        quint32 rate = 0;
        quint32 channels = 0;
        quint32 kbps = 0; // 0 when the decoder knows no bit rate
    };

    // Builds the tag map from the header lists (each a run of zero-ended
    // lines ended by an empty one, or null; ICY lines replace HTTP lines of
    // the same name), the metadata text and the stream's format. False, and
    // tags untouched, when the metadata holds no complete StreamTitle.
    static bool parse(const char *httpLines, const char *icyLines, const QString &metadata,
                      const Format &stream, QMap<KeTagName, QString> &tags);
    // The format part of the map alone: bit rate ("icy-br" as sent when it
    // names a rate, else the stream's own when known, else the header as
    // sent or empty), sample rate and channel count.
    static QMap<KeTagName, QString> format(const char *httpLines, const char *icyLines, const Format &stream);

    // A sync procedure of the library: reads the tags of channel and emits
    // them as streamInfoReceived on the connector of user, a
    // KaSoundEnginePlugin*; nothing when user is null or the channel has no
    // stream title. Runs on the library's notification thread, or on the
    // GUI thread from the engine's poll; it reads only the channel.
    static void readStreamTags(quint32 handle, quint32 channel, quint32 data, void *user);
    // Once a network stream is made: emits what is known of it, its format
    // alone when no stream title came yet. GUI thread.
    static void announceStream(quint32 channel, void *user);
    // The procedure of the download-end sync: nothing to do.
    static void downloadEnded(quint32 handle, quint32 channel, quint32 data, void *user);

private:
    static void announce(quint32 channel, void *user, bool withoutTitle);
};

#endif // KCBASSSTREAMTAGS_H
