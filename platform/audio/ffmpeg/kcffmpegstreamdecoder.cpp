/*
 * Decodes audio to interleaved float frames through FFmpeg, from a path or from a KcByteSource
 * that FFmpeg reads through callbacks. Both open() overloads open a format context and finish in
 * setUp(), which picks the stream, opens its codec and fixes rate and channel count for the
 * decoder's life. read() copies out of m_pending; when that is used up, decodeFrame() feeds
 * packets to the codec and convertFrame() refills it. seek() moves the demuxer to or before the
 * target and leaves m_skipTo for convertFrame() to trim the surplus.
 */
#include "platform/audio/ffmpeg/kcffmpegstreamdecoder.h"

#include "platform/audio/kcaudio.h"
#include "platform/audio/net/kcbytesource.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <chrono>
#include <cstring>

namespace
{
constexpr int kMaxChannels = 32;
// Rates outside these make the output converter build absurd filters.
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 768000;
// Audio containers only: demuxers that follow playlists or open further
// files (concat, HLS, image sequences) must not see a file's bytes.
constexpr const char *kAudioFormats =
    "mp3,ogg,wav,w64,aiff,flac,mov,matroska,asf,aac,ac3,eac3,dts,wv,ape,mpc,mpc8,"
    "tta,au,caf,amr,dsf,voc,loas,mpeg,libopenmpt";
// No single allocation of FFmpeg's may be larger: a header field that claims
// a gigabyte (a RIFF LIST chunk, an ID3 frame) is refused, not allocated.
constexpr std::size_t kMaxAllocation = std::size_t(64) << 20;
// Counted within one decodeFrame() call, which starts again at zero, so scattered damage in a long
// file does not add up.
constexpr int kMaxConsecutiveErrors = 1000;
constexpr int kSourceBufferSize = 4096;
constexpr int kSourceProbeSize = 16384;
// Bounds of learning a network stream's format: bytes that never make a
// frame (a station sending noise) end the open with a format error instead
// of keeping a core busy for as long as the station sends.
constexpr std::int64_t kSourceAnalyzeMicroseconds = 5 * 1000 * 1000;
constexpr auto kSourceProbeTime = std::chrono::seconds(10);

// Rounds to the nearest kilobit: 127600 gives 128100 / 1000 = 128. Zero or a negative rate means
// unknown and gives 0; the clamp comes before the cast so that a huge rate cannot overflow int.
int kilobits(std::int64_t bitsPerSecond)
{
    return bitsPerSecond > 0 ? int(std::min<std::int64_t>((bitsPerSecond + 500) / 1000, INT32_MAX)) : 0;
}

// FFmpeg's process-wide settings, made once before the first open.
void prepareFfmpeg()
{
    // The initialiser of a local static runs once even when several threads open their first file
    // together.
    static const bool prepared = [] {
        av_log_set_level(AV_LOG_QUIET); // failures are reported as codes, not on stderr
        av_max_alloc(kMaxAllocation);
        return true;
    }();
    (void)prepared;
}

} // namespace

int KcFfmpegStreamDecoder::readSource(void *opaque, uint8_t *buffer, int size)
{
    auto *decoder = static_cast<KcFfmpegStreamDecoder *>(opaque);
    // Checked before each read, because a source that keeps delivering bytes would otherwise never
    // give the probe a reason to stop.
    if (probeInterrupted(decoder))
        return AVERROR_EXIT;
    const int read = decoder->m_source->read(buffer, size);
    // FFmpeg expects a positive count or a negative error from this callback, so the source's 0
    // becomes AVERROR_EOF and its negative results become EIO.
    return read > 0 ? read : read == 0 ? AVERROR_EOF : AVERROR(EIO);
}

int64_t KcFfmpegStreamDecoder::seekSource(void *opaque, int64_t offset, int whence)
{
    KcByteSource &source = *static_cast<KcFfmpegStreamDecoder *>(opaque)->m_source;
    // A query, not a move: FFmpeg asks for the total size and the read position must stay where it
    // is.
    if (whence & AVSEEK_SIZE)
        return source.size();
    // AVSEEK_FORCE may be combined with the origin and is masked off first. SEEK_CUR needs no
    // case, since avio_seek() turns relative seeks into absolute ones before calling here.
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
        break;
    case SEEK_END:
        // The offset is normally negative here: -100 from the end of 1000 bytes becomes 900.
        offset += source.size();
        break;
    default:
        return AVERROR(EINVAL);
    }
    return source.seek(offset) ? offset : AVERROR(EIO);
}

// Returns 1 to make FFmpeg abandon a blocking operation. Once m_probing is false the deadline no
// longer counts, however long ago it passed.
int KcFfmpegStreamDecoder::probeInterrupted(void *opaque)
{
    const auto *decoder = static_cast<const KcFfmpegStreamDecoder *>(opaque);
    return decoder->m_probing && std::chrono::steady_clock::now() >= decoder->m_probeDeadline ? 1 : 0;
}

void KcFfmpegStreamDecoder::Deleter::operator()(AVFormatContext *p) const
{
    // Also frees the context. A custom AVIOContext is left alone, so m_io is released by its own
    // deleter.
    avformat_close_input(&p);
}
void KcFfmpegStreamDecoder::Deleter::operator()(AVCodecContext *p) const
{
    avcodec_free_context(&p);
}
void KcFfmpegStreamDecoder::Deleter::operator()(AVFrame *p) const
{
    av_frame_free(&p);
}
void KcFfmpegStreamDecoder::Deleter::operator()(AVPacket *p) const
{
    av_packet_free(&p);
}
void KcFfmpegStreamDecoder::Deleter::operator()(SwrContext *p) const
{
    swr_free(&p);
}
void KcFfmpegStreamDecoder::Deleter::operator()(AVIOContext *p) const
{
    // The buffer is freed through the context, since FFmpeg may have replaced the one allocated in
    // open(), and before the context, which does not free it itself.
    av_freep(&p->buffer);
    avio_context_free(&p);
}

std::unique_ptr<KcFfmpegDecoder> KcFfmpegStreamDecoder::open(const std::string &path, int &error)
{
    prepareFfmpeg();
    // Set ahead of the work, so each early return below reports a format error unless it stores
    // something more exact.
    error = BASS_ERROR_FILEFORM;
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<KcFfmpegStreamDecoder> decoder(new KcFfmpegStreamDecoder);
    AVDictionary *options = nullptr;
    // Limits FFmpeg to local files, so neither the path nor a reference inside a container can
    // open another protocol.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", kAudioFormats, 0);
    AVFormatContext *format = nullptr;
    const int opened = avformat_open_input(&format, path.c_str(), nullptr, &options);
    // FFmpeg leaves the options it did not use in the dictionary, so it is freed on success and
    // failure alike. A failed open leaves format null, with nothing to release.
    av_dict_free(&options);
    if (opened < 0) {
        if (opened == AVERROR(ENOENT) || opened == AVERROR(EACCES) || opened == AVERROR(EISDIR))
            error = BASS_ERROR_FILEOPEN;
        return nullptr;
    }
    decoder->m_format.reset(format);
    if (!decoder->setUp())
        return nullptr;
    error = BASS_OK;
    return decoder;
}

KcFfmpegStreamDecoder::~KcFfmpegStreamDecoder() = default;

bool KcFfmpegStreamDecoder::headerIsComplete() const
{
    // A second stream, such as embedded cover art, is enough to send setUp() to the packet probe.
    if (m_format->nb_streams != 1)
        return false;
    const AVStream *stream = m_format->streams[0];
    const AVCodecParameters *parameters = stream->codecpar;
    return parameters->codec_type == AVMEDIA_TYPE_AUDIO && parameters->sample_rate > 0 &&
           parameters->ch_layout.nb_channels > 0 && stream->duration != AV_NOPTS_VALUE &&
           stream->duration > 0;
}

bool KcFfmpegStreamDecoder::setUp()
{
    // Reading packets to learn the format is the slow part of opening; a
    // single audio stream whose header gave rate, channels and length (WAVE,
    // AIFF, Ogg) needs none of it.
    if (!headerIsComplete() && avformat_find_stream_info(m_format.get(), nullptr) < 0)
        return false;
    const AVCodec *codec = nullptr;
    // Also looks up the decoder for the chosen stream, so an audio stream without a decoder is
    // refused here.
    m_streamIndex = av_find_best_stream(m_format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (m_streamIndex < 0 || !codec)
        return false;
    AVStream *stream = m_format->streams[m_streamIndex];
    m_codec.reset(avcodec_alloc_context3(codec));
    if (!m_codec || avcodec_parameters_to_context(m_codec.get(), stream->codecpar) < 0 ||
        avcodec_open2(m_codec.get(), codec, nullptr) < 0)
        return false;
    AVCodecContext *context = m_codec.get();
    // Checked on the opened context because a codec may correct the container's values when it
    // starts. The sample arithmetic in read() and convertFrame() relies on a channel count above
    // zero.
    if (context->sample_rate < kMinRate || context->sample_rate > kMaxRate ||
        context->ch_layout.nb_channels <= 0 || context->ch_layout.nb_channels > kMaxChannels)
        return false;
    m_rate = context->sample_rate;
    m_channels = context->ch_layout.nb_channels;
    // The true sample depth is preferred to the stored size; where neither is known m_bits stays
    // 0.
    m_bits = stream->codecpar->bits_per_raw_sample > 0 ? stream->codecpar->bits_per_raw_sample
                                                       : stream->codecpar->bits_per_coded_sample;
    // A variable-rate stream's frames differ: the rate the probe learnt
    // stands for the stream, the frames' own only when it learnt none.
    const int announcedKbps = kilobits(stream->codecpar->bit_rate);
    // When false, decodeFrame() updates m_kbps from the codec with each decoded frame.
    m_kbpsAnnounced = announcedKbps > 0;
    m_kbps.store(announcedKbps, std::memory_order_relaxed);
    // Converts to frames at m_rate: a duration of 10000 in units of 1/1000 s at 44100 Hz gives
    // 441000. The container's own duration is the fallback, and with neither m_length stays 0,
    // meaning unknown.
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        m_length = av_rescale_q(stream->duration, stream->time_base, AVRational{1, m_rate});
    else if (m_format->duration != AV_NOPTS_VALUE && m_format->duration > 0)
        m_length = av_rescale_q(m_format->duration, AVRational{1, AV_TIME_BASE}, AVRational{1, m_rate});

    m_frame.reset(av_frame_alloc());
    m_packet.reset(av_packet_alloc());
    if (!m_frame || !m_packet)
        return false;
    return true;
}

std::unique_ptr<KcFfmpegDecoder> KcFfmpegStreamDecoder::open(std::shared_ptr<KcByteSource> source, int &error)
{
    prepareFfmpeg();
    error = BASS_ERROR_FILEFORM;
    std::unique_ptr<KcFfmpegStreamDecoder> decoder(new KcFfmpegStreamDecoder);
    // Must be in place before the format is opened, since the callbacks read m_source from then
    // on.
    decoder->m_source = std::move(source);
    auto *buffer = static_cast<unsigned char *>(av_malloc(kSourceBufferSize));
    if (!buffer)
        return nullptr;
    // A file read on a thread of its own seeks and is probed as a file is;
    // a station's bytes come once, in order.
    decoder->m_seekable = decoder->m_source->size() >= 0;
    // The callbacks get the raw decoder pointer, which stays valid because the object lives on the
    // heap and only its unique_ptr moves. Without a seek callback FFmpeg treats the input as a
    // forward-only stream.
    decoder->m_io.reset(avio_alloc_context(buffer, kSourceBufferSize, 0, decoder.get(), &readSource, nullptr,
                                           decoder->m_seekable ? &seekSource : nullptr));
    if (!decoder->m_io) {
        // Until a context exists the buffer still belongs to this function; afterwards the
        // AVIOContext deleter frees it.
        av_free(buffer);
        return nullptr;
    }
    decoder->m_io->seekable = decoder->m_seekable ? AVIO_SEEKABLE_NORMAL : 0;
    AVFormatContext *format = avformat_alloc_context();
    if (!format)
        return nullptr;
    format->pb = decoder->m_io.get();
    // Tells FFmpeg that pb belongs to the caller, so closing the format does not close it.
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (!decoder->m_seekable) {
        format->probesize = kSourceProbeSize;
        format->max_analyze_duration = kSourceAnalyzeMicroseconds;
        // A station cannot seek: it keeps no index of its packets' times, which
        // would otherwise grow by some 0.9 kB a second up to FFmpeg's 1 MiB.
        format->max_index_size = 0;
        // A stop ends the probe through the source (its reads fail); the clock
        // ends one that reads forever.
        decoder->m_probing = true;
        // One deadline covers both avformat_open_input() and the stream probe in setUp().
        decoder->m_probeDeadline = std::chrono::steady_clock::now() + kSourceProbeTime;
        format->interrupt_callback = AVIOInterruptCB{&probeInterrupted, decoder.get()};
    }
    const char *hint = decoder->m_source->formatHint();
    // A station's bytes meet the same audio demuxers as a file's.
    AVDictionary *options = nullptr;
    av_dict_set(&options, "format_whitelist", kAudioFormats, 0);
    const int opened =
        avformat_open_input(&format, nullptr, hint ? av_find_input_format(hint) : nullptr, &options);
    av_dict_free(&options);
    if (opened < 0)
        return nullptr;
    decoder->m_format.reset(format);
    if (!decoder->setUp())
        return nullptr;
    // Without this, reads during playback would start to fail once the probe's deadline passed.
    decoder->m_probing = false;
    error = BASS_OK;
    return decoder;
}

bool KcFfmpegStreamDecoder::ready() const
{
    // A decoder opened by path has no source to wait for and is ready at any time.
    return !m_source || m_source->ready();
}

bool KcFfmpegStreamDecoder::sourceFailed() const
{
    return m_source && m_source->failed();
}

void KcFfmpegStreamDecoder::shutdownSource()
{
    if (m_source)
        m_source->shutdown();
}

// Turns m_frame into interleaved floats in m_pending. False means that the frame gives nothing to
// play, and decodeFrame() goes on to the next one.
bool KcFfmpegStreamDecoder::convertFrame()
{
    AVFrame *frame = m_frame.get();
    // A frame whose channel count differs from the one announced by channels() is dropped, as its
    // samples would not fit the caller's interleaving.
    if (frame->nb_samples <= 0 || frame->ch_layout.nb_channels != m_channels)
        return false;
    // Built at the first frame and again whenever the sample format changes. Both sides use
    // m_rate, so samples change format and layout in memory but are not resampled.
    if (!m_swr || frame->format != m_swrFormat) {
        AVChannelLayout layout{};
        // A frame that states just a number of channels gets FFmpeg's default layout for it, such
        // as stereo for two.
        if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&layout, m_channels);
        else
            av_channel_layout_copy(&layout, &frame->ch_layout);
        SwrContext *swr = nullptr;
        const int made = swr_alloc_set_opts2(&swr, &layout, AV_SAMPLE_FMT_FLT, m_rate, &layout,
                                             AVSampleFormat(frame->format), m_rate, 0, nullptr);
        av_channel_layout_uninit(&layout);
        m_swr.reset(swr);
        // A failed allocation leaves swr null and the first test keeps it from swr_init(). With
        // m_swr empty, the next frame tries again.
        if (made < 0 || swr_init(swr) < 0) {
            m_swr.reset();
            return false;
        }
        m_swrFormat = frame->format;
    }
    m_pending.resize(std::size_t(frame->nb_samples) * m_channels);
    auto *out = reinterpret_cast<uint8_t *>(m_pending.data());
    const int converted = swr_convert(m_swr.get(), &out, frame->nb_samples,
                                      const_cast<const uint8_t **>(frame->extended_data), frame->nb_samples);
    if (converted <= 0)
        return false;
    m_pending.resize(std::size_t(converted) * m_channels);
    m_pendingOffset = 0;

    if (m_skipTo >= 0) {
        const std::int64_t pts = frame->best_effort_timestamp;
        if (pts != AV_NOPTS_VALUE) {
            const AVStream *stream = m_format->streams[m_streamIndex];
            std::int64_t start = av_rescale_q(pts, stream->time_base, AVRational{1, m_rate});
            // Timestamps need not begin at zero; seek() adds the same start time that is taken off
            // here.
            if (stream->start_time != AV_NOPTS_VALUE)
                start -= av_rescale_q(stream->start_time, stream->time_base, AVRational{1, m_rate});
            // With m_skipTo 44100 and a stereo frame of 1152 starting at 43000, drop is 1100: the
            // offset becomes 2200 samples and 52 frames remain. A negative drop means that the
            // frame starts after the target and is kept whole.
            const std::int64_t drop = m_skipTo - start;
            if (drop >= converted)
                return false;
            if (drop > 0)
                m_pendingOffset = std::size_t(drop) * m_channels;
        }
        m_skipTo = -1;
    }
    return true;
}

// Asks the codec for a frame first and feeds it a packet only on EAGAIN, so avcodec_send_packet()
// is not called while output is waiting. Reaching the error limit returns false without setting
// m_ended, so a later read() tries again.
bool KcFfmpegStreamDecoder::decodeFrame()
{
    int errors = 0;
    while (!m_ended && errors < kMaxConsecutiveErrors) {
        const int received = avcodec_receive_frame(m_codec.get(), m_frame.get());
        if (received == 0) {
            if (!m_kbpsAnnounced)
                m_kbps.store(kilobits(m_codec->bit_rate), std::memory_order_relaxed);
            const bool converted = convertFrame();
            av_frame_unref(m_frame.get());
            if (converted)
                return true;
            continue;
        }
        if (received == AVERROR_EOF) {
            m_ended = true;
            break;
        }
        if (received != AVERROR(EAGAIN)) {
            ++errors;
            continue;
        }
        if (m_draining) {
            m_ended = true;
            break;
        }
        const int read = av_read_frame(m_format.get(), m_packet.get());
        if (read < 0) {
            m_draining = true;
            // A null packet starts draining: the codec hands out the frames it still holds, then
            // reports AVERROR_EOF. Read errors end the stream in the same way as its real end.
            avcodec_send_packet(m_codec.get(), nullptr);
            continue;
        }
        // Packets of other streams are skipped, but still unreferenced below, since m_packet is
        // reused.
        if (m_packet->stream_index == m_streamIndex && avcodec_send_packet(m_codec.get(), m_packet.get()) < 0)
            ++errors;
        av_packet_unref(m_packet.get());
    }
    return false;
}

// Returns fewer frames than asked when decoding stops, and 0 when nothing is left.
int KcFfmpegStreamDecoder::read(float *out, int frames)
{
    int got = 0;
    while (got < frames) {
        if (m_pendingOffset >= m_pending.size()) {
            if (!decodeFrame())
                break;
            continue;
        }
        // m_pending and its offset count samples, the caller counts frames: 2304 stereo samples
        // with an offset of 2200 leave 52 frames.
        const std::size_t available = (m_pending.size() - m_pendingOffset) / m_channels;
        const std::size_t take = std::min<std::size_t>(available, std::size_t(frames - got));
        std::memcpy(out + std::size_t(got) * m_channels, m_pending.data() + m_pendingOffset,
                    take * m_channels * sizeof(float));
        m_pendingOffset += take * m_channels;
        got += int(take);
    }
    m_sourceFrame += got;
    return got;
}

bool KcFfmpegStreamDecoder::seek(std::int64_t frame)
{
    // A forward-only source can be "moved" just to the frame it has already reached, such as 0
    // before the first read.
    if (m_source && !m_seekable)
        return frame == m_sourceFrame;
    const AVStream *stream = m_format->streams[m_streamIndex];
    // Frame 44100 at 44100 Hz is 1000 in a time base of 1/1000 s; a start time of 25 makes it
    // 1025.
    std::int64_t target = av_rescale_q(frame, AVRational{1, m_rate}, stream->time_base);
    if (stream->start_time != AV_NOPTS_VALUE)
        target += stream->start_time;
    // The target is also the upper limit, so the demuxer lands at or before it; from a later point
    // the missing samples could not be recovered.
    if (avformat_seek_file(m_format.get(), m_streamIndex, INT64_MIN, target, target, 0) < 0)
        return false;
    // Drops the codec's frames from the old position and lets a drained codec accept packets
    // again. The two flags below must be cleared with it, or decodeFrame() would stop at once.
    avcodec_flush_buffers(m_codec.get());
    m_pending.clear();
    m_pendingOffset = 0;
    m_draining = false;
    m_ended = false;
    m_skipTo = frame;
    return true;
}
