// The station tags the sound engine builds: HTTP and ICY header lines and
// the metadata's StreamTitle, as a station sends them.
//
// Input: byte 0 and 1 give the stream's rate and channel count; the rest is
// split at the first two 0xff bytes into the HTTP lines, the ICY lines
// (each a run of zero-ended lines) and the metadata text.

#include "plugins/bassengine/kcbassstreamtags.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const quint32 rate = quint32(data[0]) * 1000;
    const quint32 channels = data[1];
    const QList<QByteArray> parts =
        QByteArray(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2)).split(char(0xff));
    // Header lists end with an empty line: two zeros close the last one.
    const QByteArray http = parts.value(0) + QByteArray(2, '\0');
    const QByteArray icy = parts.value(1) + QByteArray(2, '\0');
    const QString metadata = QString::fromUtf8(parts.mid(2).join(char(0xff)));
    QMap<KeTagName, QString> tags;
    const bool parsed =
        KcBassStreamTags::parse(http.constData(), parts.size() > 1 ? icy.constData() : nullptr, metadata,
                                {rate, channels, 128}, tags);
    if (!parsed && !tags.isEmpty())
        std::abort();
    return 0;
}
