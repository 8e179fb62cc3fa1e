#include "plugins/tagprovider/kcriffinforeader.h"

#include "sdk/kclocalfilename.h"

#include <QFile>
#include <QtEndian>

namespace
{

// Walks the chunks of data from offset to end, calling visit(id, body) for
// each whole chunk; stops at the first chunk that does not fit.
template <class Visit> void forEachChunk(const QByteArray &data, qsizetype offset, qsizetype end, Visit visit)
{
    while (offset + 8 <= end) {
        const QByteArray id = data.mid(offset, 4);
        const quint32 size = qFromLittleEndian<quint32>(data.constData() + offset + 4);
        if (size > quint64(end - offset - 8))
            return;
        visit(id, offset + 8, qsizetype(size));
        offset += 8 + qsizetype(size) + (size & 1);
    }
}

} // namespace

QMap<QByteArray, QByteArray> KcRiffInfoReader::read(const QString &file)
{
    QMap<QByteArray, QByteArray> fields;
    QFile device;
    if (!KcLocalFileName::openForReading(device, file))
        return fields;
    char header[12];
    if (device.read(header, 12) != 12 || QByteArray(header, 4) != "RIFF" ||
        QByteArray(header + 8, 4) != "WAVE")
        return fields;
    // Walk the top-level chunks by seeking, so that the audio data is never read.
    qint64 position = 12;
    const qint64 size = device.size();
    while (position + 8 <= size) {
        char chunk[8];
        if (!device.seek(position) || device.read(chunk, 8) != 8)
            break;
        const quint32 length = qFromLittleEndian<quint32>(chunk + 4);
        if (QByteArray(chunk, 4) == "LIST" && length >= 4 && length <= size - position - 8 &&
            length < (1 << 24)) {
            const QByteArray list = device.read(length);
            if (list.size() == qsizetype(length) && list.startsWith("INFO")) {
                forEachChunk(list, 4, list.size(),
                             [&](const QByteArray &id, qsizetype body, qsizetype bytes) {
                                 QByteArray text = list.mid(body, bytes);
                                 while (text.endsWith('\0'))
                                     text.chop(1);
                                 fields.insert(id, text);
                             });
            }
        }
        position += 8 + qint64(length) + (length & 1);
    }
    return fields;
}
