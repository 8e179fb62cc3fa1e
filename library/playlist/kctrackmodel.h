#ifndef KCTRACKMODEL_H
#define KCTRACKMODEL_H

#include "library/playlist/ketrackrole.h"
#include "sdk/playlist/kiplaylistitem.h"

#include <QAbstractItemModel>
#include <QList>
#include <QSet>
#include <QSharedPointer>
#include <QStringList>
#include <QTimer>

#include <utility>

namespace playlist
{

class KcPlaylistManager;

// The items of the playlist manager's selected playlist as a flat list with
// one column. Rows answer the roles of KeTrackRole (track values, the item's
// state and two text lines formatted from display templates); every other
// role is invalid. GUI thread only.
//
// The model shows the item list as the manager last announced it (a copy of
// its own, taken when it shows a list anew) and follows the manager's
// announcements of a changed list: items added at the end arrive as inserted
// rows, items taken out as removed rows (one removal per run of neighbouring
// rows), a new order of the same items as a layout change that keeps
// persistent indexes on their items, and any other change (another playlist
// selected, the lists read anew) as a reset. Before the manager takes rows
// out of the shown list (itemsAboutToBeRemoved), the model lets go of the
// list and keeps the rows named, so that the list the manager shares is
// edited in place instead of copied; until the announcement that follows,
// rows answer no data.
// The manager announces an addition's items about ten times a second, so a
// view's work follows the rows added, not the size of the list. When an
// addition's tracks have been read, every row is announced as changed a slice
// of rows per turn of the event loop: a view's work for one announcement
// follows the rows in it.
class KcTrackModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    // Follows manager (the program's manager when none is given).
    explicit KcTrackModel(KcPlaylistManager *manager = nullptr);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The split templates of the two text lines (KeTrackRole::FirstLine and
    // SecondLine); the next paint shows them, no signal is emitted.
    void setFirstLineTemplate(const QStringList &pieces) { firstLine = pieces; }
    void setSecondLineTemplate(const QStringList &pieces) { secondLine = pieces; }
    // Makes views lay out and paint every row again.
    void relayout();

private Q_SLOTS:
    void onTracksChanged(QSet<int> tracks);
    void onCurrentTrackChanged(int previous, int current);
    void onPlaylistChanged(ulong playlistId);
    void onPlaylistTracksChanged(ulong playlistId);
    void onItemsAboutToBeRemoved(ulong playlistId, QList<int> rows);
    // Brings the rows in step with the manager's selected playlist.
    void follow();
    // Announces the next slice of the rows to refresh as changed.
    void refreshSlice();

private:
    using Item = QSharedPointer<sdk::playlist::KiPlaylistItem>;

    // Each answers false, changing nothing, when `now` is no such change of
    // the shown list.
    bool appendRows(const QList<Item> &now);
    bool dropRows(const QList<Item> &now);
    bool reorderRows(const QList<Item> &now);
    // After the list was let go: the rows named removed, or the same rows
    // taken back when the removal did not happen.
    bool takeBack(const QList<Item> &now);
    // Shows items, shared with the manager until either side changes its
    // list: the first change copies it once, and from then on each list is
    // edited in place, so taking one row out of a long list moves entries
    // instead of copying every item pointer. A large playlist just read is
    // held once, not twice, until then.
    void take(const QList<Item> &items);

    KcPlaylistManager *m_manager;
    QStringList firstLine;
    QStringList secondLine;
    ulong m_playlist;
    QList<Item> m_items;
    // While the list is let go (m_items empty): the rows shown and the rows
    // about to be removed.
    bool released = false;
    qsizetype releasedCount = 0;
    QList<int> releasedRows;
    // The first row still to be announced by refreshSlice(); -1 for none.
    qsizetype refreshFrom = -1;
    QTimer refreshTimer;
};

} // namespace playlist

#endif // KCTRACKMODEL_H
