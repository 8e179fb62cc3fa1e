#ifndef KCAUDIOMIXER_H
#define KCAUDIOMIXER_H

#include "platform/audio/kcwakesignal.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

class KcAudioOutput;
class KcAudioSystem;

// The mixer thread of an initialised device. While a stream plays it sleeps
// until the output's queue has fallen to its refill level, then fills the
// queue in blocks of 10 ms, pulling each playing stream (decode, chain,
// history, volume and pan under the stream's lock) and adding them up; then
// frees AUTOFREE streams whose last sample has been played out and stops the
// others, waking when the next such end is due. While nothing plays it
// sleeps until wake(). Denormals are flushed to zero on this thread. Started
// by the constructor, joined by the destructor (never call that from a
// procedure).
//
// Each stream's DSP procedures and effects run here, inside the stream's
// mix, just before the block enters the history ring (channel data, spectra)
// and the output; KcAudioChain tells how an entry is added to that chain.
class KcAudioMixer
{
public:
    // startFrame: the device frame the mix starts at, so that a mixer taking
    // over from another (a new output device) continues its timeline.
    KcAudioMixer(KcAudioSystem &system, std::unique_ptr<KcAudioOutput> output, std::int64_t startFrame = 0);
    ~KcAudioMixer();

    KcAudioMixer(const KcAudioMixer &) = delete;
    KcAudioMixer &operator=(const KcAudioMixer &) = delete;

    // Device frames played, counted from startFrame.
    std::int64_t consumedFrames() const;
    // Joins the mixer thread (once); answers the device frame the next
    // block would have started at, where a successor mixer goes on.
    std::int64_t stop();
    // Any thread: a stream started playing; mix it now.
    void wake() noexcept { m_wake.post(); }
    // Any thread: the output device went away (KcAudioOutput::lost).
    bool outputLost() const noexcept;

private:
    void run();

    KcAudioSystem &m_system;
    KcWakeSignal m_wake; // outlives the output, whose callback may post it
    std::unique_ptr<KcAudioOutput> m_output;
    const std::int64_t m_startFrame;
    std::int64_t m_produced; // mixer thread only, until stop() joined it
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

#endif // KCAUDIOMIXER_H
