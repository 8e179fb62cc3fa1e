#ifndef KCAUDIOCHAIN_H
#define KCAUDIOCHAIN_H

#include "platform/audio/kcaudio.h"
#include "platform/audio/kcaudiochainunit.h"

#include <memory>
#include <vector>

// A stream's DSP/FX chain: units ordered by priority, higher first, equal
// priorities in the order added. It runs on the mixer thread on each block
// just before the block enters the history ring and the output, so a change
// is heard within the mixer's queue (100 ms).
//
// Adding an entry (DSP procedures here, effects likewise):
//   std::shared_ptr<KcAudioStream> stream = KcAudioSystem::instance().stream(channel);
//   if (!stream) return 0;                          // BASS_ERROR_HANDLE is set
//   const HFX fx = KcAudioSystem::instance().newHandle();
//   if (!stream->addUnit(fx, priority, std::make_unique<MyUnit>(...)))
//       return KcAudioError::fail(BASS_ERROR_HANDLE, HFX(0));
// addUnit prepares the unit with the stream's rate, channel count and
// largest block (at most 1/100 s, at least 64 frames) and registers the
// handle so that KcAudioSystem::instance().chainOwner(fx) finds the stream. Reach a
// unit with stream->withUnit(fx, [](KcAudioChainUnit &unit) { ... });
// remove it with stream->removeUnit(fx). resetUnits() clears every unit's
// history (BASS_FXReset on a channel).
//
// Not thread-safe by itself: the owning stream calls it under its lock. A
// procedure may add or remove entries of its own stream while the chain runs:
// additions join after the block, removals take effect at once.
class KcAudioChain
{
public:
    KcAudioChain(int rate, int channels, int maxFrames);

    int maxFrames() const { return m_maxFrames; }
    void add(DWORD handle, int priority, std::unique_ptr<KcAudioChainUnit> unit);
    // False for a handle that is not in this chain.
    bool remove(DWORD handle);
    KcAudioChainUnit *find(DWORD handle) const;
    std::vector<DWORD> handles() const;

    void process(float *interleaved, int frames) noexcept;
    void reset();

private:
    struct Entry {
        DWORD handle;
        int priority;
        std::unique_ptr<KcAudioChainUnit> unit;
        bool removed;
    };

    void insert(Entry entry);

    const int m_rate;
    const int m_channels;
    const int m_maxFrames;
    std::vector<Entry> m_entries;
    std::vector<Entry> m_added; // entries added while the chain runs
    bool m_running = false;
};

#endif // KCAUDIOCHAIN_H
