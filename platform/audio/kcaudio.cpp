// The entry points of kcaudio.h: argument checks, error codes, and the hand
// over to KcAudioSystem and KcAudioStream.

#include "platform/audio/kcaudio.h"

#include "platform/audio/dsp/kcaudiodata.h"
#include "platform/audio/kcaudioerror.h"
#include "platform/audio/kcaudiostream.h"
#include "platform/audio/kcaudiosystem.h"
#include "platform/audio/kcdspprocunit.h"
#include "platform/audio/kcfilesource.h"
#include "platform/audio/net/kcaudionet.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr DWORD kVersion = 0x01000000;
// The failure result of the calls that return a length or position, where 0 is a valid answer.
constexpr QWORD kNoPosition = QWORD(-1);
// The low 28 bits of a BASS_ChannelGetData() length are the byte count; the four above them are
// flags.
constexpr DWORD kDataLengthMask = 0x0fffffff;

// Converts null-terminated UTF-16 to UTF-8; text must not be null.
std::string utf8FromUtf16(const char16_t *text)
{
    std::string out;
    for (; *text; ++text) {
        std::uint32_t code = *text;
        // Reading text[1] stays in bounds, because after the last unit it is the terminator, which
        // fails the range test.
        if (code >= 0xd800 && code <= 0xdbff && text[1] >= 0xdc00 && text[1] <= 0xdfff) {
            // Joins a surrogate pair: 0xd83d 0xde00 gives 0x10000 + 0xf400 + 0x200 = 0x1f600,
            // written below as f0 9f 98 80. The extra step skips the second half.
            code = 0x10000 + ((code - 0xd800) << 10) + (std::uint32_t(text[1]) - 0xdc00);
            ++text;
        } else if (code >= 0xd800 && code <= 0xdfff) {
            // A surrogate without its partner has no UTF-8 form and becomes the replacement
            // character U+FFFD.
            code = 0xfffd;
        }
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            // Two bytes with 5 and 6 payload bits: 0xe9 becomes c3 a9.
            out += char(0xc0 | (code >> 6));
            out += char(0x80 | (code & 0x3f));
        } else if (code < 0x10000) {
            out += char(0xe0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3f));
            out += char(0x80 | (code & 0x3f));
        } else {
            out += char(0xf0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3f));
            out += char(0x80 | ((code >> 6) & 0x3f));
            out += char(0x80 | (code & 0x3f));
        }
    }
    return out;
}

// The shared_ptr keeps the stream alive until the calling entry point returns, even if another
// thread frees the handle meanwhile.
std::shared_ptr<KcAudioStream> findStream(DWORD handle)
{
    return KcAudioSystem::instance().stream(handle);
}

// Byte positions count 16-bit samples whatever the file holds or the decoder produces: a stereo
// frame is 4 bytes, so a second at 44100 Hz is 176400. Every conversion between bytes and frames
// must use this, or lengths and positions would disagree.
QWORD bytesPerFrame(const KcAudioStream &stream)
{
    return QWORD(stream.channels()) * 2;
}

std::int64_t consumed()
{
    return KcAudioSystem::instance().consumedFrames();
}
} // namespace

BOOL BASS_Init(int device, DWORD freq, DWORD, void *, void *)
{
    // The rate must not be zero but is otherwise unused: only the device is passed on.
    if (freq == 0)
        return KcAudioError::fail(BASS_ERROR_ILLPARAM, 0);
    return KcAudioSystem::instance().init(device) ? 1 : 0;
}

BOOL BASS_Free()
{
    // Comes before the system is freed, so that URL streams still being created are told to give
    // up first.
    kcAbortUrlCreations();
    return KcAudioSystem::instance().free() ? 1 : 0;
}

DWORD BASS_GetDevice()
{
    return DWORD(KcAudioSystem::instance().device());
}

BOOL BASS_SetDevice(DWORD device)
{
    return KcAudioSystem::instance().setDevice(device) ? 1 : 0;
}

BOOL kcMoveOutput(DWORD device)
{
    return KcAudioSystem::instance().moveOutput(device) ? 1 : 0;
}

BOOL kcOutputLost()
{
    KcAudioSystem &system = KcAudioSystem::instance();
    // Both this failure and a working output return 0; the error code tells them apart.
    if (!system.isInitialised())
        return KcAudioError::fail(BASS_ERROR_INIT, 0);
    return KcAudioError::ok(system.outputLost() ? 1 : 0);
}

BOOL kcReopenOutput()
{
    return KcAudioSystem::instance().reopenOutput() ? 1 : 0;
}

BOOL BASS_GetDeviceInfo(DWORD device, BASS_DEVICEINFO *info)
{
    if (!info)
        return KcAudioError::fail(BASS_ERROR_ILLPARAM, 0);
    return KcAudioSystem::instance().deviceInfo(device, *info) ? 1 : 0;
}

DWORD BASS_GetVersion()
{
    return KcAudioError::ok(kVersion);
}

int BASS_ErrorGetCode()
{
    return KcAudioError::last();
}

BOOL BASS_SetConfig(DWORD option, DWORD value)
{
    return KcAudioSystem::instance().config().set(option, value) ? 1 : 0;
}

DWORD BASS_GetConfig(DWORD option)
{
    DWORD value = 0;
    // Failure is reported as 0xffffffff, since 0 is an ordinary option value.
    return KcAudioSystem::instance().config().get(option, value) ? value : DWORD(-1);
}

BOOL BASS_SetConfigPtr(DWORD option, const void *value)
{
    return KcAudioSystem::instance().config().setText(option, static_cast<const char *>(value)) ? 1 : 0;
}

HSTREAM BASS_StreamCreateFile(BOOL mem, const void *file, QWORD offset, QWORD length, DWORD flags)
{
    // Just whole files named by a path are accepted; memory blocks and parts of a file are
    // refused.
    if (mem || !file || offset != 0 || length != 0)
        return KcAudioError::fail(BASS_ERROR_ILLPARAM, HSTREAM(0));
    KcAudioSystem &system = KcAudioSystem::instance();
    if (!system.isInitialised())
        return KcAudioError::fail(BASS_ERROR_INIT, HSTREAM(0));
    // The flag decides how the untyped pointer is read: as UTF-16 to convert, or as a byte string
    // taken as it is.
    const std::string path = (flags & BASS_UNICODE) ? utf8FromUtf16(static_cast<const char16_t *>(file))
                                                    : std::string(static_cast<const char *>(file));
    // The file is read on a thread of its own, which a disk or share that
    // stops answering holds instead of this thread, the mixer or a stop; a
    // read waits the stations' data wait at most while the format is learnt.
    DWORD dataWait = 0;
    system.config().get(BASS_CONFIG_NET_READTIMEOUT, dataWait);
    int error = BASS_OK;
    // A wait of 0, also left by a failed lookup, becomes INT_MAX, in effect no limit. Larger
    // settings are clamped so that they do not turn negative as int.
    const std::shared_ptr<KcFileSource> source =
        KcFileSource::open(path, dataWait > 0 ? int(std::min<DWORD>(dataWait, INT_MAX)) : INT_MAX, error);
    if (!source)
        return KcAudioError::fail(error, HSTREAM(0));
    std::unique_ptr<KcFfmpegDecoder> decoder = KcFfmpegDecoder::open(source, error);
    // A source that failed shows up in the decoder as unreadable data, so its state is asked
    // first; otherwise a stalled disk would be reported as a bad file format.
    if (!decoder)
        return KcAudioError::fail(source->failed() ? BASS_ERROR_TIMEOUT : error, HSTREAM(0));
    source->probed();
    const HSTREAM handle = system.newHandle();
    // Of the caller's flags only BASS_STREAM_AUTOFREE reaches the stream. The decoder moves into
    // it, and the source is passed alongside.
    auto stream =
        std::make_shared<KcAudioStream>(handle, flags & BASS_STREAM_AUTOFREE, std::move(decoder), source);
    // The handle is given out only after the system has accepted the stream.
    if (!system.addStream(stream))
        return 0;
    return KcAudioError::ok(handle);
}

// The offset, the download callback and its user pointer are ignored.
HSTREAM BASS_StreamCreateURL(const char *url, DWORD, DWORD flags, void *, void *)
{
    return kcCreateUrlStream(url, flags);
}

BOOL BASS_StreamFree(HSTREAM handle)
{
    return KcAudioSystem::instance().freeStream(handle) ? 1 : 0;
}

BOOL BASS_ChannelPlay(DWORD handle, BOOL restart)
{
    const auto stream = findStream(handle);
    if (!stream)
        return 0;
    // The seek comes before play(), so that nothing from the old position is started; if it fails
    // the stream's play state is left as it was.
    if (restart && !stream->seek(0))
        return KcAudioError::fail(BASS_ERROR_POSITION, 0);
    if (!stream->play())
        return KcAudioError::fail(BASS_ERROR_HANDLE, 0);
    // Woken last, so that the mixer finds the stream already playing.
    KcAudioSystem::instance().wakeMixer();
    return KcAudioError::ok(1);
}

BOOL BASS_ChannelPause(DWORD handle)
{
    const auto stream = findStream(handle);
    if (!stream)
        return 0;
    if (!stream->pause(consumed()))
        return KcAudioError::fail(BASS_ERROR_NOPLAY, 0);
    return KcAudioError::ok(1);
}

BOOL BASS_ChannelStop(DWORD handle)
{
    const auto stream = findStream(handle);
    if (!stream)
        return 0;
    // For an auto-free stream stopping means freeing, and the handle is invalid afterwards. The
    // local shared_ptr still holds the object until this function returns.
    if (stream->flags() & BASS_STREAM_AUTOFREE)
        return KcAudioSystem::instance().freeStream(handle) ? 1 : 0;
    stream->stop();
    return KcAudioError::ok(1);
}

DWORD kcFileReadWaitMs(DWORD handle)
{
    const auto stream = findStream(handle);
    if (!stream)
        return 0;
    // Clamped to what a DWORD holds, so that a very long wait does not wrap to a short one. An
    // unknown handle gives 0, the same as no wait.
    return DWORD(std::min<std::int64_t>(stream->fileReadWait().count(), UINT32_MAX));
}

DWORD BASS_ChannelIsActive(DWORD handle)
{
    const auto stream = findStream(handle);
    if (!stream)
        return BASS_ACTIVE_STOPPED;
    // Clears an older error, so that a stream found stopped leaves BASS_OK behind.
    KcAudioError::set(BASS_OK);
    switch (stream->state()) {
    case KcAudioStream::State::Playing:
        // Stalling is asked about only while playing; a paused stream reports paused even if its
        // data has run dry.
        return kcIsStalled(handle) ? BASS_ACTIVE_STALLED : BASS_ACTIVE_PLAYING;
    case KcAudioStream::State::Paused:
        return BASS_ACTIVE_PAUSED;
    default:
        return BASS_ACTIVE_STOPPED;
    }
}

QWORD BASS_ChannelGetLength(DWORD handle, DWORD mode)
{
    const auto stream = findStream(handle);
    if (!stream)
        return kNoPosition;
    if (mode != BASS_POS_BYTE)
        return KcAudioError::fail(BASS_ERROR_ILLTYPE, kNoPosition);
    // 441000 stereo frames give 1764000 bytes; a length of 0 frames gives 0, not the failure
    // value.
    return KcAudioError::ok(QWORD(stream->lengthFrames()) * bytesPerFrame(*stream));
}

QWORD BASS_ChannelGetPosition(DWORD handle, DWORD mode)
{
    const auto stream = findStream(handle);
    if (!stream)
        return kNoPosition;
    if (mode != BASS_POS_BYTE)
        return KcAudioError::fail(BASS_ERROR_ILLTYPE, kNoPosition);
    return KcAudioError::ok(QWORD(stream->heardFrame(consumed())) * bytesPerFrame(*stream));
}

BOOL BASS_ChannelSetPosition(DWORD handle, QWORD position, DWORD mode)
{
    const auto stream = findStream(handle);
    if (!stream)
        return 0;
    if (mode != BASS_POS_BYTE)
        return KcAudioError::fail(BASS_ERROR_ILLTYPE, 0);
    // Rounds down to a whole frame: byte 10 of a stereo stream is frame 2, which starts at byte 8.
    const QWORD frame = position / bytesPerFrame(*stream);
    // The range test runs first, so the cast to a signed value cannot come out negative.
    if (frame > QWORD(INT64_MAX) || !stream->seek(std::int64_t(frame)))
        return KcAudioError::fail(BASS_ERROR_POSITION, 0);
    return KcAudioError::ok(1);
}

double BASS_ChannelBytes2Seconds(DWORD handle, QWORD position)
{
    const auto stream = findStream(handle);
    if (!stream)
        return -1.0;
    // The integer division drops a partial frame before the change to double: 176402 stereo bytes
    // at 44100 Hz are 44100 frames, exactly 1.0 s.
    return KcAudioError::ok(double(position / bytesPerFrame(*stream)) / stream->rate());
}

QWORD BASS_ChannelSeconds2Bytes(DWORD handle, double seconds)
{
    const auto stream = findStream(handle);
    if (!stream)
        return kNoPosition;
    // Written as a negated comparison so that NaN is refused along with negative times. The upper
    // limit stops infinity too, and lies below 2^53, where a double still holds each whole frame
    // number exactly.
    if (!(seconds >= 0.0) || seconds * stream->rate() >= 9.0e15)
        return KcAudioError::fail(BASS_ERROR_ILLPARAM, kNoPosition);
    // Floors to a whole frame before scaling, so the result is a frame boundary: 0.50001 s at
    // 44100 Hz is 22050.441, thus 22050 frames or 88200 stereo bytes.
    return KcAudioError::ok(QWORD(std::floor(seconds * stream->rate())) * bytesPerFrame(*stream));
}

BOOL BASS_ChannelGetInfo(DWORD handle, BASS_CHANNELINFO *info)
{
    if (!info)
        return KcAudioError::fail(BASS_ERROR_ILLPARAM, 0);
    const auto stream = findStream(handle);
    if (!stream)
        return 0;
    *info = stream->info();
    return KcAudioError::ok(1);
}

BOOL BASS_ChannelSetAttribute(DWORD handle, DWORD attrib, float value)
{
    const auto stream = findStream(handle);
    if (!stream)
        return 0;
    // NaN or infinity would spread through any arithmetic done with the attribute, so neither gets
    // as far as the stream.
    if (!std::isfinite(value))
        return KcAudioError::fail(BASS_ERROR_ILLPARAM, 0);
    if (!stream->setAttribute(attrib, value))
        return KcAudioError::fail(BASS_ERROR_ILLTYPE, 0);
    return KcAudioError::ok(1);
}

BOOL BASS_ChannelGetAttribute(DWORD handle, DWORD attrib, float *value)
{
    const auto stream = findStream(handle);
    if (!stream)
        return 0;
    if (!value)
        return KcAudioError::fail(BASS_ERROR_ILLPARAM, 0);
    if (!stream->getAttribute(attrib, *value))
        return KcAudioError::fail(BASS_ERROR_ILLTYPE, 0);
    return KcAudioError::ok(1);
}

BOOL BASS_ChannelSlideAttribute(DWORD handle, DWORD attrib, float value, DWORD ms)
{
    const auto stream = findStream(handle);
    if (!stream)
        return 0;
    if (!std::isfinite(value))
        return KcAudioError::fail(BASS_ERROR_ILLPARAM, 0);
    if (!stream->slideAttribute(attrib, value, ms))
        return KcAudioError::fail(BASS_ERROR_ILLTYPE, 0);
    return KcAudioError::ok(1);
}

// Copies the newest samples into buffer and returns the bytes written, which may be fewer than
// asked for, or DWORD(-1) on failure.
DWORD BASS_ChannelGetData(DWORD handle, void *buffer, DWORD length)
{
    // Must be tested before the length is split up: in an FFT request the low bits select the
    // transform size and are no byte count.
    if (length & BASS_DATA_FFT256)
        return KcAudioSpectrumData::fetch(handle, buffer, length);
    const auto stream = findStream(handle);
    if (!stream)
        return DWORD(-1);
    const DWORD flags = length & ~kDataLengthMask;
    if (!buffer || (flags & ~BASS_DATA_FLOAT) != 0)
        return KcAudioError::fail(BASS_ERROR_ILLPARAM, DWORD(-1));
    const bool asFloat = flags & BASS_DATA_FLOAT;
    const DWORD sampleBytes = asFloat ? sizeof(float) : sizeof(std::int16_t);
    const int channels = stream->channels();
    // Rounds down to whole frames, so the copy stays within the caller's buffer: 4096 bytes of
    // stereo float are 4096 / 8 = 512 frames.
    const int frames = int((length & kDataLengthMask) / (sampleBytes * DWORD(channels)));
    // One buffer per thread, kept between calls, so that repeated polling does not allocate each
    // time and threads do not share samples.
    thread_local std::vector<float> samples;
    samples.resize(std::size_t(frames) * channels);
    const int real = stream->history(samples.data(), frames, consumed());
    // The frames that really exist sit at the end of the block. With 512 asked for and 100 real,
    // copying starts at frame 412, and the caller gets 100 frames, or 800 bytes of stereo float.
    const float *newest = samples.data() + std::size_t(frames - real) * channels;
    const std::size_t count = std::size_t(real) * channels;
    if (asFloat) {
        std::copy(newest, newest + count, static_cast<float *>(buffer));
    } else {
        auto *out = static_cast<std::int16_t *>(buffer);
        // The clamp keeps samples beyond full scale from wrapping around in 16 bits; the result
        // runs from -32767 to 32767.
        for (std::size_t i = 0; i < count; ++i)
            out[i] = std::int16_t(std::lrint(std::clamp(newest[i], -1.0f, 1.0f) * 32767.0f));
    }
    return KcAudioError::ok(DWORD(count * sampleBytes));
}

HDSP BASS_ChannelSetDSP(DWORD handle, DSPPROC *proc, void *user, int priority)
{
    const auto stream = findStream(handle);
    if (!stream)
        return 0;
    if (!proc)
        return KcAudioError::fail(BASS_ERROR_ILLPARAM, HDSP(0));
    // The handle is made first because the unit itself carries it, together with the stream's
    // handle. Ownership of the unit passes to the stream.
    const HDSP dsp = KcAudioSystem::instance().newHandle();
    if (!stream->addUnit(dsp, priority, std::make_unique<KcDspProcUnit>(dsp, handle, proc, user)))
        return KcAudioError::fail(BASS_ERROR_HANDLE, HDSP(0));
    return KcAudioError::ok(dsp);
}

BOOL BASS_ChannelRemoveDSP(DWORD handle, HDSP dsp)
{
    const auto stream = findStream(handle);
    if (!stream)
        return 0;
    if (!stream->removeUnit(dsp))
        return KcAudioError::fail(BASS_ERROR_HANDLE, 0);
    return KcAudioError::ok(1);
}

// The sync parameter is ignored. The type is checked before the callback, so a call wrong in both
// reports BASS_ERROR_ILLTYPE.
HSYNC BASS_ChannelSetSync(DWORD handle, DWORD type, QWORD, SYNCPROC *proc, void *user)
{
    const auto stream = findStream(handle);
    if (!stream)
        return 0;
    if (type != BASS_SYNC_META && type != BASS_SYNC_DOWNLOAD)
        return KcAudioError::fail(BASS_ERROR_ILLTYPE, HSYNC(0));
    if (!proc)
        return KcAudioError::fail(BASS_ERROR_ILLPARAM, HSYNC(0));
    // The URL code is asked first; a zero from it means that the sync goes to the stream itself.
    if (const HSYNC sync = kcSetUrlSync(handle, type, proc, user))
        return KcAudioError::ok(sync);
    const HSYNC sync = stream->addSync(type, proc, user);
    if (!sync)
        return KcAudioError::fail(BASS_ERROR_HANDLE, HSYNC(0));
    return KcAudioError::ok(sync);
}
