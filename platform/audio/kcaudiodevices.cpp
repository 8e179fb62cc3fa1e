#include "platform/audio/kcaudiodevices.h"

#include "platform/audio/kcnulloutput.h"
#include "platform/audio/kcsdloutput.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
// How far the mixer works ahead of what is heard: a change of volume, pan,
// effects or DSP procedures is heard within this (100 ms). The mixer refills
// the queue once it has fallen to the device's refill level, so it wakes
// about ten times a second while a stream plays.
constexpr int kQueueFrames = KcAudioOutput::kRate / 10;
} // namespace

bool KcAudioDevices::headless()
{
    const char *value = std::getenv("KC_AUDIO_DEVICE");
    return value && std::strcmp(value, "nosound") == 0;
}

const std::vector<KcAudioDevices::Device> &KcAudioDevices::list()
{
    static const std::vector<Device> devices = [] {
        std::vector<Device> table{{"No sound", "null"}};
        if (headless())
            return table;
        const std::vector<std::string> &names = KcSdlOutput::deviceNames();
        // SDL may open its default output even when it lists no device names.
        if (!names.empty() || std::getenv("SDL_AUDIODRIVER"))
            table.push_back({"Default", "sdl"});
        for (const std::string &name : names)
            table.push_back({name, "sdl"});
        return table;
    }();
    return devices;
}

int KcAudioDevices::defaultDevice()
{
    // Without any sound output the player still starts and keeps time on the
    // silent device; the engine says so in its log.
    return list().size() > 1 ? 1 : 0;
}

std::unique_ptr<KcAudioOutput> KcAudioDevices::open(int device, int bufferMs)
{
    if (device == 0) {
        std::unique_ptr<KcWavTap> tap;
        if (const char *file = std::getenv("KC_AUDIO_TAP"))
            tap = std::make_unique<KcWavTap>(file);
        // A late mixer only holds the clock back: 10 ms of reserve will do.
        return std::make_unique<KcNullOutput>(kQueueFrames, KcAudioOutput::kRate / 100, std::move(tap));
    }
    const auto &devices = list();
    if (device < 1 || device >= int(devices.size()))
        return nullptr;
    // A sound card must never run dry: it keeps the device buffer and at
    // least two callback periods queued.
    const int refillFrames = std::max(bufferMs * KcAudioOutput::kRate / 1000, 2 * KcSdlOutput::kPeriodFrames);
    const int queueFrames = std::max(kQueueFrames, refillFrames + KcSdlOutput::kPeriodFrames);
    return KcSdlOutput::open(device == 1 ? std::string() : devices[std::size_t(device)].name, queueFrames,
                             refillFrames);
}

void KcAudioDevices::restartDriver(int device)
{
    if (device >= 1 && device < int(list().size()))
        KcSdlOutput::restartAudio();
}
