#ifndef KCWAVEENCODER_H
#define KCWAVEENCODER_H

#include "platform/audio/dsp/kccapturequeue.h"
#include "platform/audio/dsp/kcwavefile.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Records what a channel plays into a RIFF/WAVE file (16-bit PCM at the
// channel's rate and channel count).
//
// Threads: start() and finish() run on control threads, one at a time.
// push() runs on the mixer thread between them; it only copies into a
// lock-free queue, so the mixer never waits for the disk. The encoder's own
// writer thread moves the queued samples into the file. The caller stops
// calling push() before it calls finish().
class KcWaveEncoder
{
public:
    KcWaveEncoder() = default;
    // Finishes a running recording.
    ~KcWaveEncoder();

    KcWaveEncoder(const KcWaveEncoder &) = delete;
    KcWaveEncoder &operator=(const KcWaveEncoder &) = delete;

    // Called at most once per recording, with the system's error number,
    // when the file fails: a write on the writer thread, or the final flush
    // or close on the thread that calls finish().
    using FailureHandler = std::function<void(int error)>;

    // Creates or truncates path (UTF-8) and starts the writer thread; false
    // when the file cannot be created (error() tells why) or a recording
    // runs already. onFailure reports a failure after the start.
    bool start(const std::string &path, int rate, int channels, FailureHandler onFailure = {});
    // Mixer thread: queues frames. Frames that find the queue full (the disk
    // stalled for seconds) are dropped and counted.
    void push(const float *interleaved, int frames) noexcept;
    // Writes everything queued, puts the final sizes into the header and
    // closes the file before it returns. False when a write failed or frames
    // were dropped; true when nothing runs.
    bool finish();

    bool isActive() const { return m_writer.joinable(); }
    // The system's error number of the file's first failure, 0 when none.
    int error() const { return m_file.error(); }
    unsigned long long droppedFrames() const { return m_dropped.load(std::memory_order_relaxed); }

private:
    void writeLoop();
    void reportFailure();

    KcWaveFile m_file;
    std::unique_ptr<KcCaptureQueue> m_queue;
    std::vector<float> m_chunk;
    int m_channels = 0;
    std::atomic<unsigned long long> m_dropped{0};
    std::atomic<bool> m_failed{false};
    FailureHandler m_onFailure;
    std::atomic<bool> m_reported{false};

    std::mutex m_mutex; // guards m_stopping for the writer's wait
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_writer;
};

#endif // KCWAVEENCODER_H
