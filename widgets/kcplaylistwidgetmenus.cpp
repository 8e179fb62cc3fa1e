// The playlist view's menus, context actions and row commands.
#include "widgets/kcplaylistwidget.h"

#include "common/kimodalboxes.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/playlist/kcplaylistmanager.h"
#include "library/playlist/ketrackrole.h"
#include "sdk/kclocalfilename.h"
#include "sdk/library/audio/kiaudiotrack.h"
#include "sdk/playlist/kiplaylistitem.h"
#include "widgets/kcfilesystemlistmodel.h"
#include "widgets/kcmenu.h"
#include "widgets/kcplaylistdelegate.h"
#include "widgets/kcplaylistproxymodel.h"
#include "widgets/kctrackfiledeletion.h"
#include "widgets/kcwidgetslog.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QToolTip>
#include <QUrl>

namespace
{

// Shorthand for the one shared manager. It owns the playlists, the current index and the queue,
// which the commands below change by playlist id and playlist row.
playlist::KcPlaylistManager *manager()
{
    return playlist::KcPlaylistManager::instance();
}

} // namespace

// Builds both menus. The context menu's actions are created with empty texts, so
// retranslateActions() may run only after all six pointers are set, as it does at the end here.
// The submenus hang from fileSystemMenu, which hangs from this widget.
void KcPlaylistWidget::buildMenus()
{
    fileSystemMenu = new KcMenu(this);
    auto *locations = new KcMenu(fileSystemMenu);
    locations->setTitle(tr("Change location"));
    changeLocationAction = fileSystemMenu->addMenu(locations);
    QAction *home = locations->addAction(tr("home"));
    // The path travels in the action's data, because the visible text is translated;
    // onChangeLocation() reads nothing but the data.
    home->setData(QDir::homePath());
    connect(home, &QAction::triggered, this, &KcPlaylistWidget::onChangeLocation);
    // The drives are those present when the menus are built; showMenu() does not refresh them.
    for (const QFileInfo &drive : QDir::drives()) {
        QAction *root = locations->addAction(drive.absoluteFilePath());
        root->setData(drive.absoluteFilePath());
        connect(root, &QAction::triggered, this, &KcPlaylistWidget::onChangeLocation);
    }
    // Left empty on purpose: showMenu() fills this submenu each time it opens.
    auto *targets = new KcMenu(fileSystemMenu);
    targets->setTitle(tr("Add to playlist"));
    addToPlaylistAction = fileSystemMenu->addMenu(targets);

    contextMenu = new KcMenu;
    actionPlayTrack = contextMenu->addAction(QString(), this, &KcPlaylistWidget::onTriggerActionPlayTrack);
    actionAddToQueue = contextMenu->addAction(QString(), this, &KcPlaylistWidget::onTriggerActionAddToQueue);
    contextMenu->addSeparator();
    actionRemoveFromPlaylist =
        contextMenu->addAction(QString(), this, &KcPlaylistWidget::onTriggerActionRemoveFromPlaylist);
    actionDeleteFromDisk =
        contextMenu->addAction(QString(), this, &KcPlaylistWidget::onTriggerActionDeleteFromDisk);
    contextMenu->addSeparator();
    actionOpenLocation =
        contextMenu->addAction(QString(), this, &KcPlaylistWidget::onTriggerActionOpenLocation);
    actionShowInfo = contextMenu->addAction(QString(), this, &KcPlaylistWidget::onTriggerActionShowInfo);
    // A disabled action may say why.
    contextMenu->setToolTipsVisible(true);
    retranslateActions();
}

// Covers the context menu only and needs its actions to exist. The titles of the file system menu
// are set in buildMenus().
void KcPlaylistWidget::retranslateActions()
{
    actionPlayTrack->setText(tr("Play track"));
    actionAddToQueue->setText(tr("Add track to queue"));
    actionRemoveFromPlaylist->setText(tr("Remove track from playlist"));
    actionDeleteFromDisk->setText(tr("Delete file from disk"));
    actionOpenLocation->setText(tr("Open location of the track"));
    actionShowInfo->setText(tr("Show track information"));
}

void KcPlaylistWidget::setMenuSkin(KcSkinElement *skinElement)
{
    applyMenuSkin(contextMenu, skinElement);
    applyMenuSkin(fileSystemMenu, skinElement);
}

// Chooses the menu by what the view shows: a track list gets contextMenu, the file system gets
// fileSystemMenu, and anything else gets none. popup() returns at once, so the caller goes on
// while the menu is still open.
void KcPlaylistWidget::showMenu(const QPoint &globalPos)
{
    if (isTrackList()) {
        // A right click on the space below the rows presses no row: the
        // selection may have changed since the last press.
        enableTrackActions();
        contextMenu->popup(globalPos);
        return;
    }
    if (!isFileSystem())
        return;
    QMenu *targets = addToPlaylistAction->menu();
    // The targets are rebuilt on each showing, so that added, renamed and removed playlists are
    // right. actions() returns a copy of the list, so deleting an action, which takes it out of
    // the menu, does not disturb the loop.
    qDeleteAll(targets->actions());
    targets->clear();
    const QMap<ulong, QString> names = manager()->playlists();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        const auto target = manager()->playlist(it.key());
        // An id without a playlist object is skipped, and so is a type that shows no tracks. The
        // id goes into the action's data as ulong, where onAddToPlaylist() picks it up.
        if (!target || !showsTracks(target->type()))
            continue;
        QAction *action = targets->addAction(it.value(), this, &KcPlaylistWidget::onAddToPlaylist);
        action->setData(QVariant::fromValue(it.key()));
    }
    fileSystemMenu->popup(globalPos);
}

// Expects rows of the playlist itself, not rows as the view shows them. The list is taken by value
// because it is sorted here. Taken one at a time from the top, rows 1 and 4 would go wrong: once 1
// is gone, the old 4 is 3.
void KcPlaylistWidget::removeRows(ulong playlistId, QList<int> rows, bool stopPlaying)
{
    // Descending, so that the manager's current index follows every row.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    // Asked before the removal, while currentIndex() still names the playing row. The playlist is
    // compared too, because the same row number in a playlist that is not active must not stop the
    // playback.
    if (stopPlaying && playlistId == manager()->activePlaylist() && rows.contains(manager()->currentIndex()))
        Q_EMIT signalStopPlaying();
    manager()->removeItems(playlistId, rows);
}

// Unlike the context menu's removal, this one lets the playback go on and keeps a selection, so
// that it can be repeated row after row.
void KcPlaylistWidget::slotRemoveSelected()
{
    const QList<int> rows = selectedPlaylistRows();
    if (rows.isEmpty())
        return;
    // The same places stay selected, now on the rows that moved up.
    const QList<QPair<int, int>> runs = selectedRuns();
    // The runs had to be read first, as the removal drops its rows from the selection. With rows 3
    // and 4 of ten selected, the former rows 5 and 6 move up to 3 and 4 and are selected next.
    removeRows(manager()->selectedPlaylist(), rows, false);
    rowSelection->select(runsSelection(runs), QItemSelectionModel::ClearAndSelect);
}

void KcPlaylistWidget::onTriggerActionPlayTrack()
{
    const QModelIndexList rows = selectedRows();
    if (!rows.isEmpty())
        onPlayTrackByIndex(rows.first());
}

void KcPlaylistWidget::onTriggerActionAddToQueue()
{
    for (const QModelIndex &index : selectedRows())
        addToQueue(index);
}

// Stops the playback if the playing row is among those removed, and leaves nothing selected
// afterwards.
void KcPlaylistWidget::onTriggerActionRemoveFromPlaylist()
{
    const QList<int> rows = selectedPlaylistRows();
    if (rows.isEmpty())
        return;
    removeRows(manager()->selectedPlaylist(), rows, true);
    rowSelection->clearSelection();
}

void KcPlaylistWidget::onTriggerActionDeleteFromDisk()
{
    // What is deleted is what is chosen now: the question's event loop lets
    // rows move, and lets another playlist be selected.
    QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> chosen;
    // Items are kept instead of row numbers, since the shared pointers still name the same tracks
    // after rows have moved.
    for (const QModelIndex &index : selectedRows())
        chosen.append(itemAt(index));
    const KcTrackFileDeletion deletion(manager()->selectedPlaylist(), chosen);
    if (deletion.isEmpty())
        return;
    const QString shared = deletion.sharedFilesText();
    const QString question = tr("Attention! This action will lead to the physical ") +
                             tr("removal of the selected tracks from the disk.") + QStringLiteral("\n\n") +
                             (shared.isEmpty() ? QString() : shared + QStringLiteral("\n\n")) +
                             tr("Are you sure you want to continue?");
    // No is the default button, and any answer but Yes leaves both the playlist and the disk
    // untouched.
    if (KiModalBoxes::current()->question(parentWidget(), tr("Confirm delete"), question,
                                          QMessageBox::Yes | QMessageBox::No,
                                          QMessageBox::No) != QMessageBox::Yes)
        return;
    // The rows are looked up again only now, after the answer. They leave the playlist, and the
    // stop signal goes out if one was playing, before deleteFiles() touches the disk.
    removeRows(deletion.playlistId(), deletion.rowsNow(), true);
    // If another playlist was selected during the question, the selection belongs to that one and
    // is kept.
    if (deletion.playlistId() == manager()->selectedPlaylist())
        rowSelection->clearSelection();
    deletion.deleteFiles();
}

void KcPlaylistWidget::onTriggerActionOpenLocation()
{
    const QModelIndexList chosen = selectedRows();
    if (chosen.isEmpty())
        return;
    const QFileInfo file(chosen.first().data(int(KeTrackRole::File)).toString());
    // A missing file ends here silently, and so does a folder that opened. Only a failed attempt
    // to open the folder reaches the warning.
    if (!file.exists() || openUrl(QUrl::fromLocalFile(file.absolutePath())))
        return;
    qCWarning(lcWidgets).noquote() << "KcPlaylistWidget::onTriggerActionOpenLocation: no program opens"
                                   << file.absolutePath();
    KiModalBoxes::current()->warning(this, tr("Open location"),
                                     tr("No program to open the folder %1 was found. A desktop opens folders "
                                        "through xdg-open (package xdg-utils).")
                                         .arg(file.absolutePath()));
}

void KcPlaylistWidget::onTriggerActionShowInfo()
{
    const QModelIndexList chosen = selectedRows();
    if (chosen.isEmpty())
        return;
    if (const auto item = itemAt(chosen.first()))
        Q_EMIT signalShowTrackInfo(item);
}

// Both the menu entry and addToQueue() ask this, so the menu and the middle button agree on what
// can be queued.
bool KcPlaylistWidget::isQueueShown() const
{
    return isTrackList() && manager()->selectedPlaylist() == manager()->activePlaylist();
}

QString KcPlaylistWidget::queueRefusal()
{
    return tr("Only tracks of the playing playlist can be queued");
}

void KcPlaylistWidget::addToQueue(const QModelIndex &index)
{
    // The queue belongs to the active playlist: rows of another one are not
    // queued, and the pointer is told why.
    if (!isTrackList())
        return;
    if (!isQueueShown()) {
        QToolTip::showText(QCursor::pos(), queueRefusal(), this);
        return;
    }
    manager()->enqueueItem(playlistRow(index));
    delegate->clearCache();
    viewport()->update();
}

// The item shows the new rating at once, and the library saves it afterwards. An item whose entity
// is not an audio track keeps the rating without any save.
void KcPlaylistWidget::setRating(const QModelIndex &index, int value)
{
    if (index.data(int(KeTrackRole::Rating)).toInt() == value)
        return;
    const auto item = itemAt(index);
    if (!item)
        return;
    const int stored = item->rating();
    item->setRating(value);
    // A rating the library could not store is taken back (the library
    // tells the loss), unless another was given meanwhile.
    if (const auto track = item->entity().dynamicCast<sdk::library::audio::KiAudioTrack>())
        library::audio::KcAudioLibrary::instance()->saveTrackInThread(
            track, [weak = item.toWeakRef(), stored, value](bool saved) {
                // The weak pointer lets the item go while the save is pending. Example: 2 becomes
                // 4 and the save fails. A rating still at 4 returns to 2, but one changed to 5
                // meanwhile stays 5.
                const auto rated = weak.toStrongRef();
                if (!saved && rated && rated->rating() == value)
                    rated->setRating(stored);
            });
    repaintRow(index.row());
}

// One row at a time carries a state: 0 is off the switcher, 1 is the pointer over it, 2 is the
// left button down on it. The previous row is repainted as well, or its highlight would remain.
void KcPlaylistWidget::setSwitcherState(int row, int state)
{
    const int previous = switcherRow;
    switcherRow = row;
    switcherState = state;
    repaintRow(previous);
    if (row != previous)
        repaintRow(row);
}

void KcPlaylistWidget::switchTrackState(const QModelIndex &index)
{
    if (!isTrackList() || !index.isValid())
        return;
    const auto item = itemAt(index);
    if (!item) {
        qCWarning(lcWidgets) << "KcPlaylistWidget::switchTrackState: track not found!";
        return;
    }
    item->setEnabled(!item->enabled());
    Q_EMIT signalPlaylistItemUpdated(item);
    repaintRow(index.row());
}

// Relies on sender(), so it works only as a slot triggered by an action; a direct call changes
// nothing.
void KcPlaylistWidget::onChangeLocation()
{
    if (!isFileSystem())
        return;
    if (const auto *action = qobject_cast<QAction *>(sender()))
        fileSystemModel->setCurrentPath(action->data().toString());
}

void KcPlaylistWidget::onAddToPlaylist()
{
    const auto *action = qobject_cast<QAction *>(sender());
    const QModelIndexList chosen = selectedRows();
    if (!isFileSystem() || !action || chosen.isEmpty())
        return;
    const ulong target = ulong(action->data().toULongLong());
    QStringList dirs;
    QStringList files;
    // Entries that are neither a folder nor a file are left out.
    for (const QModelIndex &index : chosen) {
        if (KcFileSystemListModel::isDir(index))
            dirs.append(KcFileSystemListModel::filePath(index));
        else if (KcFileSystemListModel::isFile(index))
            files.append(KcFileSystemListModel::filePath(index));
    }
    // Folders are handed over before files, whatever order they were selected in.
    manager()->addDirs(target, dirs, true);
    manager()->addFiles(target, files);
}
