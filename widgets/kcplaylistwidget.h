#ifndef KCPLAYLISTWIDGET_H
#define KCPLAYLISTWIDGET_H

#include "sdk/playlist/keplaylisttype.h"
#include "sdk/playlist/kiplaylist.h"
#include "widgets/kaskinable.h"

#include <QItemSelection>
#include <QMap>
#include <QPixmap>
#include <QSharedPointer>
#include <QStringList>
#include <QTreeView>

#include <functional>

class KcFileSystemListModel;
class KcMouseGestures;
class KcPlaylistDelegate;
class KcPlaylistProxyModel;
class KcProgressPainter;
class KcSkinElement;
class QCommonStyle;
class QDrag;
class QDropEvent;
class QMenu;
class QMimeData;
class QSortFilterProxyModel;

namespace playlist
{
class KcTrackModel;
}

namespace sdk::playlist
{
class KiPlaylistItem;
}

// The skinned list of the playlist window: the playlist the manager has
// selected, as a track list (types 1 and 2) or a browsable folder listing
// (type 3). It plays, queues, rates, enables, removes and deletes tracks,
// sorts and filters, remembers each playlist's selection, switches playlists
// with right-button strokes, drags tracks out and in, and draws the progress
// of running additions over the list. It reaches the GUI engine only
// through its signals. GUI thread only.
class KcPlaylistWidget : public QTreeView, public KaSkinable
{
    Q_OBJECT
    Q_INTERFACES(KaSkinable)
    friend class KcPlaylistDelegate;

public:
    explicit KcPlaylistWidget(QWidget *parent = nullptr);
    ~KcPlaylistWidget() override;

    using KaSkinable::property;
    using KaSkinable::setProperty;
    using QObject::property;
    using QObject::setProperty;

    // What each row shows: bits of setItemFlags.
    enum RowFlag {
        RowFirstLine = 0x1,  // the first text line: every row shows it
        RowSecondLine = 0x2, // the second text line, and the taller row picture
        RowPlayTime = 0x4,   // the play time at the right of the first line
        RowRating = 0x8,     // the rating stars in the second line
        RowSwitcher = 0x10,  // the enable switcher at the left of the row
    };
    // The rows slotSelectTracks selects.
    enum class TrackSelection { None = 1, All = 2, Invert = 3 };

    void applySkin() override;

    // RowFlag bits.
    void setItemFlags(int flags);
    // The split display templates of the two text lines; nothing repaints.
    void setFirstLineTemplate(const QStringList &parts);
    void setSecondLineTemplate(const QStringList &parts);

    // Row commands; index is a view index.
    void addToQueue(const QModelIndex &index);
    void setRating(const QModelIndex &index, int value);
    void setSwitcherState(int row, int state);
    void switchTrackState(const QModelIndex &index);

    QSortFilterProxyModel *proxyModel() const;
    KcPlaylistDelegate *rowDelegate() const { return delegate; }
    KcProgressPainter *progress() const { return progressPainter; }
    QMenu *trackMenu() const { return contextMenu; }
    QMenu *folderMenu() const { return fileSystemMenu; }
    int shownType() const { return playlistType; }
    // What Play starts when nothing is current: the topmost selected row of
    // the shown track list, else its topmost row; null when it shows no
    // track (empty, or a folder listing).
    QSharedPointer<sdk::playlist::KiPlaylistItem> itemToPlay() const;

    // Opens a folder in the desktop's file manager; false when no program
    // to open it was found. Replaced by tests.
    std::function<bool(const QUrl &url)> openUrl;
    // Runs a drag of tracks out of the view; replaced by tests.
    std::function<void(QDrag *drag, Qt::DropActions offered, Qt::DropAction proposed)> runDrag;

Q_SIGNALS:
    void signalAddFiles(QStringList files, bool clear);
    void signalAddDirs(QStringList dirs, bool clear, bool recursive);
    // Dropped local paths that name neither a file nor a folder.
    void signalMissingDropped(QStringList paths);
    void currentTrackChanged(QSharedPointer<sdk::playlist::KiPlaylistItem> item);
    void signalPlaylistItemUpdated(QSharedPointer<sdk::playlist::KiPlaylistItem> item);
    void signalSelected();
    void signalNextPlaylist();
    void signalPreviousPlaylist();
    void signalPlayFile(QString file);
    void signalShowTrackInfo(QSharedPointer<sdk::playlist::KiPlaylistItem> item);
    void signalStopPlaying();

public Q_SLOTS:
    void slotRemoveSelected();
    void slotSetFilter(QString filter);
    void slotMoveToCurrentTrack();
    // type: a TrackSelection as an int.
    void slotSelectTracks(int type);
    void tracksProgress(ulong playlistId, int totalFiles, int processedFiles, QString comment,
                        Qt::HANDLE threadId);
    void setMenuSkin(KcSkinElement *skinElement);
    void setSecondLineAlpha(int alpha);
    // -1 the playlist's own order; a track role sorts ascending by it.
    void onSetSortRole(int role);

private Q_SLOTS:
    void onPlayTrackByIndex(QModelIndex index);
    void onMouseGestures(int gesture);
    void onChangeSelectedPlaylist(ulong id);
    void onFinishAddTrack(ulong playlistId);
    void onChangeLocation();
    void onAddToPlaylist();
    void onTriggerActionPlayTrack();
    void onTriggerActionAddToQueue();
    void onTriggerActionRemoveFromPlaylist();
    void onTriggerActionDeleteFromDisk();
    void onTriggerActionOpenLocation();
    void onTriggerActionShowInfo();
    void onSelectionChanged();
    void onPlaylistsChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // An audio playlist is shown as a track list, and so is type 2, which
    // the view treats like it.
    static bool showsTracks(int type) { return type == PlaylistTypeAudio || type == 2; }
    bool isTrackList() const { return showsTracks(playlistType); }
    bool isFileSystem() const { return playlistType == PlaylistTypeFilesystem; }
    void bindSource(int type);
    void buildMenus();
    void retranslateActions();
    void restoreSelection();
    // The selected view rows as sorted, merged runs [first, last].
    QList<QPair<int, int>> selectedRuns() const;
    // The runs as a selection, clipped to the rows there are.
    QItemSelection runsSelection(const QList<QPair<int, int>> &runs) const;
    void updateRowPolicy();
    // The selected view rows, column 0, in selection order.
    QModelIndexList selectedRows() const;
    // Playlist rows of the selected view rows.
    QList<int> selectedPlaylistRows() const;
    int playlistRow(const QModelIndex &index) const;
    QSharedPointer<sdk::playlist::KiPlaylistItem> itemAt(const QModelIndex &index) const;
    void removeRows(ulong playlistId, QList<int> rows, bool stopPlaying);
    void repaintRow(int row);
    int pressHotSpot(const QModelIndex &index, const QRect &rect, const QPoint &pos,
                     Qt::MouseButtons buttons);
    int moveHotSpot(const QModelIndex &index, const QRect &rect, const QPoint &pos, Qt::MouseButtons buttons);
    void releaseHotSpot(const QModelIndex &index, const QRect &rect, const QPoint &pos,
                        Qt::MouseButton button);
    void startTrackDrag();
    // Whether mime is a drag of this view's own rows (a re-order).
    bool isOwnDrag(const QMimeData *mime) const;
    // Accepts a drag of URLs: this view's own rows with the action proposed,
    // files of another program as a Copy, else as a Link; a source that
    // offers neither is refused. Whether it was accepted.
    bool answerDrag(QDropEvent *event) const;
    void autoScroll(const QPoint &pos);
    void paintEdges(QPainter &painter);
    void showMenu(const QPoint &globalPos);
    void enableTrackActions();
    // Whether the shown playlist is a track list whose rows can be queued:
    // the queue belongs to the active playlist.
    bool isQueueShown() const;
    // Why rows of the shown playlist cannot be queued.
    static QString queueRefusal();

    KcFileSystemListModel *fileSystemModel;
    playlist::KcTrackModel *trackModel;
    KcPlaylistProxyModel *proxy;
    QItemSelectionModel *rowSelection;
    KcMouseGestures *mouseGestures;
    int itemFlags = -1;
    KcPlaylistDelegate *delegate;
    int ratingHoverRow = 0;
    int ratingHoverValue = 0;
    int switcherRow = -1;
    int switcherState = 0;
    KcProgressPainter *progressPainter;
    int playlistType = 0;
    QMenu *fileSystemMenu;
    QMenu *contextMenu;
    QAction *changeLocationAction;
    QAction *addToPlaylistAction;
    QAction *actionPlayTrack;
    QAction *actionAddToQueue;
    QAction *actionRemoveFromPlaylist;
    QAction *actionDeleteFromDisk;
    QAction *actionOpenLocation;
    QAction *actionShowInfo;
    QCommonStyle *viewStyle;
    QPoint pressPos;
    QList<int> dragRows;
    ulong dragPlaylist = sdk::playlist::NoPlaylist;
    QMap<ulong, QList<QPair<int, int>>> savedSelections;
    // Rendered edge pictures for the current view size.
    QSize edgeSize;
    QPixmap edges[4];
};

#endif // KCPLAYLISTWIDGET_H
