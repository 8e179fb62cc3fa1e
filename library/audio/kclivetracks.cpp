/*
 * Keeps weak references to stored tracks in pages of 64 ids and hands back the object still alive
 * for an id. find() uses a page's bit mask to locate a reference, file() puts one in and marks the
 * track live, and resolve() goes through take(), which uses both. dropExpired() compacts the pages
 * only when the counter raised by trackGone() has moved.
 */
#include "library/audio/kclivetracks.h"

#include "library/audio/kcaudiotrackvalues.h"

#include <bit>

namespace library::audio
{

namespace
{

constexpr quint32 pageSize = 64;

quint64 bitOf(quint32 id)
{
    return quint64(1) << (id % pageSize);
}

// The place of an id's reference among those of its page: the ids below
// it that are filed.
qsizetype indexOf(quint64 filed, quint64 bit)
{
    // With ids 1, 4 and 9 filed, the mask for id 9 leaves bits 1 and 4, so its reference is at
    // index 2.
    return std::popcount(filed & (bit - 1));
}

} // namespace

std::atomic<unsigned> KcLiveTracks::s_gone{0};

KcLiveTracks &KcLiveTracks::instance()
{
    static KcLiveTracks tracks;
    return tracks;
}

QSharedPointer<KcAudioTrack> KcLiveTracks::find(quint32 id) const
{
    if (id == 0)
        return {};
    const auto page = m_pages.find(id / pageSize);
    const quint64 bit = bitOf(id);
    if (page == m_pages.end() || !(page->second.filed & bit))
        return {};
    // A track that went, or whose last reference is going, is null here.
    return qSharedPointerDynamicCast<KcAudioTrack>(
        page->second.tracks[indexOf(page->second.filed, bit)].toStrongRef());
}

void KcLiveTracks::file(const QSharedPointer<KcAudioTrack> &track)
{
    Page &page = m_pages[track->id() / pageSize];
    const quint64 bit = bitOf(track->id());
    // Only lower ids are counted, so the place is right both for replacing and for inserting.
    const auto at = page.tracks.begin() + indexOf(page.filed, bit);
    if (page.filed & bit) {
        *at = track.staticCast<QObject>();
    } else {
        page.tracks.insert(at, track.staticCast<QObject>());
        page.filed |= bit;
    }
    track->setLive();
}

QSharedPointer<sdk::library::audio::KiAudioTrack>
KcLiveTracks::resolve(const QSharedPointer<sdk::library::audio::KiAudioTrack> &track)
{
    const auto own = qSharedPointerDynamicCast<KcAudioTrack>(track);
    if (!own || own->id() == 0)
        return track;
    const QSharedPointer<KcAudioTrack> live = take(own->id(), [&own] { return own; });
    // Equal when own was live already or take() has just filed it: nothing to copy.
    if (live == own)
        return track;
    KcAudioTrackValues::takeRead(own, live);
    return live;
}

void KcLiveTracks::dropExpired()
{
    const unsigned gone = s_gone.load(std::memory_order_relaxed);
    if (gone == m_goneAtDrop)
        return;
    // Keeps the value loaded before the sweep, so a track that goes during it still causes the
    // next sweep.
    m_goneAtDrop = gone;
    for (auto page = m_pages.begin(); page != m_pages.end();) {
        std::vector<QWeakPointer<QObject>> &tracks = page->second.tracks;
        quint64 kept = 0;
        qsizetype to = 0;
        // The bits of the filed ids in order, beside their references.
        quint64 filed = page->second.filed;
        // Clearing the lowest bit keeps from in step with the ids: bits 1, 2 and 4 are met at
        // indexes 0, 1 and 2.
        for (qsizetype from = 0; filed != 0; ++from, filed &= filed - 1) {
            if (tracks[from].isNull())
                continue;
            kept |= filed & -filed; // its lowest bit
            if (to != from)
                tracks[to] = std::move(tracks[from]);
            ++to;
        }
        if (kept == 0) {
            page = m_pages.erase(page);
            continue;
        }
        if (to < qsizetype(tracks.size())) {
            tracks.resize(to);
            tracks.shrink_to_fit();
        }
        page->second.filed = kept;
        ++page;
    }
}

void KcLiveTracks::clear()
{
    // A new map gives back the bucket array too, which clear() may keep.
    m_pages = decltype(m_pages)();
}

} // namespace library::audio
