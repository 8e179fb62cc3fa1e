/*
 * Plays the mixer's frames through an SDL device, with a ring between the mixer thread and SDL's
 * callback. write() fills the ring; callback() drains it, publishes the position in m_consumed and
 * posts the signal that waitForRefill() leaves in m_sleeper. The starts of SDL's audio are counted
 * in audioStarts, and each output keeps the count it was opened under, so that it can tell whether
 * its device number still means its own device.
 */
#include "platform/audio/kcsdloutput.h"

#include "platform/audio/kcwakesignal.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace
{
std::mutex startLock;
bool started = false;            // under startLock
std::atomic<int> audioStarts{0}; // counts the starts of SDL's audio

// A failed start leaves the flag false, so the next call tries again. The count rises only with a
// successful start.
bool startSdlAudio()
{
    std::lock_guard lock(startLock);
    if (!started && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        started = true;
        ++audioStarts;
    }
    return started;
}
} // namespace

void KcSdlOutput::restartAudio()
{
    {
        std::lock_guard lock(startLock);
        if (started)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        started = false;
    }
    // Called after the block has released startLock, because startSdlAudio() takes the same
    // non-recursive mutex.
    startSdlAudio();
}

const std::vector<std::string> &KcSdlOutput::deviceNames()
{
    // Built once, by the first call; later calls answer the same list, whatever has been plugged
    // in or restarted since.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        if (!startSdlAudio())
            return list;
        const int count = SDL_GetNumAudioDevices(0);
        for (int i = 0; i < count; ++i) {
            // A device without a name is skipped, so a position in the list need not be SDL's
            // index. open() goes by name.
            if (const char *name = SDL_GetAudioDeviceName(i, 0))
                list.emplace_back(name);
        }
        return list;
    }();
    return names;
}

KcSdlOutput::KcSdlOutput(int queueFrames, int refillFrames)
    : m_queueFrames(queueFrames), m_refillFrames(refillFrames), m_ring(std::size_t(queueFrames) * kChannels)
{
}

std::unique_ptr<KcSdlOutput> KcSdlOutput::open(const std::string &name, int queueFrames, int refillFrames)
{
    if (!startSdlAudio())
        return nullptr;
    std::unique_ptr<KcSdlOutput> output(new KcSdlOutput(queueFrames, refillFrames));
    SDL_AudioSpec wanted{};
    wanted.freq = kRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kChannels;
    wanted.samples = kPeriodFrames;
    wanted.callback = &KcSdlOutput::callback;
    // The callback keeps this raw pointer. The object stays at its heap address when the
    // unique_ptr is moved.
    wanted.userdata = output.get();
    SDL_AudioSpec obtained{};
    output->m_audioStart = audioStarts;
    // The last argument allows no changes, so SDL converts where the hardware differs and the
    // callback gets exactly the format wanted; obtained needs no check.
    output->m_device = SDL_OpenAudioDevice(name.empty() ? nullptr : name.c_str(), 0, &wanted, &obtained, 0);
    if (output->m_device == 0)
        return nullptr;
    // SDL opens devices paused; the callbacks begin here.
    SDL_PauseAudioDevice(output->m_device, 0);
    return output;
}

KcSdlOutput::~KcSdlOutput()
{
    // Closing ends the callbacks while m_ring and the atomics still exist, since members are
    // destroyed after this body.
    if (m_device != 0 && m_audioStart == audioStarts)
        SDL_CloseAudioDevice(m_device);
}

bool KcSdlOutput::lost() const noexcept
{
    // Never paused once open: only a device SDL has disabled answers stopped.
    return m_audioStart != audioStarts || SDL_GetAudioDeviceStatus(m_device) == SDL_AUDIO_STOPPED;
}

void KcSdlOutput::callback(void *self, unsigned char *stream, int length) noexcept
{
    auto *output = static_cast<KcSdlOutput *>(self);
    // length is in bytes: 1024 stereo frames are 8192 bytes, or 2048 floats.
    const std::size_t wanted = std::size_t(length) / sizeof(float);
    auto *samples = reinterpret_cast<float *>(stream);
    const std::size_t got = output->m_ring.read(samples, wanted);
    if (got < wanted) {
        std::memset(samples + got, 0, (wanted - got) * sizeof(float));
        output->m_underruns.fetch_add(1, std::memory_order_relaxed);
    }
    // Counts only frames taken from the ring, not the silence, so the position stands still during
    // an underrun.
    output->m_consumed.fetch_add(std::int64_t(got / kChannels), std::memory_order_release);
    // Pairs with the fence in waitForRefill: either the mixer sees the ring
    // at the refill level, or this sees the mixer asleep.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (output->queuedFrames() <= output->m_refillFrames) {
        // The exchange takes the pointer away, so one stored signal is posted at most once.
        if (KcWakeSignal *sleeper = output->m_sleeper.exchange(nullptr))
            sleeper->post();
    }
}

std::int64_t KcSdlOutput::consumedFrames() const noexcept
{
    return m_consumed.load(std::memory_order_acquire);
}

int KcSdlOutput::queuedFrames() const noexcept
{
    // On the mixer thread an outdated read index can only make the queue look fuller, so
    // writableFrames() errs on the low side.
    return int(m_ring.readable() / kChannels);
}

int KcSdlOutput::writableFrames() noexcept
{
    return std::max(0, m_queueFrames - queuedFrames());
}

void KcSdlOutput::write(const float *frames, int count)
{
    // The ring stores only what fits, so count has to stay within writableFrames() for no frame to
    // be dropped.
    m_ring.write(frames, std::size_t(count) * kChannels);
}

void KcSdlOutput::waitForRefill(KcWakeSignal &wake, std::chrono::steady_clock::time_point deadline)
{
    // Stored before the level is checked. In the other order the callback could reach the refill
    // level in between, find no sleeper, and leave the mixer asleep until its deadline.
    m_sleeper.store(&wake);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (queuedFrames() > m_refillFrames)
        wake.waitUntil(deadline);
    // Withdraws the signal when a deadline or another thread's post ended the sleep.
    m_sleeper.store(nullptr);
}
