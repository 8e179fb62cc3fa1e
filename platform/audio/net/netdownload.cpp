/*
 * Carries out the common part of a download: open() connects and sizes the ring, start() runs the
 * transfer on a thread of its own, and abort() ends both. The transfer hands its bytes to
 * deliverAudio() and its titles to deliverMetadata(). open() must have succeeded before start(),
 * because the thread writes to the ring that open() creates.
 */
#include "platform/audio/net/netdownload.h"

#include <algorithm>
#include <charconv>
#include <strings.h>

namespace audio::net
{

namespace
{

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

NetDownload::NetDownload(NetOptions options) : m_options(std::move(options)) {}

NetDownload::~NetDownload()
{
    stopThread();
}

void NetDownload::stopThread() noexcept
{
    abort();
    if (m_thread.joinable())
        m_thread.join();
}

size_t NetDownload::capacityFor(int bufferMs, int kbps)
{
    // 128 kbit/s are 16000 bytes a second, so 5000 ms ask for 80000 bytes before the clamp. The
    // 64-bit product keeps large settings from overflowing.
    const uint64_t bytesPerSecond = uint64_t(std::max(kbps, 1)) * 1000 / 8;
    const uint64_t bytes = uint64_t(std::max(bufferMs, 0)) * bytesPerSecond / 1000;
    return size_t(std::clamp<uint64_t>(bytes, minCapacity, maxCapacity));
}

std::optional<std::string_view> NetDownload::headerValue(std::string_view name) const
{
    // Starts at 1 to skip the status line; of repeated headers the first one wins.
    for (size_t i = 1; i < m_headerLines.size(); ++i) {
        const std::string_view line = m_headerLines[i];
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string_view key = trimmed(line.substr(0, colon));
        if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0)
            return trimmed(line.substr(colon + 1));
    }
    return std::nullopt;
}

NetError NetDownload::open(const std::string &url)
{
    const NetError error = connect(url);
    if (error != NetError::None)
        return error;
    int kbps = defaultKbps;
    if (const auto bitRate = headerValue("icy-br")) {
        int value = 0;
        const auto [end, ec] = std::from_chars(bitRate->data(), bitRate->data() + bitRate->size(), value);
        // The whole value must be one number: "128,128" stops at the comma and leaves the default
        // rate in force.
        if (ec == std::errc() && end == bitRate->data() + bitRate->size() && value > 0 && value <= 100000)
            kbps = value;
    }
    m_ring = std::make_unique<DownloadRing>(capacityFor(m_options.bufferMs, kbps));
    m_connected.store(true, std::memory_order_release);
    return NetError::None;
}

void NetDownload::start(Callbacks callbacks)
{
    // Set before the thread starts, because run() uses the callbacks without a lock.
    m_callbacks = std::move(callbacks);
    m_thread = std::thread([this] { run(); });
}

void NetDownload::abort() noexcept
{
    m_abort.trigger();
    // There is no ring until open() has connected; an abort before that works through m_abort
    // alone.
    if (m_ring)
        m_ring->abort();
}

std::string NetDownload::metadata() const
{
    std::lock_guard lock(m_mutex);
    return m_metadata;
}

bool NetDownload::deliverAudio(const uint8_t *data, size_t length)
{
    m_received.fetch_add(length, std::memory_order_relaxed);
    return m_ring->write(data, length);
}

void NetDownload::deliverMetadata(std::string_view text)
{
    {
        // The lock ends before the callback, which could otherwise not call metadata() without
        // locking m_mutex twice.
        std::lock_guard lock(m_mutex);
        m_metadata.assign(text);
    }
    if (m_callbacks.metadata)
        m_callbacks.metadata();
}

void NetDownload::run()
{
    const NetError reason = transfer();
    // The order of these steps is relied on by readers: the reason is stored first, then the
    // connected flag cleared, then the ring finished. KcNetSource::ready() asks for the reason
    // once the ring is finished and must not find the download still connected.
    m_endReason.store(m_abort.triggered() ? NetError::Aborted : reason, std::memory_order_release);
    disconnect();
    m_connected.store(false, std::memory_order_release);
    m_ring->finish();
    if (m_callbacks.ended)
        m_callbacks.ended();
}

} // namespace audio::net
