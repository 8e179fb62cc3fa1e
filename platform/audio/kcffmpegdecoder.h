#ifndef KCFFMPEGDECODER_H
#define KCFFMPEGDECODER_H

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KcByteSource;
struct AVFormatContext;
struct AVIOContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

// Decodes the best audio stream of a local file into interleaved 32-bit
// float at the file's own rate and channel count (FFmpeg: libavformat,
// libavcodec, libswresample; the only file that sees their types besides the
// output resampler). Only the "file" protocol and audio containers are
// allowed, so a crafted file cannot reach the network or other files; a
// network stream's bytes meet the same audio containers. The first open caps
// every single allocation of FFmpeg's in the process at 64 MB, so a header
// that claims a huge size fails the open instead of taking the memory.
//
// open() fails with BASS_ERROR_FILEOPEN (missing, not a regular file,
// unreadable) or BASS_ERROR_FILEFORM (no format, no audio stream, no decoder).
// Corrupt packets in the middle are skipped; a read error ends the stream.
// Not thread-safe: one owner at a time (the stream, under its lock), except
// shutdownSource().
//
// A network stream's decoder reads a KcByteSource instead of a file: it
// cannot seek (only to where it is), and ready() tells whether the next block
// can be decoded without waiting for the network.
class KcFfmpegDecoder
{
public:
    static std::unique_ptr<KcFfmpegDecoder> open(const std::string &path, int &error);
    // Probes and opens the source's bytes; BASS_ERROR_FILEFORM on failure,
    // also when no frame was found within 10 seconds.
    static std::unique_ptr<KcFfmpegDecoder> open(std::shared_ptr<KcByteSource> source, int &error);
    ~KcFfmpegDecoder();

    KcFfmpegDecoder(const KcFfmpegDecoder &) = delete;
    KcFfmpegDecoder &operator=(const KcFfmpegDecoder &) = delete;

    int rate() const { return m_rate; }
    int channels() const { return m_channels; }
    // Bits per sample of the source, 0 when the codec has none.
    int bitsPerSample() const { return m_bits; }
    // Length announced by the container, 0 when unknown.
    std::int64_t lengthFrames() const { return m_length; }

    // Decodes up to frames frames into out; fewer only at the end (0 then).
    int read(float *out, int frames);
    // Moves to a frame; the next read starts exactly there. False when the
    // file cannot seek.
    bool seek(std::int64_t frame);
    // False while a network source waits for data; always true for files.
    bool ready() const;
    // Ends the network source's waits and notifications; any thread.
    void shutdownSource();

private:
    struct Deleter {
        void operator()(AVFormatContext *p) const;
        void operator()(AVCodecContext *p) const;
        void operator()(AVFrame *p) const;
        void operator()(AVPacket *p) const;
        void operator()(SwrContext *p) const;
        void operator()(AVIOContext *p) const;
    };

    KcFfmpegDecoder() = default;
    // Finds the audio stream and opens its codec once m_format is open.
    bool setUp();
    // True when the container's header alone describes its one audio stream.
    bool headerIsComplete() const;
    bool decodeFrame();
    bool convertFrame();
    // The custom I/O reader of a source, and FFmpeg's interrupt callback:
    // both end a probe that ran past its deadline.
    static int readSource(void *opaque, std::uint8_t *buffer, int size);
    static int probeInterrupted(void *opaque);

    // The source and its I/O context outlive the format context using them.
    std::shared_ptr<KcByteSource> m_source;
    std::unique_ptr<AVIOContext, Deleter> m_io;
    std::int64_t m_sourceFrame = 0; // frames read from a source so far
    bool m_probing = false;         // while open() learns a source's format
    std::chrono::steady_clock::time_point m_probeDeadline;
    std::unique_ptr<AVFormatContext, Deleter> m_format;
    std::unique_ptr<AVCodecContext, Deleter> m_codec;
    std::unique_ptr<AVFrame, Deleter> m_frame;
    std::unique_ptr<AVPacket, Deleter> m_packet;
    std::unique_ptr<SwrContext, Deleter> m_swr;
    int m_streamIndex = -1;
    int m_swrFormat = -1; // sample format m_swr converts from
    int m_rate = 0;
    int m_channels = 0;
    int m_bits = 0;
    std::int64_t m_length = 0;
    bool m_draining = false;
    bool m_ended = false;
    std::int64_t m_skipTo = -1;      // after a seek: drop decoded frames before it
    std::vector<float> m_pending;    // converted samples of the last frame
    std::size_t m_pendingOffset = 0; // in samples
};

#endif // KCFFMPEGDECODER_H
