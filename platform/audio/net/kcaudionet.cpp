// The entry points of kcaudionet.h and the creation of network streams.

#include "platform/audio/net/kcaudionet.h"

#include "platform/audio/kcaudioerror.h"
#include "platform/audio/kcaudiostream.h"
#include "platform/audio/kcaudiosystem.h"
#include "platform/audio/kcffmpegdecoder.h"
#include "platform/audio/kcfilesource.h"
#include "platform/audio/net/kcnetregistry.h"
#include "platform/audio/net/kcnetsource.h"

using namespace audio::net;

namespace
{

// The value stays 0 if the lookup does not fill it in.
DWORD config(DWORD option)
{
    DWORD value = 0;
    KcAudioSystem::instance().config().get(option, value);
    return value;
}

// Gathers the settings as they are when a creation begins; the new source gets this set of values.
NetOptions currentOptions()
{
    KcAudioConfig &settings = KcAudioSystem::instance().config();
    NetOptions options;
    options.proxy = settings.proxyText();
    options.agent = settings.agentText();
    options.followPlaylists = config(BASS_CONFIG_NET_PLAYLIST) != 0;
    options.connectTimeoutMs = int(config(BASS_CONFIG_NET_TIMEOUT));
    options.readTimeoutMs = int(config(BASS_CONFIG_NET_READTIMEOUT));
    options.bufferMs = int(config(BASS_CONFIG_NET_BUFFER));
    return options;
}

// The last failed creation of this thread, for kcLastUrlFailure.
thread_local KcUrlFailure lastFailure = KcUrlFailure::None;
// Differs from 0 just after an HttpError. Both values belong to the calling thread, so the failure
// must be asked for on the thread that tried the creation.
thread_local int lastStatus = 0;

// Sets both values together, so a status from an earlier failure cannot linger beside a new
// reason.
HSTREAM failCreation(int code, KcUrlFailure failure, int status = 0)
{
    lastFailure = failure;
    lastStatus = status;
    return KcAudioError::fail(code, HSTREAM(0));
}

// A station that could not be opened.
HSTREAM failOpen(NetError error, int status)
{
    // Several reasons share BASS_ERROR_FILEOPEN; the KcUrlFailure value is what tells them apart.
    // With no default label, a compiler that checks enum switches can point out a new NetError.
    switch (error) {
    case NetError::Timeout:
        return failCreation(BASS_ERROR_TIMEOUT, KcUrlFailure::NoAnswer);
    case NetError::Http:
        return failCreation(BASS_ERROR_FILEOPEN, KcUrlFailure::HttpError, status);
    case NetError::Malformed:
        return failCreation(BASS_ERROR_FILEOPEN, KcUrlFailure::NotAudio);
    case NetError::Aborted:
        return failCreation(BASS_ERROR_FILEOPEN, KcUrlFailure::Aborted);
    case NetError::None:
    case NetError::Open:
        break;
    }
    return failCreation(BASS_ERROR_FILEOPEN, KcUrlFailure::Unreachable);
}

// A station whose format could not be learnt: a probe cut short by a silent
// server or by an abort is no format error.
HSTREAM failProbe(NetError readFailure)
{
    switch (readFailure) {
    case NetError::Timeout:
        return failCreation(BASS_ERROR_TIMEOUT, KcUrlFailure::Stalled);
    case NetError::Aborted:
        return failCreation(BASS_ERROR_FILEOPEN, KcUrlFailure::Aborted);
    default:
        return failCreation(BASS_ERROR_FILEFORM, KcUrlFailure::NotAudio);
    }
}

// A live network stream's source; null with the error set otherwise.
std::shared_ptr<KcNetSource> netSource(DWORD handle)
{
    // The handle is checked as a stream first, so BASS_ERROR_NOTAVAIL is left for streams that
    // have no network source.
    if (!KcAudioSystem::instance().stream(handle))
        return nullptr;
    auto source = KcNetRegistry::instance().find(handle);
    if (!source)
        KcAudioError::set(BASS_ERROR_NOTAVAIL);
    return source;
}

} // namespace

// Blocks the caller while it connects and probes the format. The order matters: register as
// pending, open, start, probe, then publish under a handle.
HSTREAM kcCreateUrlStream(const char *url, DWORD flags)
{
    if (!url)
        return failCreation(BASS_ERROR_ILLPARAM, KcUrlFailure::Unreachable);
    KcAudioSystem &system = KcAudioSystem::instance();
    if (!system.isInitialised())
        return failCreation(BASS_ERROR_INIT, KcUrlFailure::Unreachable);
    auto source = std::make_shared<KcNetSource>(url, currentOptions(), int(config(BASS_CONFIG_NET_PREBUF)));
    KcNetRegistry &registry = KcNetRegistry::instance();
    // Registered before open blocks, so that kcAbortUrlCreations on another thread can reach this
    // creation.
    registry.addPending(source);
    const NetError opened = source->open();
    if (opened != NetError::None) {
        registry.removePending(source);
        return failOpen(opened, source->httpStatus());
    }
    // Comes before the decoder is opened, because the decoder reads its probe data from this
    // source.
    source->start();
    int error = BASS_OK;
    std::unique_ptr<KcFfmpegDecoder> decoder = KcFfmpegDecoder::open(source, error);
    // Done before the result is looked at, so success and failure both leave the pending list.
    registry.removePending(source);
    if (!decoder)
        return failProbe(source->readFailure());
    source->probed();
    const HSTREAM handle = system.newHandle();
    source->attach(handle);
    // Entered before the system learns of the stream, so tag, position and sync lookups find the
    // source from the start.
    registry.attach(handle, source);
    // Of the caller's flags, just BASS_STREAM_AUTOFREE is passed on.
    auto stream = std::make_shared<KcAudioStream>(handle, flags & BASS_STREAM_AUTOFREE, std::move(decoder));
    if (!system.addStream(stream))
        return 0;
    // Success clears what an earlier attempt on this thread left behind.
    lastFailure = KcUrlFailure::None;
    lastStatus = 0;
    return KcAudioError::ok(handle);
}

// Reading does not reset the values; httpStatus may be null.
KcUrlFailure kcLastUrlFailure(int *httpStatus)
{
    if (httpStatus)
        *httpStatus = lastStatus;
    return lastFailure;
}

// None can mean a healthy stream as well as a handle without a network source.
KcUrlFailure kcUrlStreamFailure(HSTREAM handle)
{
    const auto source = KcNetRegistry::instance().find(handle);
    return source ? source->failure() : KcUrlFailure::None;
}

// Covers network creations still connecting or probing, and file opens; a stream that has its
// handle is off the pending list.
void kcAbortUrlCreations()
{
    KcNetRegistry::instance().abortPending();
    KcFileSource::abortOpens();
}

bool kcIsStalled(DWORD handle)
{
    const auto source = KcNetRegistry::instance().find(handle);
    return source && source->stalled();
}

// Returns 0 for a handle without a network source and sets no error itself, unlike the BASS_
// functions below.
HSYNC kcSetUrlSync(DWORD handle, DWORD type, SYNCPROC *proc, void *user)
{
    const auto source = KcNetRegistry::instance().find(handle);
    return source ? source->addSync(type, proc, user) : 0;
}

const char *BASS_ChannelGetTags(DWORD handle, DWORD tags)
{
    const auto source = netSource(handle);
    if (!source)
        return nullptr;
    const char *text = source->tags(tags);
    // A tag kind the station did not supply gives the same code as a stream without a network
    // source.
    if (!text)
        return KcAudioError::fail(BASS_ERROR_NOTAVAIL, text);
    return KcAudioError::ok(text);
}

QWORD BASS_StreamGetFilePosition(HSTREAM handle, DWORD mode)
{
    const auto source = netSource(handle);
    if (!source)
        return QWORD(-1);
    const QWORD position = source->filePosition(mode);
    // The marker is -1 because 0 is a valid position; here it stands for a mode the source does
    // not answer.
    if (position == QWORD(-1))
        return KcAudioError::fail(BASS_ERROR_ILLTYPE, position);
    return KcAudioError::ok(position);
}
