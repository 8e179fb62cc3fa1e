#include "library/audio/kclivetracks.h"

#include "library/audio/kcaudiotrackvalues.h"

namespace library::audio
{

namespace
{

constexpr int minimumBits = 10;
// A table is made again when a new id would fill more than 4/5 of it, at
// the smallest size whose 39/50 hold the live slots and one more: a new id
// after it always finds room, and 100,000 tracks take 2.5 MB.
constexpr qsizetype fullNumerator = 4, fullDenominator = 5;
constexpr qsizetype grownNumerator = 39, grownDenominator = 50;

} // namespace

std::atomic<unsigned> KcLiveTracks::s_gone{0};

KcLiveTracks &KcLiveTracks::instance()
{
    static KcLiveTracks tracks;
    return tracks;
}

qsizetype KcLiveTracks::home(quint32 id) const
{
    // Fibonacci hashing: ids made one after the other spread over the table.
    return qsizetype((quint64(id) * 0x9E3779B97F4A7C15ull) >> (64 - m_bits));
}

QSharedPointer<KcAudioTrack> KcLiveTracks::find(quint32 id) const
{
    if (id == 0 || m_ids.isEmpty())
        return {};
    const qsizetype mask = m_ids.size() - 1;
    // An empty slot ends every probe: the table is never full.
    for (qsizetype index = home(id);; index = (index + 1) & mask) {
        const quint32 filed = m_ids.at(index);
        if (filed == id)
            return promote(index);
        if (filed == 0)
            return {};
    }
}

qsizetype KcLiveTracks::probe(quint32 id)
{
    if ((m_used + 1) * fullDenominator > m_ids.size() * fullNumerator)
        rebuild();
    const qsizetype mask = m_ids.size() - 1;
    qsizetype index = home(id);
    while (m_ids.at(index) != id && m_ids.at(index) != 0)
        index = (index + 1) & mask;
    return index;
}

QSharedPointer<KcAudioTrack> KcLiveTracks::promote(qsizetype index) const
{
    const QWeakPointer<QObject> &slot = m_slots.at(index);
    // A track that went, or whose last reference is going, is null here.
    if (slot.isNull())
        return {};
    return qSharedPointerDynamicCast<KcAudioTrack>(slot.toStrongRef());
}

void KcLiveTracks::file(qsizetype index, const QSharedPointer<KcAudioTrack> &track)
{
    if (m_ids.at(index) == 0) {
        m_ids[index] = track->id();
        ++m_used;
    }
    m_slots[index] = track.staticCast<QObject>();
    track->setLive();
}

void KcLiveTracks::rebuild()
{
    m_goneAtRebuild = s_gone.load(std::memory_order_relaxed);
    QList<QSharedPointer<KcAudioTrack>> live;
    live.reserve(m_used);
    for (qsizetype index = 0; index < m_ids.size(); ++index) {
        if (m_ids.at(index) != 0) {
            if (QSharedPointer<KcAudioTrack> track = promote(index))
                live.append(std::move(track));
        }
    }
    const qsizetype needed = live.size() + 1;
    int bits = minimumBits;
    while (needed * grownDenominator > (qsizetype(1) << bits) * grownNumerator)
        ++bits;
    m_bits = bits;
    m_ids = QList<quint32>(qsizetype(1) << bits, 0);
    m_slots = QList<QWeakPointer<QObject>>(qsizetype(1) << bits);
    m_used = 0;
    const qsizetype mask = m_ids.size() - 1;
    for (const QSharedPointer<KcAudioTrack> &track : std::as_const(live)) {
        qsizetype index = home(track->id());
        while (m_ids.at(index) != 0)
            index = (index + 1) & mask;
        m_ids[index] = track->id();
        m_slots[index] = track.staticCast<QObject>();
        ++m_used;
    }
}

QSharedPointer<sdk::library::audio::KiAudioTrack>
KcLiveTracks::resolve(const QSharedPointer<sdk::library::audio::KiAudioTrack> &track)
{
    const auto own = qSharedPointerDynamicCast<KcAudioTrack>(track);
    if (!own || own->id() == 0)
        return track;
    const QSharedPointer<KcAudioTrack> live = take(own->id(), [&own] { return own; });
    if (live == own)
        return track;
    KcAudioTrackValues::takeRead(own, live);
    return live;
}

void KcLiveTracks::dropExpired()
{
    if (m_ids.isEmpty() || s_gone.load(std::memory_order_relaxed) == m_goneAtRebuild)
        return;
    rebuild();
}

void KcLiveTracks::clear()
{
    m_ids = {};
    m_slots = {};
    m_bits = 0;
    m_used = 0;
}

} // namespace library::audio
