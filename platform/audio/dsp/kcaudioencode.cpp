#include "platform/audio/dsp/kcaudioencode.h"

#include "platform/audio/dsp/kcencoderunit.h"
#include "platform/audio/kcaudioerror.h"
#include "platform/audio/kcaudiostream.h"
#include "platform/audio/kcaudiosystem.h"

#include <climits>
#include <map>
#include <mutex>
#include <vector>

namespace
{
// Encoders by handle with their channel. Entries whose unit left the chain
// with a freed channel are dropped on the next call.
std::mutex encodersLock;
std::map<HENCODE, DWORD> encoders;

void dropEnded()
{
    std::erase_if(encoders,
                  [](const auto &entry) { return !KcAudioSystem::instance().chainOwner(entry.first); });
}
} // namespace

HENCODE BASS_Encode_Start(DWORD handle, const char *cmdline, DWORD flags, ENCODEPROC *proc, void *user)
{
    (void)user;
    const auto stream = KcAudioSystem::instance().stream(handle);
    if (!stream)
        return 0;
    if (!(flags & BASS_ENCODE_PCM) || proc)
        return KcAudioError::fail(BASS_ERROR_NOTAVAIL, HENCODE(0));
    if (!cmdline || !*cmdline)
        return KcAudioError::fail(BASS_ERROR_ILLPARAM, HENCODE(0));
    auto encoder = std::make_unique<KcWaveEncoder>();
    if (!encoder->start(cmdline, stream->rate(), stream->channels()))
        return KcAudioError::fail(BASS_ERROR_CREATE, HENCODE(0));
    const HENCODE encode = KcAudioSystem::instance().newHandle();
    // Last in the chain: it records what the effects made.
    if (!stream->addUnit(encode, INT_MIN, std::make_unique<KcEncoderUnit>(std::move(encoder))))
        return KcAudioError::fail(BASS_ERROR_HANDLE, HENCODE(0));
    std::lock_guard lock(encodersLock);
    dropEnded();
    encoders[encode] = handle;
    return KcAudioError::ok(encode);
}

BOOL BASS_Encode_StopEx(DWORD handle, BOOL queue)
{
    // The queue is always written: nothing recorded is thrown away.
    (void)queue;
    std::vector<HENCODE> ours;
    {
        std::lock_guard lock(encodersLock);
        dropEnded();
        for (auto it = encoders.begin(); it != encoders.end();) {
            if (it->second == handle) {
                ours.push_back(it->first);
                it = encoders.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Removing the unit completes the file; no encoder lock is held then, so
    // a procedure of the stream may start encoders meanwhile.
    bool stopped = false;
    for (const HENCODE encode : ours)
        if (const auto stream = KcAudioSystem::instance().chainOwner(encode))
            stopped = stream->removeUnit(encode) || stopped;
    return stopped ? KcAudioError::ok(1) : KcAudioError::fail(BASS_ERROR_HANDLE, 0);
}
