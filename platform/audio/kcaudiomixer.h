#ifndef KCAUDIOMIXER_H
#define KCAUDIOMIXER_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

class KcAudioOutput;
class KcAudioSystem;

// The mixer thread of an initialised device: wakes every half device buffer
// (5 to 50 ms) and fills the output's buffer in blocks of 10 ms, pulling each playing stream (decode, chain,
// history, volume and pan under the stream's lock) and adding them up; then
// frees AUTOFREE streams whose last sample has been played out and stops the
// others. Denormals are flushed to zero on this thread. Started by the
// constructor, joined by the destructor (never call that from a procedure).
//
// Each stream's DSP procedures and effects run here, inside the stream's
// mix, just before the block enters the history ring (channel data, spectra)
// and the output; KcAudioChain tells how an entry is added to that chain.
class KcAudioMixer
{
public:
    KcAudioMixer(KcAudioSystem &system, std::unique_ptr<KcAudioOutput> output, int bufferMs);
    ~KcAudioMixer();

    KcAudioMixer(const KcAudioMixer &) = delete;
    KcAudioMixer &operator=(const KcAudioMixer &) = delete;

    std::int64_t consumedFrames() const;

private:
    void run();

    KcAudioSystem &m_system;
    std::unique_ptr<KcAudioOutput> m_output;
    std::mutex m_waitLock; // only for sleeping and stopping
    std::condition_variable m_wake;
    bool m_stopping = false;
    const std::chrono::milliseconds m_period;
    std::thread m_thread;
};

#endif // KCAUDIOMIXER_H
