/*
 * Turns a decoded source into stereo device frames and keeps track of which of its frames is being
 * heard. The mixer thread calls mix(), which has refill() decode blocks, run them through the
 * chain, store them in the history ring and resample them, and then adds the result to the shared
 * mix with volume and pan. Each mix also records where it ended in stream and device frames, and
 * position queries work back from that pair. The first play() makes the ring and buffers, so it
 * has to come before any mixing. After release() the stream can no longer be played, sought or
 * mixed.
 */
#include "platform/audio/kcaudiostream.h"

#include "platform/audio/kcaudiooutput.h"
#include "platform/audio/kcaudiosystem.h"
#include "platform/audio/kcfilesource.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Enough for the largest spectrum (16384 frames) plus what the mixer queues ahead.
constexpr int kHistoryFrames = 65536;

float volumeGain(float volume, bool logarithmic)
{
    if (!logarithmic)
        return volume;
    // Volume 1 gives gain 1 and 0.5 gives 0.1. The curve only falls to 0.01 at volume 0, so
    // silence needs its own case.
    return volume <= 0.0f ? 0.0f : std::pow(10.0f, 2.0f * (volume - 1.0f));
}

void panGains(float pan, bool logarithmic, float &left, float &right)
{
    // Lowers the side turned away from and leaves the other at full level: pan 0.5 gives left 0.5
    // and right 1.
    left = std::min(1.0f, 1.0f - pan);
    right = std::min(1.0f, 1.0f + pan);
    if (logarithmic) {
        left = volumeGain(left, true);
        right = volumeGain(right, true);
    }
}
} // namespace

KcAudioStream::KcAudioStream(HSTREAM handle, DWORD flags, std::unique_ptr<KcFfmpegDecoder> decoder,
                             std::shared_ptr<const KcFileSource> file)
    : m_handle(handle), m_flags(flags), m_decoder(std::move(decoder)), m_file(std::move(file)),
      m_rate(m_decoder->rate()), m_channels(m_decoder->channels()), m_blockFrames(std::max(64, m_rate / 100)),
      m_length(m_decoder->lengthFrames()), m_chain(m_rate, m_channels, m_blockFrames)
{
}

KcAudioStream::~KcAudioStream() = default;

BASS_CHANNELINFO KcAudioStream::info() const
{
    BASS_CHANNELINFO info{};
    info.freq = DWORD(m_rate);
    info.chans = DWORD(m_channels);
    info.flags = m_flags;
    // A negative sample width is given as 0, since the conversion to DWORD would turn it into a
    // huge number.
    info.origres = DWORD(std::max(0, m_decoder->bitsPerSample()));
    return info;
}

std::int64_t KcAudioStream::lengthFrames() const
{
    std::lock_guard lock(m_positionLock);
    return m_length;
}

std::chrono::milliseconds KcAudioStream::fileReadWait() const
{
    return m_file ? m_file->waitingMs() : std::chrono::milliseconds(0);
}

std::int64_t KcAudioStream::heardFrameOf(std::int64_t consumedDeviceFrames) const
{
    if (m_state == State::Paused)
        return m_pausedFrame;
    // Device frames mixed but not played yet. For a 48000 Hz stream, 4410 of them put the heard
    // frame 4800 stream frames before the end of the mix.
    const std::int64_t latency = std::max<std::int64_t>(0, m_mixedDevice - consumedDeviceFrames);
    const std::int64_t heard = m_mixedFrame - latency * m_rate / KcAudioOutput::kRate;
    return std::max<std::int64_t>(0, heard);
}

std::int64_t KcAudioStream::heardFrame(std::int64_t consumedDeviceFrames) const
{
    std::lock_guard lock(m_positionLock);
    return heardFrameOf(consumedDeviceFrames);
}

void KcAudioStream::allocateForPlay()
{
    if (m_history)
        return;
    m_history = std::make_unique<KcAudioHistory>(m_channels, kHistoryFrames);
    m_history->clear(m_chainFrame);
    // The release store pairs with the acquire in history(): a reader that sees the pointer also
    // sees a ring that is built and set to the current frame.
    m_historyView.store(m_history.get(), std::memory_order_release);
    m_resampler = KcOutputResampler::create(m_rate, m_channels);
    m_block.resize(std::size_t(m_blockFrames) * m_channels);
    // refill() converts another block only while fewer frames wait than mix() asked for, so what
    // is left over and one more converted block both fit.
    const int outCapacity = kMaxMixFrames + (m_resampler ? m_resampler->maxOutput(m_blockFrames) : 0);
    m_out.resize(std::size_t(outCapacity) * KcAudioOutput::kChannels);
}

bool KcAudioStream::play()
{
    std::lock_guard lock(m_lock);
    if (m_freed)
        return false;
    allocateForPlay();
    if (!m_resampler)
        return false;
    // Position and waiting frames are kept, so play goes on where pause or stop left it. A stream
    // that reached its end stays silent until a seek clears m_ended.
    m_state = State::Playing;
    return true;
}

bool KcAudioStream::pause(std::int64_t consumedDeviceFrames)
{
    std::lock_guard lock(m_lock);
    if (m_freed || m_state != State::Playing)
        return false;
    std::lock_guard positionLock(m_positionLock);
    // Computed before the state changes, because heardFrameOf() answers the old m_pausedFrame as
    // soon as the state is Paused.
    m_pausedFrame = heardFrameOf(consumedDeviceFrames);
    m_state = State::Paused;
    return true;
}

void KcAudioStream::stop()
{
    std::lock_guard lock(m_lock);
    m_state = State::Stopped;
}

bool KcAudioStream::seek(std::int64_t frame)
{
    std::lock_guard lock(m_lock);
    if (m_freed || frame < 0)
        return false;
    const std::int64_t length = lengthFrames();
    // A length of 0 or less sets no upper limit. Seeking exactly to the length is allowed.
    if (length > 0 && frame > length)
        return false;
    if (!m_decoder->seek(frame))
        return false;
    m_chain.reset();
    if (m_history) {
        m_history->clear(frame);
        m_resampler = KcOutputResampler::create(m_rate, m_channels);
    }
    // Drops the converted frames that were decoded before the seek, which would otherwise be heard
    // first at the new position.
    m_outFrames = 0;
    m_chainFrame = frame;
    std::lock_guard positionLock(m_positionLock);
    m_mixedFrame = m_pausedFrame = frame;
    // With 0 here the latency in heardFrameOf() comes out as 0, so the new position is answered at
    // once, until the next block is mixed.
    m_mixedDevice = 0;
    // Lets a stream that had reached its end decode and mix again.
    m_drained = m_ended = false;
    return true;
}

bool KcAudioStream::setAttribute(DWORD attrib, float value)
{
    std::lock_guard lock(m_lock);
    if (attrib == BASS_ATTRIB_VOL)
        m_volume.set(std::clamp(value, 0.0f, 1.0f));
    else if (attrib == BASS_ATTRIB_PAN)
        m_pan.set(std::clamp(value, -1.0f, 1.0f));
    else
        return false;
    return true;
}

bool KcAudioStream::getAttribute(DWORD attrib, float &value) const
{
    // Asked from the GUI thread: never waits for a block being decoded.
    if (attrib == BASS_ATTRIB_BITRATE) {
        value = float(m_decoder->bitRate());
        return true;
    }
    std::lock_guard lock(m_lock);
    if (attrib == BASS_ATTRIB_VOL)
        value = m_volume.value();
    else if (attrib == BASS_ATTRIB_PAN)
        value = m_pan.value();
    else
        return false;
    return true;
}

bool KcAudioStream::slideAttribute(DWORD attrib, float value, DWORD ms)
{
    std::lock_guard lock(m_lock);
    // Slides run in device frames: 500 ms are 22050. The product is formed in 64 bits, as 32 bits
    // would overflow for long times. A result of 0 sets the value at once.
    const long frames = long(std::int64_t(ms) * KcAudioOutput::kRate / 1000);
    if (attrib == BASS_ATTRIB_VOL)
        m_volume.slide(std::clamp(value, 0.0f, 1.0f), frames);
    else if (attrib == BASS_ATTRIB_PAN)
        m_pan.slide(std::clamp(value, -1.0f, 1.0f), frames);
    else
        return false;
    return true;
}

int KcAudioStream::history(float *out, int count, std::int64_t consumedDeviceFrames) const
{
    const KcAudioHistory *history = m_historyView.load(std::memory_order_acquire);
    if (!history) {
        std::memset(out, 0, std::size_t(count) * m_channels * sizeof(float));
        return 0;
    }
    return history->read(out, count, heardFrame(consumedDeviceFrames));
}

bool KcAudioStream::addUnit(DWORD handle, int priority, std::unique_ptr<KcAudioChainUnit> unit)
{
    KcAudioSystem &system = KcAudioSystem::instance();
    // Registered outside the locked scope, since the system's table lock must not be taken under
    // m_lock. When the stream turns out to be freed, the entry is withdrawn again below.
    system.registerChainEntry(handle, m_handle);
    {
        std::lock_guard lock(m_lock);
        if (!m_freed) {
            m_chain.add(handle, priority, std::move(unit));
            return true;
        }
    }
    system.unregisterChainEntries({handle});
    return false;
}

bool KcAudioStream::removeUnit(DWORD handle)
{
    {
        std::lock_guard lock(m_lock);
        if (m_freed || !m_chain.remove(handle))
            return false;
    }
    KcAudioSystem::instance().unregisterChainEntries({handle});
    return true;
}

bool KcAudioStream::withUnit(DWORD handle, const std::function<void(KcAudioChainUnit &)> &use)
{
    std::lock_guard lock(m_lock);
    KcAudioChainUnit *unit = m_freed ? nullptr : m_chain.find(handle);
    if (!unit)
        return false;
    // Runs under m_lock, so the mixer can neither process nor remove the unit meanwhile. The
    // reference must not be kept after the call, as the unit may then be removed.
    use(*unit);
    return true;
}

void KcAudioStream::resetUnits()
{
    std::lock_guard lock(m_lock);
    m_chain.reset();
}

HSYNC KcAudioStream::addSync(DWORD type, SYNCPROC *proc, void *user)
{
    std::lock_guard lock(m_lock);
    if (m_freed)
        return 0;
    const HSYNC handle = KcAudioSystem::instance().newHandle();
    m_syncs.push_back(Sync{handle, type, proc, user});
    return handle;
}

// Needs m_lock. Converts whole blocks until deviceFrames wait in m_out, and stops early when the
// stream is drained or the decoder has nothing ready. A shortfall is no error: mix() takes what
// there is and the next call goes on.
void KcAudioStream::refill(int deviceFrames)
{
    const int capacity = int(m_out.size() / KcAudioOutput::kChannels);
    while (m_outFrames < deviceFrames && !m_drained && m_decoder->ready()) {
        float *free = m_out.data() + std::size_t(m_outFrames) * KcAudioOutput::kChannels;
        const int decoded = m_decoder->read(m_block.data(), m_blockFrames);
        if (decoded > 0) {
            m_chain.process(m_block.data(), decoded);
            // Stored after the chain but before resampling, so that ring positions stay frames of
            // the stream's own rate and in step with m_chainFrame.
            m_history->write(m_block.data(), decoded);
            m_chainFrame += decoded;
            m_outFrames += m_resampler->convert(m_block.data(), decoded, free, capacity - m_outFrames);
        } else if (m_decoder->sourceFailed()) {
            // The file stopped arriving: the stream stalls here, and the
            // player is told once its reader has waited the data wait.
            break;
        } else {
            // At the end of the source, a null input fetches what the resampler still holds.
            m_outFrames += m_resampler->convert(nullptr, 0, free, capacity - m_outFrames);
            m_drained = true;
            std::lock_guard positionLock(m_positionLock);
            // The frame where decoding really ended replaces the length the decoder gave at the
            // start.
            m_length = m_chainFrame;
        }
    }
}

void KcAudioStream::mix(float *out, int frames, std::int64_t deviceFrame, bool logVolume, bool logPan)
{
    std::lock_guard lock(m_lock);
    if (m_freed || m_state != State::Playing || m_ended)
        return;
    refill(frames);
    // When the decoder falls behind, take is less than frames: the rest of out stays as other
    // streams left it, and the slides advance only by what is mixed. With 0 the loop below, and
    // its division, is skipped.
    const int take = std::min(frames, m_outFrames);
    float volumeFrom = 0.0f;
    float panFrom = 0.0f;
    const float volumeTo = m_volume.advance(take, volumeFrom);
    const float panTo = m_pan.advance(take, panFrom);
    float leftFrom, rightFrom, leftTo, rightTo;
    panGains(panFrom, logPan, leftFrom, rightFrom);
    panGains(panTo, logPan, leftTo, rightTo);
    const float gainFrom = volumeGain(volumeFrom, logVolume);
    const float gainTo = volumeGain(volumeTo, logVolume);
    leftFrom *= gainFrom;
    rightFrom *= gainFrom;
    leftTo *= gainTo;
    rightTo *= gainTo;
    for (int i = 0; i < take; ++i) {
        // Reaches 1 on the last frame, so a slide enters the next block at the gain where this one
        // ended. With take 4, t is 0.25, 0.5, 0.75 and 1.
        const float t = float(i + 1) / float(take);
        out[2 * i] += m_out[2 * i] * (leftFrom + (leftTo - leftFrom) * t);
        out[2 * i + 1] += m_out[2 * i + 1] * (rightFrom + (rightTo - rightFrom) * t);
    }
    m_outFrames -= take;
    // Moves the unmixed rest to the front, where refill() appends to it. The two ranges may
    // overlap, which rules out memcpy.
    std::memmove(m_out.data(), m_out.data() + std::size_t(take) * KcAudioOutput::kChannels,
                 std::size_t(m_outFrames) * KcAudioOutput::kChannels * sizeof(float));
    // Device frames decoded but not mixed yet. For a 22050 Hz stream, 882 of them put m_mixedFrame
    // 441 frames before m_chainFrame.
    const std::int64_t pending = m_outFrames + m_resampler->delayFrames();
    // Drained alone is not enough, as converted frames may remain for later blocks.
    const bool ended = m_drained && m_outFrames == 0;
    {
        std::lock_guard positionLock(m_positionLock);
        m_mixedFrame =
            ended ? m_chainFrame
                  : std::max<std::int64_t>(0, m_chainFrame - pending * m_rate / KcAudioOutput::kRate);
        m_mixedDevice = deviceFrame + take;
    }
    if (ended) {
        m_ended = true;
        m_endDevice = deviceFrame + take;
    }
}

bool KcAudioStream::finished(std::int64_t consumedDeviceFrames) const
{
    std::lock_guard lock(m_lock);
    return !m_freed && m_state == State::Playing && m_ended && consumedDeviceFrames >= m_endDevice;
}

std::int64_t KcAudioStream::endDeviceFrame() const
{
    std::lock_guard lock(m_lock);
    return m_ended ? m_endDevice : -1;
}

std::vector<DWORD> KcAudioStream::release()
{
    // A source may hold the mixer in a read under the lock: end it first. A
    // file's reader stuck in the kernel is not waited for: it ends by itself.
    m_decoder->shutdownSource();
    std::lock_guard lock(m_lock);
    // Calls that were waiting for the lock find the flag set: play, seek, mix and the adding or
    // removal of units then do nothing.
    m_freed = true;
    // The units go first, so that an encoder's file is complete before the
    // stream can be seen stopped.
    const std::vector<DWORD> handles = m_chain.handles();
    // The handles were copied first, because removal takes them out of the chain. They are
    // returned so that the caller can withdraw them from the system's table without holding this
    // lock.
    for (const DWORD unit : handles)
        m_chain.remove(unit);
    m_state = State::Stopped;
    return handles;
}
