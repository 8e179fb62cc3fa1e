// The playlist view's pointer handling: row hot spots (switcher, stars,
// middle-button queueing), menus on right release, and drag and drop.
#include "widgets/kcplaylistwidget.h"

#include "library/playlist/kcplaylistmanager.h"
#include "library/playlist/kctrackmodel.h"
#include "library/playlist/ketrackrole.h"
#include "sdk/kclocalfilename.h"
#include "sdk/kcstreamaddress.h"
#include "sdk/playlist/kiplaylistitem.h"
#include "widgets/kcmousegestures.h"
#include "widgets/kcplaylistdelegate.h"
#include "widgets/kcplaylistproxymodel.h"
#include "widgets/kcwidgetslog.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

namespace
{

// Marks a drag that began in a playlist view. Its content is only a placeholder: the dragged rows
// stay in dragRows.
const QString TracksFormat = QStringLiteral("application/x-kestrella-tracks");

playlist::KcPlaylistManager *manager()
{
    return playlist::KcPlaylistManager::instance();
}

// Adds up the range heights without building a list of indexes: ranges over rows 2 to 4 and row 7
// give 3 + 1 = 4. A row counts once as long as no two ranges share it.
int selectedCount(const QItemSelectionModel *selection)
{
    int count = 0;
    for (const QItemSelectionRange &range : selection->selection())
        count += range.height();
    return count;
}

} // namespace

// Returns 0 if the press is not taken, and mousePressEvent() then hands it to the base class,
// which selects. pos is relative to the row's top left corner, so the areas are worked out on a
// rectangle moved to 0, 0.
int KcPlaylistWidget::pressHotSpot(const QModelIndex &index, const QRect &rect, const QPoint &pos,
                                   Qt::MouseButtons buttons)
{
    const QRect row(0, 0, rect.width(), rect.height());
    if (buttons & Qt::LeftButton) {
        if ((itemFlags & RowSwitcher) && index.data(int(KeTrackRole::Exists)).toBool() &&
            delegate->switcherArea(row).contains(pos)) {
            // The press only shows the pressed state; the track is switched on release, in
            // releaseHotSpot().
            setSwitcherState(index.row(), 2);
            return 2;
        }
        // ratingHoverValue was worked out by moveHotSpot() for ratingHoverRow alone, so on any
        // other row the press is an ordinary one.
        if ((itemFlags & RowRating) && delegate->ratingArea(row).contains(pos) &&
            index.row() == ratingHoverRow) {
            setRating(index, ratingHoverValue);
            return 2;
        }
        return 0;
    }
    // Taken even if addToQueue() refuses the row, so a middle press over a row does not change the
    // selection.
    if (buttons & Qt::MiddleButton) {
        addToQueue(index);
        return 2;
    }
    return 0;
}

// The result is a set of bits: 1 means the pointer is over the stars or the switcher, 2 means that
// something changed. mouseMoveEvent() tests bit 1 to hold back a drag.
int KcPlaylistWidget::moveHotSpot(const QModelIndex &index, const QRect &rect, const QPoint &pos,
                                  Qt::MouseButtons buttons)
{
    const QRect row(0, 0, rect.width(), rect.height());
    int result = 0;
    if (itemFlags & RowRating) {
        const QRect area = delegate->ratingArea(row);
        const int count = delegate->starCount();
        int value = 0;
        bool over = false;
        if (count != 0 && area.contains(pos)) {
            // With 5 stars on 100 pixels each is 20 wide: dx 9 gives 0, dx 10 gives 1 and dx 45
            // gives 45 / 20 + 1 = 3. The left half of the first star thus clears the rating. On
            // 104 pixels dx 103 would give 6, which min() holds at 5. max() avoids a division by
            // zero when the area is narrower than the number of stars.
            const int starWidth = std::max(1, area.width() / count);
            const int dx = pos.x() - area.left();
            value = dx < starWidth / 2 ? 0 : std::min(count, dx / starWidth + 1);
            over = true;
            result = 1;
        }
        if (index.row() != ratingHoverRow || value != ratingHoverValue) {
            result |= 2;
            if (buttons & Qt::LeftButton) {
                // Rating by dragging over the stars; a drag passing over
                // other rows leaves their ratings alone.
                if (over)
                    setRating(index, value);
            } else {
                // Both rows are repainted: the one left loses its hover stars, the one entered
                // gains them.
                const int previous = ratingHoverRow;
                ratingHoverRow = index.row();
                ratingHoverValue = value;
                repaintRow(previous);
                repaintRow(ratingHoverRow);
            }
        }
    }
    // A row whose track does not exist has no working switcher: hovering, pressing and releasing
    // all check this.
    if ((itemFlags & RowSwitcher) && index.data(int(KeTrackRole::Exists)).toBool()) {
        int state = 0;
        if (delegate->switcherArea(row).contains(pos)) {
            result |= 1;
            state = (buttons & Qt::LeftButton) ? 2 : 1;
        }
        if (index.row() != switcherRow || state != switcherState) {
            setSwitcherState(index.row(), state);
            result |= 2;
        }
    }
    return result;
}

void KcPlaylistWidget::releaseHotSpot(const QModelIndex &index, const QRect &rect, const QPoint &pos,
                                      Qt::MouseButton button)
{
    const QRect row(0, 0, rect.width(), rect.height());
    // Switching waits for the release, so moving off the switcher before letting go cancels it.
    // The state goes back to 1, since the pointer is still over it.
    if (button == Qt::LeftButton && index.data(int(KeTrackRole::Exists)).toBool() &&
        (itemFlags & RowSwitcher) && delegate->switcherArea(row).contains(pos)) {
        setSwitcherState(index.row(), 1);
        switchTrackState(index);
    }
}

// The track commands a user can choose: one row for playing, opening and
// information; any rows for queueing, removing and deleting.
void KcPlaylistWidget::enableTrackActions()
{
    const int count = selectedCount(rowSelection);
    actionPlayTrack->setEnabled(count == 1);
    actionOpenLocation->setEnabled(count == 1);
    actionShowInfo->setEnabled(count == 1);
    // The queue belongs to the playing playlist: another one's rows say why
    // they cannot join it.
    const bool queueable = isQueueShown();
    actionAddToQueue->setEnabled(count >= 1 && queueable);
    // The empty text takes away a refusal left from an earlier call.
    actionAddToQueue->setToolTip(queueable ? QString() : queueRefusal());
    actionRemoveFromPlaylist->setEnabled(count >= 1);
    actionDeleteFromDisk->setEnabled(count >= 1);
}

void KcPlaylistWidget::mousePressEvent(QMouseEvent *event)
{
    // Recorded before any return: the drag distance and the right button's menu are both measured
    // from here.
    pressPos = event->position().toPoint();
    if (isTrackList()) {
        const QModelIndex index = indexAt(pressPos);
        // A press below the last row is dropped: the selection stays and signalSelected() is not
        // sent.
        if (!index.isValid())
            return;
        const QRect rect = visualRect(index);
        if (pressHotSpot(index, rect, pressPos - rect.topLeft(), event->buttons()) == 0)
            QTreeView::mousePressEvent(event);
        // Comes after the base class, whose handling of the press may have changed the selection
        // that is counted.
        enableTrackActions();
    } else {
        QTreeView::mousePressEvent(event);
    }
    selected = true;
    Q_EMIT signalSelected();
    setFocus(Qt::OtherFocusReason);
    viewport()->update();
}

void KcPlaylistWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!isTrackList()) {
        QTreeView::mouseMoveEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return;
    const QRect rect = visualRect(index);
    // Over the switcher or the stars the pointer rates or toggles: no drag.
    if (moveHotSpot(index, rect, pos - rect.topLeft(), event->buttons()) & 1)
        return;
    // The distance is the sum of both axes: 6 across and 5 down make 11, which passes a start
    // distance of 10.
    if ((event->buttons() & Qt::LeftButton) &&
        (pos - pressPos).manhattanLength() > QApplication::startDragDistance()) {
        startTrackDrag();
        return;
    }
    // With two or more rows selected the base class is not told of the move, so it cannot alter
    // the selection before the drag distance is reached.
    if (selectedCount(rowSelection) < 2)
        QTreeView::mouseMoveEvent(event);
}

void KcPlaylistWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeView::mouseReleaseEvent(event);
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        // A right button dragged this far from its press opens no menu.
        if ((pos - pressPos).manhattanLength() >= mouseGestures->minimumLength)
            return;
        showMenu(event->globalPosition().toPoint());
        if (!isTrackList())
            return;
    }
    if (!isTrackList())
        return;
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return;
    const QRect rect = visualRect(index);
    releaseHotSpot(index, rect, pos - rect.topLeft(), event->button());
    viewport()->update();
}

// Carries the rows in two forms: file URLs for other programs, and playlist rows in dragRows for a
// drop back into this view.
void KcPlaylistWidget::startTrackDrag()
{
    const QModelIndexList rows = selectedRows();
    if (rows.isEmpty())
        return;
    dragRows.clear();
    dragRows.reserve(rows.size());
    QList<QUrl> urls;
    urls.reserve(rows.size());
    for (const QModelIndex &index : rows) {
        dragRows.append(playlistRow(index));
        urls.append(QUrl::fromLocalFile(index.data(int(KeTrackRole::File)).toString()));
    }
    auto *mime = new QMimeData;
    mime->setUrls(urls);
    mime->setData(TracksFormat, QByteArrayLiteral("1"));
    dragPlaylist = manager()->selectedPlaylist();
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    // Copy is all other programs are offered: a file manager must not move
    // the user's files away, whatever key is held. Re-ordering inside the
    // view ignores the action.
    runDrag(drag, Qt::CopyAction, Qt::CopyAction);
    // Kept until runDrag() is done, because isOwnDrag() and dropEvent() read the rows and the
    // playlist during the drag. Once they are empty, no later drag counts as this view's own.
    dragRows.clear();
    dragPlaylist = sdk::playlist::NoPlaylist;
    // The drag took the button's release: the view would stay in the drag
    // state its own move handling entered, and start a drag of its own at
    // the next move of the pointer, which the next click would end.
    setState(NoState);
}

// The format alone would also match a drag from another playlist view. Only the view that started
// it has dragRows filled; elsewhere the drop is handled as files from outside.
bool KcPlaylistWidget::isOwnDrag(const QMimeData *mime) const
{
    return mime->hasFormat(TracksFormat) && !dragRows.isEmpty();
}

// Shared by enter, move and drop, so that all three give the same answer. Copy is preferred to
// Link, and a source that offers only Move is refused.
bool KcPlaylistWidget::answerDrag(QDropEvent *event) const
{
    if (!event->mimeData()->hasUrls())
        return false;
    if (isOwnDrag(event->mimeData())) {
        event->acceptProposedAction();
        return true;
    }
    // Files of another program are added, never taken from it: a source
    // told Move would delete the user's originals.
    for (const Qt::DropAction action : {Qt::CopyAction, Qt::LinkAction}) {
        if (event->possibleActions() & action) {
            event->setDropAction(action);
            event->accept();
            return true;
        }
    }
    event->ignore();
    return false;
}

void KcPlaylistWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (!isTrackList()) {
        qCDebug(lcWidgets) << "KcPlaylistWidget::dragEnterEvent: playlistType =" << playlistType
                           << ". Unimplemented!";
        return;
    }
    answerDrag(event);
}

void KcPlaylistWidget::dragMoveEvent(QDragMoveEvent *event)
{
    if (!isTrackList()) {
        qCDebug(lcWidgets) << "KcPlaylistWidget::dragMoveEvent: playlistType =" << playlistType
                           << ". Unimplemented!";
        return;
    }
    if (answerDrag(event))
        autoScroll(event->position().toPoint());
}

void KcPlaylistWidget::autoScroll(const QPoint &pos)
{
    // The edge is a tenth of the height but at least 8 pixels. At a height of 400 it is 40: above
    // y 40 the list steps up, below y 360 it steps down. Each drag move makes one step.
    const int edge = std::max(8, viewport()->height() / 10);
    if (pos.y() < edge)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (pos.y() > viewport()->height() - edge)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

// A drag of this view's own re-orders the playlist here. Anything else is sorted into folders,
// files and missing names, and sent out as signals; this method adds nothing itself.
void KcPlaylistWidget::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (!mime->hasUrls()) {
        event->ignore();
        return;
    }
    const ulong selectedId = manager()->selectedPlaylist();
    if (isOwnDrag(mime)) {
        event->acceptProposedAction();
        // The shown playlist changed while dragging: nothing to re-order.
        if (dragPlaylist != selectedId || !isTrackList())
            return;
        // The items are fetched while dragRows still match the playlist, as the move changes the
        // row numbers.
        QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> items = manager()->itemsAt(selectedId, dragRows);
        items.removeAll(nullptr);
        rowSelection->clearSelection();
        const QModelIndex at = indexAt(event->position().toPoint());
        // A drop below the last row means the end of the list.
        int target = trackModel->rowCount();
        if (at.isValid()) {
            // Example: rows 1 and 3 dropped on row 5. Both lie above it, so the target becomes 3,
            // which is where the old row 5 stands once they are out, and they land just before it.
            target = playlistRow(at);
            // The moved rows leave first: the target shifts up by those above it.
            target -= int(std::count_if(dragRows.cbegin(), dragRows.cend(),
                                        [target](int row) { return row < target; }));
        }
        // The last possible place leaves room for the moved items: with 8 rows and 2 moved, a drop
        // at the end gives 8, held at 6.
        target = std::clamp(target, 0, int(trackModel->rowCount() - items.size()));
        if (items.isEmpty() || !manager()->moveItems(selectedId, items, target))
            return;
        // The moved items now stand together from target on.
        QList<int> rows;
        rows.reserve(items.size());
        for (int row = target; row < target + items.size(); ++row) {
            // The selection is made of shown rows, and the proxy may hide some: a moved item that
            // is not shown is left out.
            const QModelIndex shown = proxy->mapFromSource(trackModel->index(row, 0));
            if (shown.isValid())
                rows.append(shown.row());
        }
        std::sort(rows.begin(), rows.end());
        QItemSelection selection;
        // Joins neighbouring rows into ranges, which needs the sorted order: 2, 3, 4 and 7 become
        // 2 to 4 and 7 alone.
        for (int i = 0; i < rows.size();) {
            int j = i;
            while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
                ++j;
            selection.append(QItemSelectionRange(proxy->index(rows[i], 0), proxy->index(rows[j], 0)));
            i = j + 1;
        }
        rowSelection->select(selection, QItemSelectionModel::Select);
        return;
    }
    if (!answerDrag(event))
        return;
    QStringList dirs;
    QStringList files;
    QStringList missing;
    // A dropped name that is not UTF-8 keeps its bytes.
    for (const QUrl &url : mime->urls()) {
        // A stream's address goes with the files, to be added as a station.
        if (const QString address = url.toString(); KcStreamAddress::isAddress(address)) {
            files.append(address);
            continue;
        }
        // Tested after the stream addresses. A URL that gives no path is ignored, and a name that
        // exists but is neither a folder nor a file is passed over without being reported.
        const QString path = KcLocalFileName::fromUrl(url);
        if (KcLocalFileName::isDir(path))
            dirs.append(path);
        else if (KcLocalFileName::isFile(path))
            files.append(path);
        else if (!path.isEmpty() && !KcLocalFileName::exists(path))
            missing.append(path);
    }
    if (!missing.isEmpty())
        Q_EMIT signalMissingDropped(missing);
    if (!dirs.isEmpty())
        Q_EMIT signalAddDirs(dirs, false, true);
    if (!files.isEmpty())
        Q_EMIT signalAddFiles(files, false);
}
