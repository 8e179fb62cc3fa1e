#include "platform/audio/kcaudiodevices.h"

#include "platform/audio/kcnulloutput.h"
#include "platform/audio/kcsdloutput.h"

#include <cstdlib>
#include <cstring>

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
    if (headless())
        return 0;
    return list().size() > 1 ? 1 : -1;
}

std::unique_ptr<KcAudioOutput> KcAudioDevices::open(int device, int bufferMs)
{
    const int bufferFrames = bufferMs * KcAudioOutput::kRate / 1000;
    if (device == 0) {
        std::unique_ptr<KcWavTap> tap;
        if (const char *file = std::getenv("KC_AUDIO_TAP"))
            tap = std::make_unique<KcWavTap>(file);
        return std::make_unique<KcNullOutput>(bufferFrames, std::move(tap));
    }
    const auto &devices = list();
    if (device < 1 || device >= int(devices.size()))
        return nullptr;
    return KcSdlOutput::open(device == 1 ? std::string() : devices[std::size_t(device)].name, bufferFrames);
}
