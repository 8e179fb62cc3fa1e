/*
 * Presents the manager's selected playlist as a flat tree view. Rows come from a track model or a
 * folder model, pass through one sorting and filtering proxy, and are painted by a delegate that
 * keeps rendered rows by view row number, so whatever changes or shifts a row has to clear that
 * cache. View rows and playlist rows differ once the proxy sorts or filters; indexes are mapped
 * back to the source before the manager is asked for an item. Each selection change is stored
 * under the selected playlist and put back when that playlist is shown again. Painting goes in
 * layers: background and edge pictures, then rows, then progress.
 */
#include "widgets/kcplaylistwidget.h"

#include "library/audio/kcaudiolibrary.h"
#include "library/playlist/kcplaylistmanager.h"
#include "library/playlist/kctrackmodel.h"
#include "library/playlist/ketrackrole.h"
#include "sdk/library/audio/kiaudiotrack.h"
#include "sdk/playlist/kiplaylistitem.h"
#include "skins/keskinpixmaprole.h"
#include "skins/keskinproperty.h"
#include "widgets/kcfilesystemlistmodel.h"
#include "widgets/kcmousegestures.h"
#include "widgets/kcplaylistdelegate.h"
#include "widgets/kcplaylistproxymodel.h"
#include "widgets/kcprogresspainter.h"
#include "widgets/kcwidgetslog.h"

#include <QApplication>
#include <QCommonStyle>
#include <QDesktopServices>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPaintEvent>
#include <QProcess>
#include <QScrollBar>
#include <QStorageInfo>

namespace
{

const QString TracksFormat = QStringLiteral("application/x-kestrella-tracks");

playlist::KcPlaylistManager *manager()
{
    return playlist::KcPlaylistManager::instance();
}

// A QColor is taken as it is, and another valid value is read as a number with alpha in the top
// byte: 0x80FF0000 gives red with alpha 128. A value that does not convert to a number reads as 0,
// fully transparent; a missing property gives an invalid colour.
QColor colorValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QColor)
        return value.value<QColor>();
    return value.isValid() ? QColor::fromRgba(value.toUInt()) : QColor();
}

// The desktop's file manager, through xdg-open, else through GIO's "gio
// open" (a desktop without xdg-utils).
bool openFolder(const QUrl &url)
{
    // The second program is tried only when the first call reports failure. A true result from
    // startDetached means that the process started, not that a folder window opened.
    return QDesktopServices::openUrl(url) ||
           QProcess::startDetached(QStringLiteral("gio"), {QStringLiteral("open"), url.toString()});
}

} // namespace

// Both source models live as long as the view, and bindSource puts one of them behind the proxy.
// rowSelection is built from proxy, so proxy must stay declared before it in the class: members
// are initialised in declaration order.
KcPlaylistWidget::KcPlaylistWidget(QWidget *parent)
    : QTreeView(parent), openUrl(openFolder),
      runDrag([](QDrag *drag, Qt::DropActions offered, Qt::DropAction proposed) {
          drag->exec(offered, proposed);
      }),
      fileSystemModel(new KcFileSystemListModel), trackModel(new playlist::KcTrackModel),
      proxy(new KcPlaylistProxyModel(this)), rowSelection(new QItemSelectionModel(proxy, this))
{
    proxy->setFilterRole(int(KeTrackRole::FirstLine));
    proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    // setStyle does not take ownership, so the pointer is kept and the destructor deletes the
    // style.
    viewStyle = new QCommonStyle;
    setStyle(viewStyle);
    setModel(proxy);
    // setModel has just created a selection model of its own, and setSelectionModel does not
    // delete the one it replaces. It has to be fetched before the swap, while the view still
    // returns it.
    QItemSelectionModel *created = QTreeView::selectionModel();
    setSelectionModel(rowSelection);
    delete created;

    setHeaderHidden(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // A press on a selected row keeps the selection, so that it can be dragged.
    setDragEnabled(true);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setIndentation(0);
    setRootIsDecorated(false);

    mouseGestures = new KcMouseGestures(this);
    mouseGestures->enabled = true;
    mouseGestures->buttons = Qt::RightButton;

    progressPainter = new KcProgressPainter(this);
    progressPainter->setWidget(viewport());
    progressPainter->expireSeconds = 10000;

    // Has to exist before bindSource runs, because updateRowPolicy asks it for the row picture.
    delegate = new KcPlaylistDelegate(rowSelection, this);
    setItemDelegate(delegate);
    // With no selected playlist the type stays 0 and the proxy has no source until
    // onChangeSelectedPlaylist binds one.
    if (const auto shown = manager()->playlist(manager()->selectedPlaylist()))
        bindSource(shown->type());
    buildMenus();

    connect(this, &QAbstractItemView::doubleClicked, this, &KcPlaylistWidget::onPlayTrackByIndex);
    connect(manager(), &playlist::KcPlaylistManager::selectedPlaylistChanged, this,
            &KcPlaylistWidget::onChangeSelectedPlaylist);
    connect(manager(), &playlist::KcPlaylistManager::playlistsChanged, this,
            &KcPlaylistWidget::onPlaylistsChanged);
    connect(mouseGestures, &KcMouseGestures::activated, this, &KcPlaylistWidget::onMouseGestures);
    // A row's look depends on whether it is selected, so kept pictures go stale here.
    // restoreSelection blocks this signal, which is why onChangeSelectedPlaylist clears the cache
    // itself.
    connect(rowSelection, &QItemSelectionModel::selectionChanged, delegate, &KcPlaylistDelegate::clearCache);
    connect(rowSelection, &QItemSelectionModel::selectionChanged, this,
            &KcPlaylistWidget::onSelectionChanged);
    connect(manager(), &playlist::KcPlaylistManager::currentItemChanged, delegate,
            &KcPlaylistDelegate::clearCache);
    // Sorting and filtering give view row numbers to other tracks. This also covers a filter pass
    // that ends some time after slotSetFilter has returned.
    connect(proxy, &QAbstractItemModel::layoutChanged, delegate, &KcPlaylistDelegate::clearCache);
    connect(proxy, &QAbstractItemModel::modelReset, delegate, &KcPlaylistDelegate::clearCache);
    // Rows that come or go shift the rows below them.
    connect(proxy, &QAbstractItemModel::rowsInserted, delegate, &KcPlaylistDelegate::clearCache);
    connect(proxy, &QAbstractItemModel::rowsRemoved, delegate, &KcPlaylistDelegate::clearCache);
    connect(proxy, &QAbstractItemModel::dataChanged, delegate,
            [this](const QModelIndex &from, const QModelIndex &to) {
                // Both ends of the range are included, and rows outside it keep their pictures.
                for (int row = from.row(); row <= to.row(); ++row)
                    delegate->forgetRow(row);
            });
}

// The order matters: the view lets go of the proxy first, then the selection model and the proxy
// go, and only then the source models the proxy reads from. As children of the view, rowSelection
// and proxy would otherwise outlive those models.
KcPlaylistWidget::~KcPlaylistWidget()
{
    delete contextMenu;
    setModel(nullptr);
    delete rowSelection;
    delete proxy;
    delete trackModel;
    delete fileSystemModel;
    delete viewStyle;
}

QSortFilterProxyModel *KcPlaylistWidget::proxyModel() const
{
    return proxy;
}

// The source is swapped only when the other model is needed, so going from type 1 to type 2 keeps
// the track model in place. A type that is neither a track list nor a folder listing is recorded
// but leaves the source alone.
void KcPlaylistWidget::bindSource(int type)
{
    if (showsTracks(type) && proxy->sourceModel() != trackModel)
        proxy->setSourceModel(trackModel);
    else if (type == PlaylistTypeFilesystem && proxy->sourceModel() != fileSystemModel)
        proxy->setSourceModel(fileSystemModel);
    playlistType = type;
    updateRowPolicy();
}

// Runs again after a change of source, row flags or skin.
void KcPlaylistWidget::updateRowPolicy()
{
    // With a row picture every row has its height: the view asks once.
    setUniformRowHeights(delegate->hasRowPicture());
}

void KcPlaylistWidget::onChangeSelectedPlaylist(ulong id)
{
    const auto shown = manager()->playlist(id);
    if (!shown)
        return;
    // Binding comes before restoreSelection: a new source resets the proxy, which empties the
    // selection, and the saved runs must be applied to the new rows.
    if (shown->type() != playlistType)
        bindSource(shown->type());
    // Needed even when the source stays the same, since the same row numbers now stand for another
    // playlist's tracks and the restored selection sends no signal.
    delegate->clearCache();
    restoreSelection();
}

void KcPlaylistWidget::onPlaylistsChanged()
{
    // The predicate is true for an owner whose playlist the manager still has. Owners are the
    // playlist ids that tracksProgress stores in its records.
    progressPainter->removeOwners([](quint64 owner) { return !manager()->playlist(ulong(owner)).isNull(); });
}

QItemSelection KcPlaylistWidget::runsSelection(const QList<QPair<int, int>> &runs) const
{
    QItemSelection selection;
    const int rows = proxy->rowCount();
    for (const auto &[first, last] : runs) {
        // With 10 rows, the runs 2-4, 8-12 and 10-11 become 2-4 and 8-9: a run that starts past
        // the end is dropped, and one that reaches past it is cut at the last row.
        if (first >= rows)
            continue;
        selection.append(
            QItemSelectionRange(proxy->index(first, 0), proxy->index(std::min(last, rows - 1), 0)));
    }
    return selection;
}

QList<QPair<int, int>> KcPlaylistWidget::selectedRuns() const
{
    QList<QPair<int, int>> runs;
    for (const QItemSelectionRange &range : rowSelection->selection())
        runs.append({range.top(), range.bottom()});
    // The selection holds its ranges in no useful order, and the merge below compares each run
    // only with the last merged one, so they must be sorted by first row.
    std::sort(runs.begin(), runs.end());
    QList<QPair<int, int>> merged;
    for (const auto &run : std::as_const(runs)) {
        // The + 1 joins runs that merely touch: 0-2, 3-4 and 5-7 become 0-7. The maximum keeps the
        // longer end when a run lies inside the one before, as 2-3 does in 0-9.
        if (!merged.isEmpty() && run.first <= merged.last().second + 1)
            merged.last().second = std::max(merged.last().second, run.second);
        else
            merged.append(run);
    }
    return merged;
}

void KcPlaylistWidget::restoreSelection()
{
    // A playlist without a saved selection yields no runs, and ClearAndSelect then leaves nothing
    // selected.
    const QItemSelection selection = runsSelection(savedSelections.value(manager()->selectedPlaylist()));
    {
        // Unblocked, the change would reach onSelectionChanged and overwrite the saved runs with
        // ones clipped to the present row count.
        const QSignalBlocker blocker(rowSelection);
        rowSelection->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    // The view does not hear of the blocked change, so the repaint has to be asked for.
    viewport()->update();
}

void KcPlaylistWidget::onSelectionChanged()
{
    // Stored as view rows under the playlist selected at this moment; restoreSelection reads them
    // back by the same key.
    savedSelections.insert(manager()->selectedPlaylist(), selectedRuns());
}

QModelIndexList KcPlaylistWidget::selectedRows() const
{
    return rowSelection->selectedRows(0);
}

// If sorting shows playlist row 7 at the top, view row 0 gives 7. An invalid index gives -1.
int KcPlaylistWidget::playlistRow(const QModelIndex &index) const
{
    return proxy->mapToSource(index).row();
}

// The result follows the selection order and the proxy's mapping, so it need not be ascending.
QList<int> KcPlaylistWidget::selectedPlaylistRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : selectedRows())
        rows.append(playlistRow(index));
    return rows;
}

// Looks the item up in the selected playlist, so index must come from the proxy while that
// playlist is shown.
QSharedPointer<sdk::playlist::KiPlaylistItem> KcPlaylistWidget::itemAt(const QModelIndex &index) const
{
    return manager()->item(manager()->selectedPlaylist(), playlistRow(index));
}

QSharedPointer<sdk::playlist::KiPlaylistItem> KcPlaylistWidget::itemToPlay() const
{
    if (!isTrackList())
        return {};
    const QList<QPair<int, int>> runs = selectedRuns();
    // The runs are sorted, so the first one starts at the topmost selected row: 4-6 and 9-9 give
    // row 4. In an empty list row 0 has no valid index, and the result is null.
    const QModelIndex index = proxy->index(runs.isEmpty() ? 0 : runs.first().first, 0);
    return index.isValid() ? itemAt(index) : nullptr;
}

void KcPlaylistWidget::repaintRow(int row)
{
    if (row < 0)
        return;
    // The kept picture must go before the update, or the next paint would reuse it.
    delegate->forgetRow(row);
    viewport()->update(visualRect(proxy->index(row, 0)));
}

void KcPlaylistWidget::setItemFlags(int flags)
{
    itemFlags = flags;
    // For a folder listing the flags are only stored; bindSource updates the row policy when a
    // track list is shown again.
    if (!isTrackList())
        return;
    updateRowPolicy();
    trackModel->relayout();
}

void KcPlaylistWidget::setFirstLineTemplate(const QStringList &parts)
{
    trackModel->setFirstLineTemplate(parts);
    // The proxy filters on the first line, so its kept texts were made with the old template. They
    // are dropped after the new one is set, so that the next read formats them anew.
    proxy->clearTextCache();
}

void KcPlaylistWidget::setSecondLineTemplate(const QStringList &parts)
{
    trackModel->setSecondLineTemplate(parts);
}

void KcPlaylistWidget::setSecondLineAlpha(int alpha)
{
    delegate->setSecondLineAlpha(alpha);
    trackModel->relayout();
}

void KcPlaylistWidget::slotSetFilter(QString filter)
{
    delegate->clearCache();
    proxy->setNeedle(filter);
}

void KcPlaylistWidget::onSetSortRole(int role)
{
    if (role == -1) {
        // Column -1 puts the proxy back into source order.
        proxy->sort(-1);
        return;
    }
    // The proxy's lessThan compares values of this role, and it discards its kept sort keys when
    // it finds that the role has changed.
    proxy->setSortRole(role);
    proxy->sort(0, Qt::AscendingOrder);
}

void KcPlaylistWidget::slotMoveToCurrentTrack()
{
    if (!isTrackList())
        return;
    const int current = manager()->currentIndex();
    if (current == -1) {
        if (proxy->rowCount() > 0)
            scrollTo(proxy->index(0, 0));
    } else if (isVisible()) {
        // The current index is a playlist row and has to be mapped to a view row. A track hidden
        // by the filter maps to an invalid index, and the view does not scroll.
        scrollTo(proxy->mapFromSource(trackModel->index(current, 0)));
    }
}

void KcPlaylistWidget::slotSelectTracks(int type)
{
    const int rows = proxy->rowCount();
    // Covers the rows the proxy shows, so rows that are filtered out take no part. As one range it
    // also changes the selection in a single step: inverting 1-2 among rows 0-4 leaves 0, 3 and 4.
    const QItemSelection all =
        rows > 0 ? QItemSelection(proxy->index(0, 0), proxy->index(rows - 1, 0)) : QItemSelection();
    switch (TrackSelection(type)) {
    case TrackSelection::None:
        rowSelection->clearSelection();
        break;
    case TrackSelection::All:
        if (rows > 0)
            rowSelection->select(all, QItemSelectionModel::ClearAndSelect);
        break;
    case TrackSelection::Invert:
        if (rows > 0)
            rowSelection->select(all, QItemSelectionModel::Toggle);
        break;
    default:
        break;
    }
}

void KcPlaylistWidget::tracksProgress(ulong playlistId, int totalFiles, int processedFiles, QString comment,
                                      Qt::HANDLE threadId)
{
    // The thread handle is passed as the record's number, so additions running in two threads
    // report under different numbers.
    progressPainter->setProgress(quintptr(threadId),
                                 KcProgressRecord{totalFiles, processedFiles, comment, quint64(playlistId)});
}

void KcPlaylistWidget::onPlayTrackByIndex(QModelIndex index)
{
    if (!index.isValid() || playlistType <= 0)
        return;
    const ulong selectedId = manager()->selectedPlaylist();
    if (isTrackList()) {
        // The playlist becomes the active one before the signal goes out, so that receivers
        // already find it active.
        if (selectedId != manager()->activePlaylist())
            manager()->setActivePlaylist(selectedId);
        const auto item = manager()->item(selectedId, playlistRow(index));
        if (!item) {
            qCWarning(lcWidgets) << "KcPlaylistWidget::onPlayTrackByIndex: track not found!";
            return;
        }
        Q_EMIT currentTrackChanged(item);
    } else if (isFileSystem()) {
        if (KcFileSystemListModel::isDir(index)) {
            fileSystemModel->moveByIndex(proxy->mapToSource(index));
        } else if (KcFileSystemListModel::isFile(index)) {
            if (selectedId != manager()->activePlaylist())
                manager()->setActivePlaylist(selectedId);
            // Emptying the playlist first makes the added file its item 0, the one
            // onFinishAddTrack starts.
            manager()->clearPlaylist(selectedId);
            // Connected before addFile so that an early finish is not missed. The unique
            // connection keeps a second double-click during a running addition from starting the
            // track twice.
            connect(manager(), &playlist::KcPlaylistManager::tracksAdditionFinished, this,
                    &KcPlaylistWidget::onFinishAddTrack, Qt::UniqueConnection);
            manager()->addFile(selectedId, KcFileSystemListModel::filePath(index));
        }
    }
}

void KcPlaylistWidget::onFinishAddTrack(ulong playlistId)
{
    // Another playlist's addition may finish first; returning here leaves the connection in place
    // for the one awaited.
    if (playlistId != manager()->activePlaylist())
        return;
    const auto added = manager()->playlist(playlistId);
    if (!added || added->type() != PlaylistTypeFilesystem)
        return;
    if (const auto item = manager()->item(playlistId, 0))
        Q_EMIT currentTrackChanged(item);
    // One start per request: without this, later additions to the folder playlist would start
    // playing too. It also runs when the addition brought no item.
    disconnect(manager(), &playlist::KcPlaylistManager::tracksAdditionFinished, this,
               &KcPlaylistWidget::onFinishAddTrack);
}

void KcPlaylistWidget::onMouseGestures(int gesture)
{
    const QList<ulong> ids = manager()->playlists().keys();
    const qsizetype at = ids.indexOf(manager()->selectedPlaylist());
    if (at < 0)
        return;
    // With ids 1, 4, 9 and 4 selected, a left stroke selects 9 and a right stroke 1. There is no
    // wrap at either end, and the signal goes out before the selection changes.
    if (gesture == int(KcMouseGestures::Gesture::Left) && at + 1 < ids.size()) {
        Q_EMIT signalPreviousPlaylist();
        manager()->setSelectedPlaylist(ids.at(at + 1));
    } else if (gesture == int(KcMouseGestures::Gesture::Right) && at > 0) {
        Q_EMIT signalNextPlaylist();
        manager()->setSelectedPlaylist(ids.at(at - 1));
    }
}

void KcPlaylistWidget::applySkin()
{
    const QRect margins = KaSkinable::property(SkinPropertyMargins).toRect();
    // The rectangle serves as four plain numbers: corners (5, 20) and (12, 10) mean left 5, top
    // 20, right 12 and bottom 10.
    setViewportMargins(margins.left(), margins.top(), margins.right(), margins.bottom());
    QPalette transparent = palette();
    // An opaque base would cover the background and edges that paintEvent draws beneath the rows.
    transparent.setBrush(QPalette::All, QPalette::Base, QBrush(Qt::transparent));
    setPalette(transparent);
    delegate->readSkin();
    // An invalid size never equals the view's, so the next paintEdges renders the new skin's
    // pictures even if the view was not resized.
    edgeSize = QSize();
    updateRowPolicy();
    trackModel->relayout();
    progressPainter->font = KcColoredFont(KaSkinable::property(SkinPropertyFontProgress).toString());
    progressPainter->backgroundBrush =
        QBrush(colorValue(KaSkinable::property(SkinPropertyColorProgressBackground)));
    progressPainter->chunkBrush = QBrush(colorValue(KaSkinable::property(SkinPropertyColorProgress)));
    progressPainter->framePen = QPen(colorValue(KaSkinable::property(SkinPropertyColorProgressBorder)));
    // In editing mode a sample record at 73 of 100 makes the progress colours visible without a
    // running addition.
    if (isEditing()) {
        progressPainter->removeFinished = false;
        progressPainter->setProgress(
            0, KcProgressRecord{100, 73, tr("Reading..."), quint64(manager()->selectedPlaylist())});
    }
    viewport()->update();
}

// The scaled pictures are rendered once per view size and then only drawn. Header and footer take
// the full width, and the sides fill what is between: at 300x400 with a 30 high header and a 20
// high footer, top is 30, bottom is 380 and the sides are 350 high.
void KcPlaylistWidget::paintEdges(QPainter &painter)
{
    const QSize size = this->size();
    if (size != edgeSize) {
        edgeSize = size;
        int top = 0;
        int bottom = size.height();
        auto render = [this](int role, QSize target, QPixmap &out) {
            const QPixmap *source = pixmap(role);
            // Cleared first, so that a picture the new skin lacks, or one with no room, does not
            // linger from the last rendering.
            out = QPixmap();
            if (!source || source->isNull() || target.isEmpty())
                return;
            out = QPixmap(target);
            // A new pixmap's contents are undefined, and transparent parts of the skin picture
            // would let them show.
            out.fill(Qt::transparent);
            renderPixmap(role, &out);
        };
        if (const QPixmap *header = pixmap(SkinPixmapHeader); header && !header->isNull())
            top = header->height();
        if (const QPixmap *footer = pixmap(SkinPixmapFooter); footer && !footer->isNull())
            bottom = size.height() - footer->height();
        render(SkinPixmapHeader, QSize(size.width(), top), edges[0]);
        render(SkinPixmapFooter, QSize(size.width(), size.height() - bottom), edges[1]);
        const QPixmap *left = pixmap(SkinPixmapLeft);
        const QPixmap *right = pixmap(SkinPixmapRight);
        render(SkinPixmapLeft, QSize(left ? left->width() : 0, bottom - top), edges[2]);
        render(SkinPixmapRight, QSize(right ? right->width() : 0, bottom - top), edges[3]);
    }
    // A missing header has height 0, so the sides then start at the top.
    const int top = edges[0].height();
    if (!edges[0].isNull())
        painter.drawPixmap(0, 0, edges[0]);
    if (!edges[1].isNull())
        painter.drawPixmap(0, edgeSize.height() - edges[1].height(), edges[1]);
    if (!edges[2].isNull())
        painter.drawPixmap(0, top, edges[2]);
    if (!edges[3].isNull())
        painter.drawPixmap(edgeSize.width() - edges[3].width(), top, edges[3]);
}

void KcPlaylistWidget::paintEvent(QPaintEvent *event)
{
    {
        // This painter must end before the base class opens its own on the viewport, as a device
        // takes only one active painter at a time.
        QPainter painter(viewport());
        painter.fillRect(event->rect(), colorValue(KaSkinable::property(SkinPropertyColorBackground)));
        paintEdges(painter);
    }
    QTreeView::paintEvent(event);
    QPainter painter(viewport());
    progressPainter->paint(&painter, quint64(manager()->selectedPlaylist()));
}

void KcPlaylistWidget::resizeEvent(QResizeEvent *event)
{
    // The model stays: the scroll position, the current row and the
    // selection survive, and row heights do not depend on the width.
    delegate->clearCache();
    QTreeView::resizeEvent(event);
}

void KcPlaylistWidget::leaveEvent(QEvent *event)
{
    QTreeView::leaveEvent(event);
    const int previous = ratingHoverRow;
    // The hover state is reset before the repaint, so that the row is rendered without it. If no
    // row was hovered, previous is -1 and repaintRow returns at once.
    ratingHoverRow = -1;
    ratingHoverValue = 0;
    repaintRow(previous);
}

void KcPlaylistWidget::changeEvent(QEvent *event)
{
    // Other changes, such as the style set in the constructor before the menus are built, must not
    // touch the actions.
    if (event->type() == QEvent::LanguageChange)
        retranslateActions();
    QTreeView::changeEvent(event);
}
