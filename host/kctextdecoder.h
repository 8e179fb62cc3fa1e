#ifndef KCTEXTDECODER_H
#define KCTEXTDECODER_H

#include "host/kcsinglebytetable.h"

#include <QByteArray>
#include <QList>
#include <QReadWriteLock>
#include <QString>

#include <map>
#include <optional>

namespace sdk::encoding
{
class KiEncodingDetectorPlugin;
}

class QTextCodec;

namespace encoding
{

// Turns raw 8-bit tag text into Unicode by a vote of the encoding-detector
// plug-ins: their scores are added per code page and the first code page to
// strictly exceed the best total so far wins; with no positive total, or a
// winner that QTextCodec does not know, the default code page decodes, and
// text that is not valid in it is taken as ISO-8859-1 (the single-byte
// encoding tag frames declare when they name none of their own).
//
// Locking protocol (two locks, never held together; `lock` guards the list):
// - decode() runs on the library worker thread and holds the read lock for
//   the whole vote, so it calls the detectors with the lock held. This is on
//   purpose: removeDetector() takes the write lock and therefore returns only
//   when no vote is using the detector any more.
// - The plug-in manager keeps the list in step with the loaded plug-ins on
//   the GUI thread: addDetector() after a detector plug-in was loaded and cast,
//   removeDetector() when it announces that the plug-in is unloading, before
//   the library is unloaded. After removeDetector() returns the detector is
//   never called again.
// - Detectors must not call back into the decoder (they are stateless).
// - `codecLock` guards `codecs`, the codec of every name a vote chose, looked
//   up once per name: finding a codec by its name is costly. A vote reads
//   it under the read lock; an entry, once made, never changes or goes.
// - A single-byte code page decodes by its table (KcSingleByteTable), any
//   other through its codec.
class KcTextDecoder
{
public:
    // defaultCodec must name a codec that QTextCodec knows ("UTF-8").
    explicit KcTextDecoder(const QByteArray &defaultCodec);

    // Null data or length <= 0: a null string, and no detector is asked.
    // Any thread.
    QString decode(const char *data, int length) const;

    // Replaces the list (start-up: the manager's loaded detectors, in its
    // table order). Waits for running votes.
    void setDetectors(const QList<sdk::encoding::KiEncodingDetectorPlugin *> &detectors);
    // Appends a loaded detector; a detector already in the list is ignored.
    void addDetector(sdk::encoding::KiEncodingDetectorPlugin *detector);
    // Takes a detector out before its library is unloaded; returns once no
    // running vote uses it. An unknown detector is ignored.
    void removeDetector(sdk::encoding::KiEncodingDetectorPlugin *detector);

    QList<sdk::encoding::KiEncodingDetectorPlugin *> detectorList() const;

private:
    struct Codec {
        QTextCodec *codec = nullptr; // not owned; null when QTextCodec does not know the name
        std::optional<KcSingleByteTable> table;
    };

    // The codec named name.
    const Codec &codec(const QByteArray &name) const;

    const QByteArray defaultCodec;
    QList<sdk::encoding::KiEncodingDetectorPlugin *> detectors; // not owned
    mutable QReadWriteLock lock;
    mutable std::map<QByteArray, Codec> codecs;
    mutable QReadWriteLock codecLock;
};

} // namespace encoding

#endif // KCTEXTDECODER_H
