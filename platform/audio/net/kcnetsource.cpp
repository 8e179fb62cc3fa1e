/*
 * Feeds the decoder from a download's ring and holds playback back while too little is buffered.
 * open() connects and collects the header tags and a demuxer hint, start() lets the download
 * thread fill the ring, and attach() names the stream, without which no sync fires. read() takes
 * bytes out of the ring, under stricter rules until probed() ends the probe. ready() is the stall
 * gate, with a higher mark for resuming than for going on. shutdown() wakes a waiting read and
 * ends the notifications.
 */
#include "platform/audio/net/kcnetsource.h"

#include "platform/audio/kcaudiosystem.h"
#include "platform/audio/net/aviodownload.h"
#include "platform/audio/net/icydownload.h"
#include "platform/audio/net/kcaudionet.h"
#include "platform/audio/net/kcsyncnotifier.h"

#include <algorithm>
#include <strings.h>

using namespace audio::net;

namespace
{

// Longest wait of a read once playing: the stall gate keeps far more than one
// read in the ring, so this only ends a read the download can no longer serve.
constexpr int playingWaitMs = 1000;
// At most this much is kept in the ring before decoding goes on.
constexpr size_t maxDecodeReserve = 16384;

const char *demuxerFor(std::string_view contentType)
{
    // Parameters are cut off first, so "Audio/MPEG;charset=utf-8" still gives "mp3". The length
    // test in the lambda keeps a mere prefix such as "audio/mp" from matching "audio/mp3".
    const std::string_view type = contentType.substr(0, contentType.find(';'));
    const auto is = [type](const char *name) {
        return type.size() == std::char_traits<char>::length(name) &&
               strncasecmp(type.data(), name, type.size()) == 0;
    };
    if (is("audio/mpeg") || is("audio/mp3") || is("audio/x-mpeg"))
        return "mp3";
    if (is("audio/aac") || is("audio/aacp") || is("audio/x-aac"))
        return "aac";
    if (is("application/ogg") || is("audio/ogg") || is("audio/x-ogg"))
        return "ogg";
    if (is("audio/flac") || is("audio/x-flac"))
        return "flac";
    return nullptr;
}

std::unique_ptr<NetDownload> downloadFor(const std::string &url, NetOptions options)
{
    if (strncasecmp(url.c_str(), "http://", 7) == 0)
        return std::make_unique<IcyDownload>(std::move(options));
    return std::make_unique<AvioDownload>(std::move(options));
}

} // namespace

KcNetSource::KcNetSource(const std::string &url, NetOptions options, int prebufferPercent)
    : m_url(url), m_download(downloadFor(url, options)),
      m_prebufferPercent(std::clamp(prebufferPercent, 0, 100)),
      m_probeWaitMs(std::max(options.connectTimeoutMs, 1))
{
}

KcNetSource::~KcNetSource()
{
    shutdown();
}

NetError KcNetSource::open()
{
    NetError error = m_download->open(m_url);
    const auto *icy = dynamic_cast<const IcyDownload *>(m_download.get());
    if (error != NetError::None && icy && !icy->handOver().empty()) {
        // A copy, because replacing m_download below destroys the IcyDownload that icy points to.
        const std::string next = icy->handOver();
        {
            // An abort() before this block reached only the old download, so m_aborted carries it
            // over; a later one finds the new download. The connect itself runs outside the lock,
            // or abort() could not get in to end it.
            std::lock_guard lock(m_downloadLock);
            if (m_aborted)
                return NetError::Aborted;
            m_download = std::make_unique<AvioDownload>(m_options);
        }
        error = m_download->open(next);
    }
    if (error != NetError::None)
        return error;
    for (const std::string &line : m_download->headerLines()) {
        m_headerTags += line;
        m_headerTags += '\0';
    }
    // The second zero in a row is the empty string that ends the list: "ICY 200 OK", zero,
    // "icy-br:128", zero, zero.
    m_headerTags += '\0';
    if (const char *hint = demuxerFor(m_download->headerValue("Content-Type").value_or("")))
        m_formatHint = hint;
    return NetError::None;
}

void KcNetSource::start()
{
    m_download->start({[this] { notify(BASS_SYNC_META); }, [this] { notify(BASS_SYNC_DOWNLOAD); }});
}

void KcNetSource::attach(HSTREAM handle)
{
    m_handle.store(handle, std::memory_order_release);
}

void KcNetSource::abort() noexcept
{
    std::lock_guard lock(m_downloadLock);
    m_aborted = true;
    m_download->abort();
}

int KcNetSource::read(std::uint8_t *data, int length)
{
    // A probe gives up at its first failed read, and once it has taken more
    // of the station's bytes than it may.
    const bool probing = m_probing.load(std::memory_order_acquire);
    // Only a probe is refused after an earlier failure. While playing, m_readFailure is kept but
    // the next read tries the ring again.
    if (probing && readFailure() != NetError::None)
        return -1;
    // The ring's capacity is added because the download runs ahead of the decoder by up to that
    // much. With a ring of 80000 bytes the probe fails above 2097152 + 80000 = 2177152 bytes.
    if (probing && m_download->transferredBytes() > kcProbeBudget + m_download->ring().capacity()) {
        m_readFailure.store(NetError::Malformed, std::memory_order_release);
        return -1;
    }
    const int waitMs = probing ? m_probeWaitMs : playingWaitMs;
    size_t taken = 0;
    switch (m_download->ring().read(data, size_t(std::max(length, 0)), taken,
                                    std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs))) {
    case DownloadRing::ReadResult::Data:
        return int(taken);
    case DownloadRing::ReadResult::End:
        return 0;
    case DownloadRing::ReadResult::Aborted:
        m_readFailure.store(NetError::Aborted, std::memory_order_release);
        break;
    case DownloadRing::ReadResult::TimedOut:
        m_readFailure.store(NetError::Timeout, std::memory_order_release);
        break;
    }
    return -1;
}

size_t KcNetSource::decodeReserve() const
{
    // Half the ring caps the reserve, or a ring smaller than maxDecodeReserve could never hold
    // enough to pass the gate: 20000 bytes give 10000, while 80000 give 16384.
    return std::min(maxDecodeReserve, m_download->ring().capacity() / 2);
}

bool KcNetSource::ready()
{
    DownloadRing &ring = m_download->ring();
    // A station that ended its stream plays out to its end; one that stopped
    // sending or broke off plays what it holds, then stays stalled.
    const KcUrlFailure ended = ring.finished() ? failure() : KcUrlFailure::None;
    // Closed and Aborted open the gate whatever the ring holds, so the decoder can read on to the
    // end. Stalled and NotAudio go through the level checks below like a running download.
    if (ended != KcUrlFailure::None && ended != KcUrlFailure::Stalled && ended != KcUrlFailure::NotAudio) {
        m_stalled.store(false, std::memory_order_release);
        return true;
    }
    const size_t held = ring.size();
    if (m_stalled.load(std::memory_order_acquire)) {
        // With a ring of 80000 bytes, 75 percent resumes at 60000. At 10 percent the 8000 would
        // lie below the reserve and the stream would stall again at once, so 16384 applies.
        // m_stalled starts out true, so a new stream also has to reach this mark before it first
        // plays.
        const size_t resume = std::max(ring.capacity() * size_t(m_prebufferPercent) / 100, decodeReserve());
        if (held < resume)
            return false;
        m_stalled.store(false, std::memory_order_release);
        return true;
    }
    if (held < decodeReserve()) {
        m_stalled.store(true, std::memory_order_release);
        return false;
    }
    return true;
}

int KcNetSource::httpStatus() const
{
    return m_download->httpStatus();
}

KcUrlFailure KcNetSource::failure() const
{
    // NetDownload::run() stores the end reason before it clears the connected flag, so the reason
    // is looked at only once it is final.
    if (m_download->connected())
        return KcUrlFailure::None;
    switch (m_download->endReason()) {
    case NetError::Timeout:
        return KcUrlFailure::Stalled;
    case NetError::Malformed:
        return KcUrlFailure::NotAudio;
    case NetError::Aborted:
        return KcUrlFailure::Aborted;
    default:
        return KcUrlFailure::Closed;
    }
}

const char *KcNetSource::formatHint() const
{
    return m_formatHint.empty() ? nullptr : m_formatHint.c_str();
}

void KcNetSource::shutdown()
{
    {
        // The order matters: with m_shut set, notify() posts nothing more, so cancel() below drops
        // the last queued jobs and none can follow. The lock is released before cancel() waits,
        // since a running procedure may itself need m_syncLock, for instance in addSync().
        std::lock_guard lock(m_syncLock);
        m_shut = true;
    }
    abort();
    const HSTREAM handle = m_handle.load(std::memory_order_acquire);
    if (handle && KcSyncNotifier::available())
        KcSyncNotifier::instance().cancel(handle);
}

QWORD KcNetSource::filePosition(DWORD mode) const
{
    switch (mode) {
    case BASS_FILEPOS_CURRENT:
        return m_download->receivedBytes();
    case BASS_FILEPOS_END:
        return m_download->ring().capacity();
    case BASS_FILEPOS_CONNECTED:
        return m_download->connected() ? 1 : 0;
    case BASS_FILEPOS_BUFFER:
        return m_download->ring().size();
    default:
        return QWORD(-1);
    }
}

const char *KcNetSource::tags(DWORD kind) const
{
    // One buffer per thread, shared by all sources and kinds: the next call that fills it
    // overwrites the text handed out before, even for another stream.
    thread_local std::string copy;
    if (kind == BASS_TAG_META) {
        copy = m_download->metadata();
        return copy.empty() ? nullptr : copy.c_str();
    }
    // The first test rejects the header kind the station did not use; the second rejects unknown
    // kinds, which would pass the first on a plain HTTP station.
    if ((kind == BASS_TAG_ICY) != m_download->isIcy() || (kind != BASS_TAG_ICY && kind != BASS_TAG_HTTP))
        return nullptr;
    copy = m_headerTags;
    return copy.c_str();
}

HSYNC KcNetSource::addSync(DWORD type, SYNCPROC *proc, void *user)
{
    std::lock_guard lock(m_syncLock);
    // A sync added after shutdown() could not fire any more, so the caller gets 0 instead of a
    // handle.
    if (m_shut)
        return 0;
    const HSYNC handle = KcAudioSystem::instance().newHandle();
    m_syncs.push_back(Sync{handle, type, proc, user});
    return handle;
}

void KcNetSource::notify(DWORD type)
{
    // Until attach() there is no handle to report, so earlier events are dropped, not kept;
    // metadata that came in by then can still be read with tags().
    const HSTREAM channel = m_handle.load(std::memory_order_acquire);
    if (!channel)
        return;
    // Held across the posts, so shutdown() cannot set m_shut halfway through the list and leave a
    // job queued behind its cancel().
    std::lock_guard lock(m_syncLock);
    if (m_shut)
        return;
    for (const Sync &sync : m_syncs) {
        if (sync.type == type && KcSyncNotifier::available())
            KcSyncNotifier::instance().post(channel, sync.handle, sync.proc, sync.user);
    }
}
