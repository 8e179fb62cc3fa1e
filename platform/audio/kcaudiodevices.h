#ifndef KCAUDIODEVICES_H
#define KCAUDIODEVICES_H

#include <memory>
#include <string>
#include <vector>

class KcAudioOutput;

// The device table, built once per process: 0 "No sound" always, then, unless
// KC_AUDIO_DEVICE=nosound, 1 "Default" (SDL's default output) and the SDL
// outputs by name. Any thread.
class KcAudioDevices
{
public:
    struct Device {
        std::string name;
        std::string driver;
    };

    static const std::vector<Device> &list();
    // The number -1 stands for: 1 ("Default") when SDL offers an output,
    // else 0 ("No sound"), as always when headless.
    static int defaultDevice();
    // Opens an output for a device number of the table; null on failure.
    // bufferMs (BASS_CONFIG_DEV_BUFFER) is what a sound card keeps queued at
    // least; the silent device needs no such reserve.
    static std::unique_ptr<KcAudioOutput> open(int device, int bufferMs);
    // Connects anew to the sound server of the device's driver (after it
    // ended and came back); every output of that driver open now counts as
    // lost. Not while a mixer writes to one.
    static void restartDriver(int device);

private:
    static bool headless();
};

#endif // KCAUDIODEVICES_H
