/*
 * Separates audio from metadata with a small state machine whose state outlasts a call, so a block
 * may be split anywhere between feeds. m_audioLeft counts down to the length byte, m_metaLeft down
 * to the end of the text, and then the count starts again. With an interval of 16000, a first
 * chunk of 16384 bytes holding a length byte of 2 yields 16000 audio bytes, 32 text bytes and 351
 * audio bytes.
 */
#include "platform/audio/net/icydemuxer.h"

#include <algorithm>

namespace audio::net
{

IcyDemuxer::Sink::~Sink() = default;

void IcyDemuxer::feed(const uint8_t *data, size_t length, Sink &sink)
{
    if (m_interval == 0) {
        if (length > 0)
            sink.audio(data, length);
        return;
    }
    while (length > 0) {
        if (!m_inMetadata) {
            const size_t take = std::min<size_t>(m_audioLeft, length);
            sink.audio(data, take);
            data += take;
            length -= take;
            m_audioLeft -= uint32_t(take);
            if (m_audioLeft == 0) {
                m_inMetadata = true;
                m_lengthRead = false;
            }
            continue;
        }
        if (!m_lengthRead) {
            m_metaLeft = size_t(*data) * 16;
            m_lengthRead = true;
            ++data;
            --length;
            m_text.clear();
        } else {
            const size_t take = std::min(m_metaLeft, length);
            m_text.append(reinterpret_cast<const char *>(data), take);
            data += take;
            length -= take;
            m_metaLeft -= take;
        }
        // Also reached right after a length byte of 0, which returns to audio without a text.
        if (m_metaLeft == 0) {
            const size_t end = m_text.find('\0');
            if (end != std::string::npos)
                m_text.resize(end);
            if (!m_text.empty())
                sink.metadata(m_text);
            m_inMetadata = false;
            m_audioLeft = m_interval;
        }
    }
}

} // namespace audio::net
