#ifndef KCFFMPEGDECODER_H
#define KCFFMPEGDECODER_H

#include <cstdint>
#include <memory>
#include <string>

class KcByteSource;

// Decodes the best audio stream of a local file, or of a network stream's
// bytes, into interleaved 32-bit float at its own rate and channel count.
// FFmpeg lives in the library's FFmpeg module (KcFfmpegLoader), loaded by the
// first open in the process; until then no FFmpeg library is mapped. Only the
// "file" protocol and audio containers are allowed, so a crafted file cannot
// reach the network or other files; a network stream's bytes meet the same
// audio containers. Every single allocation of FFmpeg's is capped at 64 MB,
// so a header that claims a huge size fails the open instead of taking the
// memory.
//
// open() fails with BASS_ERROR_FILEOPEN (missing, not a regular file,
// unreadable) or BASS_ERROR_FILEFORM (no format, no audio stream, no decoder,
// or the FFmpeg module cannot be loaded). Corrupt packets in the middle are
// skipped; a read error ends the stream. Not thread-safe: one owner at a
// time (the stream, under its lock), except shutdownSource() and bitRate().
// open() may be called from any thread.
//
// A network stream's decoder reads a KcByteSource instead of a file: it
// cannot seek (only to where it is), and ready() tells whether the next block
// can be decoded without waiting for the network. A playing file's decoder
// reads one too (KcFileSource), which seeks.
class KcFfmpegDecoder
{
public:
    static std::unique_ptr<KcFfmpegDecoder> open(const std::string &path, int &error);
    // Probes and opens the source's bytes; BASS_ERROR_FILEFORM on failure,
    // also when no frame was found within 10 seconds.
    static std::unique_ptr<KcFfmpegDecoder> open(std::shared_ptr<KcByteSource> source, int &error);
    virtual ~KcFfmpegDecoder() = default;

    KcFfmpegDecoder(const KcFfmpegDecoder &) = delete;
    KcFfmpegDecoder &operator=(const KcFfmpegDecoder &) = delete;

    virtual int rate() const = 0;
    virtual int channels() const = 0;
    // Bits per sample of the source, 0 when the codec has none.
    virtual int bitsPerSample() const = 0;
    // Bit rate of the source in kbit/s: what its format announced, else
    // what the last decoded frame told; 0 when unknown. Any thread.
    virtual int bitRate() const = 0;
    // Length announced by the container, 0 when unknown.
    virtual std::int64_t lengthFrames() const = 0;

    // Decodes up to frames frames into out; fewer only at the end (0 then).
    virtual int read(float *out, int frames) = 0;
    // Moves to a frame; the next read starts exactly there. False when the
    // file cannot seek.
    virtual bool seek(std::int64_t frame) = 0;
    // False while a source waits for data (a station's, or a playing file's
    // whose disk is slow or gone); always true for a file opened by path.
    virtual bool ready() const = 0;
    // Whether the source's bytes stopped arriving (KcByteSource::failed):
    // a read that answered nothing is then no end of the stream.
    virtual bool sourceFailed() const = 0;
    // Ends the network source's waits and notifications; any thread.
    virtual void shutdownSource() = 0;

protected:
    KcFfmpegDecoder() = default;
};

#endif // KCFFMPEGDECODER_H
