#ifndef KIAUDIOTAGREADER_H
#define KIAUDIOTAGREADER_H

#include <QString>

namespace sdk::library::audio
{

// Reads the technical values of an audio file. Offered by the sound engine,
// which owns the object; nobody deletes it through this interface.
//
// A reader holds one current file: setFileName selects it, the first value
// request may open it, close releases it. Values are 0 when not available,
// also for a file that cannot be opened. One reader may be shared by several
// library workers; callers guard a setFileName ... close sequence themselves.
// The order of the virtual operations is a contract: never reorder.
class KiAudioTagReader
{
public:
    virtual const QString &fileName() const = 0;
    // Selects the file to read; forgets any file opened before.
    virtual void setFileName(const QString &fileName) = 0;
    virtual QString textTag1() = 0;
    virtual QString textTag2() = 0;
    // Whole seconds.
    virtual int length() = 0;
    // Kilobits per second.
    virtual int bitRate() = 0;
    // Hertz.
    virtual int sampleRate() = 0;
    virtual int channels() = 0;
    // Releases what the reader opened for the current file; harmless when
    // nothing is open.
    virtual void close() = 0;

protected:
    ~KiAudioTagReader() = default;
};

} // namespace sdk::library::audio

#endif // KIAUDIOTAGREADER_H
