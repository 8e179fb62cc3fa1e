#ifndef KCAUDIOCONFIG_H
#define KCAUDIOCONFIG_H

#include "platform/audio/kcaudio.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

// The library's configuration: the BASS_CONFIG_* values with their defaults,
// and the two texts of BASS_SetConfigPtr. Any thread; numbers are atomics, the
// texts are copied under a lock. Unknown options answer BASS_ERROR_ILLTYPE,
// values that cannot be honoured BASS_ERROR_ILLPARAM.
class KcAudioConfig
{
public:
    KcAudioConfig();

    bool set(DWORD option, DWORD value);
    bool get(DWORD option, DWORD &value) const;
    bool setText(DWORD option, const char *text);
    // Copies of the two texts for a stream being opened: the proxy (nullopt
    // when set to null, i.e. no proxy) and the user agent.
    std::optional<std::string> proxyText() const;
    std::string agentText() const;

    // Device buffer in ms, read at BASS_Init.
    int deviceBufferMs() const { return int(m_values[slot(BASS_CONFIG_DEV_BUFFER)].load()); }
    bool logarithmicVolume() const { return m_values[slot(BASS_CONFIG_CURVE_VOL)].load() != 0; }
    bool logarithmicPan() const { return m_values[slot(BASS_CONFIG_CURVE_PAN)].load() != 0; }

private:
    static constexpr int kSlots = 40;
    static constexpr int slot(DWORD option) { return int(option); }
    static bool known(DWORD option);

    std::atomic<DWORD> m_values[kSlots];
    mutable std::mutex m_textLock;
    std::string m_proxy;
    bool m_proxySet = false;
    std::string m_agent;
};

#endif // KCAUDIOCONFIG_H
