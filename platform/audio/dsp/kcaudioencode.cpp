#include "platform/audio/dsp/kcaudioencode.h"

#include "platform/audio/dsp/kcencoderunit.h"
#include "platform/audio/kcaudioerror.h"
#include "platform/audio/kcaudiostream.h"
#include "platform/audio/kcaudiosystem.h"

#include <cerrno>
#include <climits>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace
{
// Where an encoder's failure is told: set by BASS_Encode_SetNotify, read by
// the encoder's failure handler. The procedure is called without the lock.
struct NotifyTarget {
    std::mutex lock;
    ENCODENOTIFYPROC *proc = nullptr;
    void *user = nullptr;
};

struct Encoder {
    DWORD channel = 0;
    std::shared_ptr<NotifyTarget> notify;
};

// Encoders by handle with their channel. Entries whose unit left the chain
// with a freed channel are dropped on the next call.
std::mutex encodersLock;
std::map<HENCODE, Encoder> encoders;

void dropEnded()
{
    std::erase_if(encoders,
                  [](const auto &entry) { return !KcAudioSystem::instance().chainOwner(entry.first); });
}

KcWaveEncoder::FailureHandler notifier(HENCODE encode, std::shared_ptr<NotifyTarget> target)
{
    return [encode, target](int error) {
        ENCODENOTIFYPROC *proc;
        void *user;
        {
            std::lock_guard lock(target->lock);
            proc = target->proc;
            user = target->user;
        }
        if (!proc)
            return;
        errno = error;
        proc(encode, BASS_ENCODE_NOTIFY_ENCODER, user);
    };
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
    const HENCODE encode = KcAudioSystem::instance().newHandle();
    auto notify = std::make_shared<NotifyTarget>();
    auto encoder = std::make_unique<KcWaveEncoder>();
    if (!encoder->start(cmdline, stream->rate(), stream->channels(), notifier(encode, notify))) {
        const int reason = encoder->error();
        encoder.reset();
        KcAudioError::fail(BASS_ERROR_CREATE, 0);
        errno = reason;
        return 0;
    }
    // Last in the chain: it records what the effects made.
    if (!stream->addUnit(encode, INT_MIN, std::make_unique<KcEncoderUnit>(std::move(encoder))))
        return KcAudioError::fail(BASS_ERROR_HANDLE, HENCODE(0));
    std::lock_guard lock(encodersLock);
    dropEnded();
    encoders[encode] = Encoder{handle, std::move(notify)};
    return KcAudioError::ok(encode);
}

BOOL BASS_Encode_SetNotify(HENCODE handle, ENCODENOTIFYPROC *proc, void *user)
{
    std::shared_ptr<NotifyTarget> target;
    {
        std::lock_guard lock(encodersLock);
        dropEnded();
        const auto found = encoders.find(handle);
        if (found == encoders.end())
            return KcAudioError::fail(BASS_ERROR_HANDLE, 0);
        target = found->second.notify;
    }
    std::lock_guard lock(target->lock);
    target->proc = proc;
    target->user = user;
    return KcAudioError::ok(1);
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
            if (it->second.channel == handle) {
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
