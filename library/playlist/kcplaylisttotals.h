#ifndef KCPLAYLISTTOTALS_H
#define KCPLAYLISTTOTALS_H

#include "sdk/playlist/kiplaylistitem.h"

#include <QList>
#include <QMap>
#include <QSharedPointer>

namespace playlist
{

// The lengths and file sizes of each playlist's items, summed once and kept
// up as an addition appends items; any other change of a list or of its
// items' tracks drops its sums, and the next question sums them again.
// Only items with a readable track count; a file size counts as unsigned
// 32-bit. GUI thread only.
class KcPlaylistTotals
{
public:
    using Item = QSharedPointer<sdk::playlist::KiPlaylistItem>;
    struct Sums {
        int length = 0; // seconds
        qint64 fileSize = 0;
    };

    // The sums of playlist id, whose items are items; summed now unless known.
    const Sums &of(ulong id, const QList<Item> &items);
    // The items were appended to playlist id: known sums grow by theirs.
    void add(ulong id, const QList<Item> &items);
    void drop(ulong id) { m_sums.remove(id); }
    void clear() { m_sums.clear(); }

private:
    QMap<ulong, Sums> m_sums;
};

} // namespace playlist

#endif // KCPLAYLISTTOTALS_H
