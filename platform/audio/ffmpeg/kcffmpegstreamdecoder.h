#ifndef KCFFMPEGSTREAMDECODER_H
#define KCFFMPEGSTREAMDECODER_H

#include "platform/audio/kcffmpegdecoder.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVIOContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

// The FFmpeg module's KcFfmpegDecoder over libavformat, libavcodec and
// libswresample. Contract and threads as KcFfmpegDecoder.
class KcFfmpegStreamDecoder final : public KcFfmpegDecoder
{
public:
    static std::unique_ptr<KcFfmpegDecoder> open(const std::string &path, int &error);
    static std::unique_ptr<KcFfmpegDecoder> open(std::shared_ptr<KcByteSource> source, int &error);
    ~KcFfmpegStreamDecoder() override;

    int rate() const override { return m_rate; }
    int channels() const override { return m_channels; }
    int bitsPerSample() const override { return m_bits; }
    int bitRate() const override { return m_kbps.load(std::memory_order_relaxed); }
    std::int64_t lengthFrames() const override { return m_length; }

    int read(float *out, int frames) override;
    bool seek(std::int64_t frame) override;
    bool ready() const override;
    bool sourceFailed() const override;
    void shutdownSource() override;

private:
    struct Deleter {
        void operator()(AVFormatContext *p) const;
        void operator()(AVCodecContext *p) const;
        void operator()(AVFrame *p) const;
        void operator()(AVPacket *p) const;
        void operator()(SwrContext *p) const;
        void operator()(AVIOContext *p) const;
    };

    KcFfmpegStreamDecoder() = default;
    // Finds the audio stream and opens its codec once m_format is open.
    bool setUp();
    // True when the container's header alone describes its one audio stream.
    bool headerIsComplete() const;
    bool decodeFrame();
    bool convertFrame();
    // The custom I/O reader of a source, and FFmpeg's interrupt callback:
    // both end a probe that ran past its deadline.
    static int readSource(void *opaque, std::uint8_t *buffer, int size);
    static std::int64_t seekSource(void *opaque, std::int64_t offset, int whence);
    static int probeInterrupted(void *opaque);

    // The source and its I/O context outlive the format context using them.
    std::shared_ptr<KcByteSource> m_source;
    std::unique_ptr<AVIOContext, Deleter> m_io;
    std::int64_t m_sourceFrame = 0; // frames read from a source so far
    bool m_seekable = false;        // the source is a file's (KcByteSource::size)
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
    bool m_kbpsAnnounced = false; // the format named the bit rate
    std::atomic<int> m_kbps{0};   // read by any thread
    std::int64_t m_length = 0;
    bool m_draining = false;
    bool m_ended = false;
    std::int64_t m_skipTo = -1;      // after a seek: drop decoded frames before it
    std::vector<float> m_pending;    // converted samples of the last frame
    std::size_t m_pendingOffset = 0; // in samples
};

#endif // KCFFMPEGSTREAMDECODER_H
