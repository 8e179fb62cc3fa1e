/*
 * Presents the selected playlist as a flat, one-column list for views and keeps its own copy of
 * the manager's item list. The manager's signals lead either to dataChanged for rows whose content
 * changed or to follow, which compares the shown rows with the manager's list and announces the
 * smallest fitting change: rows added, removed or reordered, else a reset. Before a removal the
 * model lets go of its copy and enters a released state, in which it reports the old row count but
 * has no data, until follow takes the list back. Long refreshes are cut into slices driven by a
 * timer.
 */
#include "library/playlist/kctrackmodel.h"

#include "library/playlist/kcplaylistmanager.h"
#include "library/playlist/ketrackrole.h"
#include "library/playlist/playlisttemplate.h"
#include "sdk/library/audio/kiaudiotrack.h"
#include "sdk/library/ketracktype.h"

#include <QHash>

#include <algorithm>
#include <iterator>
#include <utility>

namespace playlist
{

namespace
{
// Rows announced as changed in one turn of the event loop.
constexpr qsizetype RefreshSlice = 2000;
} // namespace

KcTrackModel::KcTrackModel(KcPlaylistManager *manager)
    : m_manager(manager ? manager : KcPlaylistManager::instance()), firstLine{QStringLiteral("{TL}"),
                                                                              QStringLiteral(" - "),
                                                                              QStringLiteral("{AT}")},
      secondLine{QStringLiteral("{FS}"), QStringLiteral(" :: "), QStringLiteral("{SR}"),
                 QStringLiteral("{BT}")},
      m_playlist(m_manager->selectedPlaylist())
{
    take(m_manager->items(m_playlist));
    connect(m_manager, &KcPlaylistManager::signalItemsChanged, this, &KcTrackModel::onTracksChanged);
    connect(m_manager, &KcPlaylistManager::currentItemChanged, this, &KcTrackModel::onCurrentTrackChanged);
    connect(m_manager, &KcPlaylistManager::playlistDataChanged, this, &KcTrackModel::onPlaylistChanged);
    connect(m_manager, &KcPlaylistManager::playlistTracksChanged, this,
            &KcTrackModel::onPlaylistTracksChanged);
    connect(m_manager, &KcPlaylistManager::itemsAboutToBeRemoved, this,
            &KcTrackModel::onItemsAboutToBeRemoved);
    // Both signals may arrive for one change. That does no harm, as follow finds equal lists the
    // second time and announces nothing.
    connect(m_manager, &KcPlaylistManager::selectedPlaylistChanged, this, &KcTrackModel::follow);
    connect(m_manager, &KcPlaylistManager::playlistsChanged, this, &KcTrackModel::follow);
    refreshTimer.setSingleShot(true);
    // An interval of zero lets pending events run between two slices, so a long refresh does not
    // block the GUI.
    refreshTimer.setInterval(0);
    connect(&refreshTimer, &QTimer::timeout, this, &KcTrackModel::refreshSlice);
}

QModelIndex KcTrackModel::index(int row, int column, const QModelIndex &parent) const
{
    return parent.isValid() ? QModelIndex() : createIndex(row, column);
}

QModelIndex KcTrackModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int KcTrackModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // While released, the old count must stand: views may learn of vanished rows only through the
    // remove calls in takeBack.
    return int(released ? releasedCount : m_items.size());
}

int KcTrackModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant KcTrackModel::data(const QModelIndex &index, int role) const
{
    // A row outside the list gives a null item. This also covers the released state, where
    // rowCount still reports rows but the list is empty.
    const Item item = m_items.value(index.row());
    if (!item)
        return QVariant();
    const QSharedPointer<const sdk::library::audio::KiAudioTrack> track = readableTrack(item);
    if (!track)
        return QVariant();
    switch (KeTrackRole(role)) {
    case KeTrackRole::File:
        return track->file();
    case KeTrackRole::Title:
        return track->title();
    case KeTrackRole::Artist:
        return track->artist() ? QVariant(track->artist()->name()) : QVariant();
    case KeTrackRole::Album:
        return track->album() ? QVariant(track->album()->title()) : QVariant();
    case KeTrackRole::Comment:
        return track->comment();
    case KeTrackRole::Genre:
        return track->genre() ? QVariant(track->genre()->name()) : QVariant();
    case KeTrackRole::TrackNumber:
        return track->trackNumber();
    case KeTrackRole::Year:
        return track->year();
    case KeTrackRole::Length:
        // A stream has no length to show.
        return track->type() == TrackTypeStream ? QVariant() : QVariant(track->length());
    case KeTrackRole::BitRate:
        return track->bitRate();
    case KeTrackRole::SampleRate:
        return track->sampleRate();
    case KeTrackRole::Channels:
        return track->channels();
    case KeTrackRole::Rating:
        return track->rating();
    case KeTrackRole::Enabled:
        return item->enabled();
    case KeTrackRole::FirstLine: {
        bool ok = false;
        const QString text = formatTemplate(firstLine, item, &ok);
        return track->type() == TrackTypeStream && !ok ? track->station() : text;
    }
    case KeTrackRole::SecondLine:
        return item->exists() ? formatTemplate(secondLine, item) : tr("[ not found ]");
    case KeTrackRole::Playing:
        // After the current item was removed its place stays for Next to go
        // on from; the row now there is not what plays.
        return m_manager->activePlaylist() == m_playlist && index.row() == m_manager->currentIndex() &&
               item == m_manager->currentItem();
    case KeTrackRole::Exists:
        return track->exists();
    case KeTrackRole::Queue:
        return item->queue();
    default:
        return QVariant();
    }
}

Qt::ItemFlags KcTrackModel::flags(const QModelIndex &index) const
{
    // Drops are allowed on the invalid index as well, which stands for the area outside the rows,
    // so an empty playlist can take them. Only real rows can be dragged.
    Qt::ItemFlags result = QAbstractItemModel::flags(index) | Qt::ItemIsDropEnabled;
    if (index.isValid())
        result |= Qt::ItemIsDragEnabled;
    return result;
}

void KcTrackModel::relayout()
{
    // No row moves and no persistent index changes; the pair of signals makes views lay out their
    // rows afresh.
    Q_EMIT layoutAboutToBeChanged();
    Q_EMIT layoutChanged();
}

void KcTrackModel::onTracksChanged(QSet<int> tracks)
{
    for (int row : std::as_const(tracks)) {
        if (row < 0)
            continue; // "no current item"
        const QModelIndex changed = index(row, 0);
        Q_EMIT dataChanged(changed, changed);
    }
}

void KcTrackModel::onCurrentTrackChanged(int previous, int current)
{
    // The two numbers are rows of the active playlist and mean nothing for another one shown here.
    // If both are the same, the set holds the row once.
    if (m_manager->activePlaylist() == m_playlist)
        onTracksChanged({previous, current});
}

void KcTrackModel::onPlaylistChanged(ulong playlistId)
{
    if (playlistId == m_playlist || playlistId == m_manager->selectedPlaylist())
        follow();
}

void KcTrackModel::onPlaylistTracksChanged(ulong playlistId)
{
    if (playlistId != m_playlist || m_items.isEmpty())
        return;
    // An addition has ended: the copy that grew batch by batch gives back
    // its room.
    m_items.squeeze();
    // Starts the run over from the top, even when an earlier one is still under way. The first
    // slice goes out at once, the others by the timer.
    refreshFrom = 0;
    refreshSlice();
}

void KcTrackModel::onItemsAboutToBeRemoved(ulong playlistId, QList<int> rows)
{
    if (playlistId != m_playlist || released)
        return;
    // The count is taken before the list is dropped. Lists that share data are copied whole when
    // one of them changes, so letting go here spares the removal a copy on this model's account. A
    // second announcement before follow is ignored; if the counts then do not fit, follow resets.
    releasedCount = m_items.size();
    releasedRows = std::move(rows);
    m_items = {};
    released = true;
}

void KcTrackModel::refreshSlice()
{
    // Rows taken out meanwhile shorten the run; the rows of a reset need none.
    if (refreshFrom < 0 || refreshFrom >= m_items.size()) {
        refreshFrom = -1;
        return;
    }
    // With 4500 rows the slices are 0 to 1999, 2000 to 3999 and 4000 to 4499.
    const qsizetype to = std::min(m_items.size(), refreshFrom + RefreshSlice);
    Q_EMIT dataChanged(index(int(refreshFrom), 0), index(int(to) - 1, columnCount() - 1));
    refreshFrom = to;
    if (to < m_items.size())
        refreshTimer.start();
    else
        refreshFrom = -1;
}

void KcTrackModel::follow()
{
    const ulong selected = m_manager->selectedPlaylist();
    const QList<Item> now = m_manager->items(selected);
    // Each attempt returns false before it has announced anything, so the next can start from
    // untouched rows. appendRows comes first and also settles the case of equal lists.
    if (selected == m_playlist &&
        (released ? takeBack(now) : (appendRows(now) || dropRows(now) || reorderRows(now))))
        return;
    beginResetModel();
    // A slice still waiting on the timer then finds nothing to do.
    refreshFrom = -1;
    m_playlist = selected;
    released = false;
    releasedRows = {};
    take(now);
    endResetModel();
}

void KcTrackModel::take(const QList<Item> &items)
{
    m_items = items;
}

bool KcTrackModel::appendRows(const QList<Item> &now)
{
    const qsizetype shown = m_items.size();
    // The size test must come first, since std::equal reads as many entries of the new list as
    // there are shown rows.
    if (now.size() < shown || !std::equal(m_items.cbegin(), m_items.cend(), now.cbegin()))
        return false;
    if (now.size() > shown) {
        beginInsertRows(QModelIndex(), int(shown), int(now.size() - 1));
        // Copied, not shared: the manager's next append would copy the whole list.
        m_items.append(now.sliced(shown));
        endInsertRows();
    }
    return true;
}

bool KcTrackModel::dropRows(const QList<Item> &now)
{
    if (now.size() >= m_items.size())
        return false;
    // The shown rows that `now` lacks, as runs [first, last], in order.
    QList<std::pair<int, int>> runs;
    qsizetype next = 0;
    // Walks both lists together. Shown A B C D E against A D gives the runs [1, 2] and [4, 4],
    // with next ending at 2. If next stops short of the new size, the new list has an item that is
    // new or out of order, and this is no plain removal.
    for (qsizetype row = 0; row < m_items.size(); ++row) {
        if (next < now.size() && now.at(next) == m_items.at(row)) {
            ++next;
        } else if (!runs.isEmpty() && runs.last().second == row - 1) {
            runs.last().second = int(row);
        } else {
            runs.append({int(row), int(row)});
        }
    }
    if (next != now.size())
        return false;
    // From the back, so that the row numbers of the earlier runs stay valid.
    for (auto run = runs.crbegin(); run != runs.crend(); ++run) {
        beginRemoveRows(QModelIndex(), run->first, run->second);
        m_items.remove(run->first, run->second - run->first + 1);
        endRemoveRows();
    }
    return true;
}

bool KcTrackModel::takeBack(const QList<Item> &now)
{
    const auto retake = [this, &now] {
        released = false;
        releasedRows = {};
        take(now);
    };
    if (now.size() == releasedCount) {
        retake();
        return true;
    }
    // With the old items let go, the removal can be judged by its numbers only. The rows must be
    // in ascending order: the last is checked as the largest, and the runs below join a row only
    // to the one before it.
    if (releasedRows.isEmpty() || now.size() != releasedCount - releasedRows.size() ||
        releasedRows.constLast() >= releasedCount)
        return false;
    // The rows named, as runs [first, last] in order.
    QList<std::pair<int, int>> runs;
    for (int row : std::as_const(releasedRows)) {
        if (!runs.isEmpty() && runs.last().second == row - 1)
            runs.last().second = row;
        else
            runs.append({row, row});
    }
    // The last run goes first; the list is taken back before the first
    // run's removal ends, so that the rows answer again from then on.
    for (auto run = runs.crbegin(); run != runs.crend(); ++run) {
        beginRemoveRows(QModelIndex(), run->first, run->second);
        // rowCount answers from this number until the list is back, so it must shrink with each
        // run. With 10 rows and the runs [2, 3] and [7, 7] it goes to 9, and then the list of 8
        // takes over.
        releasedCount -= run->second - run->first + 1;
        if (std::next(run) == runs.crend())
            retake();
        endRemoveRows();
    }
    return true;
}

bool KcTrackModel::reorderRows(const QList<Item> &now)
{
    if (now.size() != m_items.size())
        return false;
    QHash<const sdk::playlist::KiPlaylistItem *, int> rows;
    rows.reserve(now.size());
    for (qsizetype row = 0; row < now.size(); ++row)
        rows.insert(now[row].data(), int(row));
    // With equal sizes, finding each shown item again means the same items in another order,
    // provided that an item stands only once in a list.
    for (const Item &item : std::as_const(m_items))
        if (!rows.contains(item.data()))
            return false;
    // Emitted before the persistent indexes are read, because views and proxies may create some in
    // response.
    Q_EMIT layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    // Needs the old list, so it runs before take. An index on an item that goes from row 0 to row
    // 2 is mapped to row 2, which keeps selection and current row on their items.
    for (const QModelIndex &index : before)
        after.append(this->index(rows.value(m_items.at(index.row()).data()), index.column()));
    take(now);
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged();
    return true;
}

} // namespace playlist
