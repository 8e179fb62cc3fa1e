#ifndef KCWAVEFILE_H
#define KCWAVEFILE_H

#include <cstdint>
#include <string>

// Writes a RIFF/WAVE file of 16-bit PCM. The header carries the sizes of what
// was written once finish() has run (the destructor finishes too); a file is
// valid after every finish(), also one cut short by a write error (a full
// disk) or by the format's 4 GiB limit: its header then counts the whole
// frames that reached the file, and a frame the disk took only in part is
// cut off. Writes go to the file unbuffered, so that what counts as written
// is what the system took. One thread at a time.
class KcWaveFile
{
public:
    KcWaveFile() = default;
    ~KcWaveFile();

    KcWaveFile(const KcWaveFile &) = delete;
    KcWaveFile &operator=(const KcWaveFile &) = delete;

    // Creates or truncates path (UTF-8) and writes the header; false when the
    // file cannot be created, a file is already open, or rate or channels are
    // not positive.
    bool open(const std::string &path, int rate, int channels);
    // Appends frames of interleaved float samples; false when nothing is open,
    // after a write error, or when the data would pass the 4 GiB limit (the
    // frames that still fitted are written).
    bool write(const float *interleaved, int frames);
    // Writes the final sizes into the header and closes the file; false when
    // any write failed. True when nothing is open.
    bool finish();

    bool isOpen() const { return m_file >= 0; }
    // The system's error number (errno) of the first failure since open(),
    // 0 when none.
    int error() const { return m_error; }
    uint32_t dataBytes() const { return m_dataBytes; }

private:
    bool writeHeader();
    // Appends bytes; false after a failure, with the bytes the file took
    // counted in m_dataBytes.
    bool append(const unsigned char *bytes, size_t count);
    bool fail();

    int m_file = -1;
    int m_rate = 0;
    int m_channels = 0;
    uint32_t m_dataBytes = 0;
    bool m_failed = false;
    int m_error = 0;
};

#endif // KCWAVEFILE_H
