/*
 * Caches summed length and file size by playlist id: of() fills an entry on the first question,
 * and add() extends it without visiting the earlier items.
 */
#include "library/playlist/kcplaylisttotals.h"

#include "library/playlist/playlisttemplate.h"

namespace playlist
{

namespace
{

void addTo(KcPlaylistTotals::Sums &sums, const QList<KcPlaylistTotals::Item> &items)
{
    for (const KcPlaylistTotals::Item &entry : items) {
        if (readableTrack(entry)) {
            sums.length += entry->length();
            sums.fileSize += quint32(entry->fileSize());
        }
    }
}

} // namespace

const KcPlaylistTotals::Sums &KcPlaylistTotals::of(ulong id, const QList<Item> &items)
{
    auto known = m_sums.find(id);
    if (known == m_sums.end()) {
        known = m_sums.insert(id, {});
        addTo(*known, items);
    }
    return *known;
}

void KcPlaylistTotals::add(ulong id, const QList<Item> &items)
{
    // Unknown sums stay unknown: started from the appended items alone, they would miss the
    // earlier ones.
    if (const auto known = m_sums.find(id); known != m_sums.end())
        addTo(*known, items);
}

} // namespace playlist
