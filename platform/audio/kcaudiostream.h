#ifndef KCAUDIOSTREAM_H
#define KCAUDIOSTREAM_H

#include "platform/audio/kcaudio.h"
#include "platform/audio/kcaudiochain.h"
#include "platform/audio/kcaudiohistory.h"
#include "platform/audio/kcaudioslide.h"
#include "platform/audio/kcffmpegdecoder.h"
#include "platform/audio/kcoutputresampler.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class KcFileSource;

// A file stream: decoder, chain, history ring, volume and pan. Positions are
// frames of the stream's own rate; the byte units of the call surface are
// 16-bit samples of its channel count.
//
// Locking: two locks per stream.
// - m_lock (recursive) guards the decoder, chain, history, attributes and
//   transport. API calls take it; the mixer holds it while it decodes and
//   processes a block, so a call that frees the stream or removes a chain
//   entry waits for a running procedure and none runs after it returns. It
//   is recursive so that a procedure may call the library on its own stream.
// - m_positionLock guards only the position and length figures and is held
//   for a few instructions, never while decoding: the player's periodic
//   position and length queries never wait for a slow file read.
// - The bit-rate attribute is read without a lock (the decoder keeps it
//   atomic), for the same reason.
// - The history ring is written under m_lock but read without it (it is a
//   sequence lock of its own, see KcAudioHistory): spectrum and level
//   readers, 30 times a second on the GUI thread, never wait for a block
//   being decoded.
// Order: m_lock, then m_positionLock; the system's table lock is never taken
// while either is held.
class KcAudioStream
{
public:
    enum class State { Stopped, Playing, Paused };
    // Largest frames argument of mix().
    static constexpr int kMaxMixFrames = 1024;

    // file: the source of a file stream's decoder, asked how long its
    // reader waits (fileReadWait); null for a network stream.
    KcAudioStream(HSTREAM handle, DWORD flags, std::unique_ptr<KcFfmpegDecoder> decoder,
                  std::shared_ptr<const KcFileSource> file = nullptr);
    ~KcAudioStream();

    HSTREAM handle() const { return m_handle; }
    DWORD flags() const { return m_flags; }
    State state() const { return m_state.load(); }
    int rate() const { return m_rate; }
    int channels() const { return m_channels; }
    BASS_CHANNELINFO info() const;

    std::int64_t lengthFrames() const;
    // How long a file stream's reader has waited in one read of the file
    // (KcFileSource::waitingMs); 0 for a network stream. Takes no lock.
    std::chrono::milliseconds fileReadWait() const;
    // The frame being heard, given how many device frames the output has played.
    std::int64_t heardFrame(std::int64_t consumedDeviceFrames) const;

    // Transport; errors are set by the callers in kcaudio.cpp.
    bool play();
    bool pause(std::int64_t consumedDeviceFrames);
    void stop();
    bool seek(std::int64_t frame);

    bool setAttribute(DWORD attrib, float value);
    bool getAttribute(DWORD attrib, float &value) const;
    bool slideAttribute(DWORD attrib, float value, DWORD ms);

    // Copies the count frames that end at the heard frame into out
    // (interleaved float, zero-padded when history is short); answers the
    // real frames. Zero frames before the stream was first played. Takes
    // no lock the mixer holds while it decodes.
    int history(float *out, int count, std::int64_t consumedDeviceFrames) const;

    // Chain access, see KcAudioChain for how units are added. addUnit is
    // false when the stream was freed meanwhile.
    bool addUnit(DWORD handle, int priority, std::unique_ptr<KcAudioChainUnit> unit);
    bool removeUnit(DWORD handle);
    bool withUnit(DWORD handle, const std::function<void(KcAudioChainUnit &)> &use);
    void resetUnits();

    HSYNC addSync(DWORD type, SYNCPROC *proc, void *user);

    // Mixer thread: adds up to frames device frames (float stereo) into out,
    // with volume and pan. deviceFrame is the device position of out[0].
    void mix(float *out, int frames, std::int64_t deviceFrame, bool logVolume, bool logPan);
    // Mixer thread: true once the last sample was mixed and the device has
    // played it out.
    bool finished(std::int64_t consumedDeviceFrames) const;
    // The device frame at which the last sample plays once everything was
    // mixed; -1 before.
    std::int64_t endDeviceFrame() const;

    // Marks the stream freed, waiting for a running block; answers the chain
    // handles it held. Nothing of it runs afterwards.
    std::vector<DWORD> release();

private:
    struct Sync {
        HSYNC handle;
        DWORD type;
        SYNCPROC *proc;
        void *user;
    };

    void allocateForPlay();
    void refill(int deviceFrames);
    // Needs m_positionLock.
    std::int64_t heardFrameOf(std::int64_t consumedDeviceFrames) const;

    mutable std::recursive_mutex m_lock;
    const HSTREAM m_handle;
    const DWORD m_flags;
    std::unique_ptr<KcFfmpegDecoder> m_decoder;
    const std::shared_ptr<const KcFileSource> m_file;
    const int m_rate;
    const int m_channels;
    const int m_blockFrames; // decode block, about 10 ms
    std::atomic<State> m_state{State::Stopped};
    bool m_freed = false;

    std::int64_t m_chainFrame = 0; // next frame to decode

    mutable std::mutex m_positionLock;
    std::int64_t m_length;
    std::int64_t m_mixedFrame = 0;  // stream frame at the end of what was mixed
    std::int64_t m_mixedDevice = 0; // device frame where that mix ends
    std::int64_t m_pausedFrame = 0; // heard frame frozen by pause
    bool m_drained = false;         // decoder and resampler are empty
    bool m_ended = false;           // everything was mixed
    std::int64_t m_endDevice = 0;   // device frame at which the last sample plays

    KcAudioChain m_chain;
    std::unique_ptr<KcAudioHistory> m_history;
    // m_history for readers without m_lock; set once, when it is made.
    std::atomic<const KcAudioHistory *> m_historyView{nullptr};
    std::unique_ptr<KcOutputResampler> m_resampler;
    std::vector<float> m_block; // decode block
    std::vector<float> m_out;   // resampled stereo frames not mixed yet
    int m_outFrames = 0;
    KcAudioSlide m_volume{1.0f};
    KcAudioSlide m_pan{0.0f};
    std::vector<Sync> m_syncs;
};

#endif // KCAUDIOSTREAM_H
