#ifndef KCAUDIOSYSTEM_H
#define KCAUDIOSYSTEM_H

#include "platform/audio/kcaudio.h"
#include "platform/audio/kcaudioconfig.h"

#include <atomic>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class KcAudioMixer;
class KcAudioStream;

// The library's process-wide state: configuration, the initialised device
// and its mixer, and the handle table of streams and chain entries. Any
// thread. One lock guards the table and the device; it is never held while
// a stream's lock is taken or a user procedure runs.
class KcAudioSystem
{
public:
    static KcAudioSystem &instance();

    KcAudioConfig &config() { return m_config; }

    // Device numbers as in kcaudio.h; errors are set here.
    bool init(int device);
    bool free();
    bool isInitialised() const;
    int device() const;
    bool setDevice(DWORD device);
    // Moves the mix to another output device; the streams go on from where
    // they are. The old output stays when the new one cannot be opened.
    bool moveOutput(DWORD device);
    // The output device went away (KcAudioOutput::lost); false without a
    // device.
    bool outputLost() const;
    // Opens a lost output's device again, its driver started anew; the
    // streams go on from where they are. A device not lost is left as it
    // is. When it cannot be opened, the lost output stays.
    bool reopenOutput();
    bool deviceInfo(DWORD device, BASS_DEVICEINFO &info) const;

    // A handle never answered before.
    DWORD newHandle() { return m_nextHandle.fetch_add(1); }

    // Streams: answers the stream or null with BASS_ERROR_HANDLE set.
    bool addStream(const std::shared_ptr<KcAudioStream> &stream);
    std::shared_ptr<KcAudioStream> stream(DWORD handle) const;
    // Removes and releases a stream; false when it is not in the table.
    bool freeStream(DWORD handle);

    // Chain entries (DSP procedures, effects) and the stream holding them.
    void registerChainEntry(DWORD entry, HSTREAM stream);
    void unregisterChainEntries(std::initializer_list<DWORD> entries);
    std::shared_ptr<KcAudioStream> chainOwner(DWORD entry) const;

    // Device frames the output has played; 0 without a device.
    std::int64_t consumedFrames() const;
    // A stream started playing: wakes the mixer if it sleeps for want of one.
    void wakeMixer() const;

    // Mixer thread: the streams in the playing state, into a reused vector.
    void playingStreams(std::vector<std::shared_ptr<KcAudioStream>> &out) const;

private:
    KcAudioSystem() = default;
    void unregisterChainEntryList(const std::vector<DWORD> &entries);

    KcAudioConfig m_config;
    std::atomic<DWORD> m_nextHandle{1};
    mutable std::mutex m_lock;
    std::shared_ptr<KcAudioMixer> m_mixer;
    int m_device = -1;
    std::map<DWORD, std::shared_ptr<KcAudioStream>> m_streams;
    std::map<DWORD, HSTREAM> m_chainEntries;
};

#endif // KCAUDIOSYSTEM_H
