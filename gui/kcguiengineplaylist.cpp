// The GUI engine's playlist and file operations: adding files, folders,
// playlists and stations, removing and deleting the playing track,
// selection and sort requests, the quick-filter history, switching the
// selected playlist and its totals.
#include "gui/kcguiengine.h"

#include "common/kimodalboxes.h"
#include "core/kccoreengine.h"
#include "core/kifileassociations.h"
#include "gui/guitexts.h"
#include "gui/kcthrottle.h"
#include "library/playlist/kcplaylistmanager.h"
#include "sdk/kcaddressmask.h"
#include "sdk/kcstreamaddress.h"
#include "sdk/playlist/kiplaylistitem.h"
#include "skins/keskinelementid.h"
#include "widgets/kaskinable.h"
#include "widgets/kcmenu.h"
#include "widgets/kcparentwindow.h"
#include "widgets/kcplayerwindow.h"
#include "widgets/kcplaylistwidget.h"
#include "widgets/kcplaylistwindow.h"
#include "widgets/kctrackfiledeletion.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>

using playlist::KcPlaylistManager;

namespace
{
// The open-file filter of a format group (1 audio, 2 playlists) in Qt's
// form; empty without file associations.
QString fileFilter(int group)
{
    const KiFileAssociations *associations = KcCoreEngine::instance()->fileAssociations();
    return associations ? guitexts::fileDialogFilter(associations->fileDialogFilter(group)) : QString();
}

// The filter of the dialog that adds or opens files: music and playlists.
QString openFilesFilter()
{
    const KiFileAssociations *associations = KcCoreEngine::instance()->fileAssociations();
    return associations ? guitexts::openFilesFilter(associations->fileDialogFilter(1),
                                                    associations->fileDialogFilter(2))
                        : QString();
}

// The playlist search field.
QLineEdit *searchField(const KcGuiEngine *engine)
{
    return dynamic_cast<QLineEdit *>(engine->skinWidget(SkinIdEditSearch));
}

// Interval between two computations of the selected playlist's totals while
// an addition keeps changing it.
constexpr int TotalsInterval = 150;
} // namespace

// The chosen list is passed on untested, so the core engine is called even when no file was
// chosen. The action number is cast to the core engine's enumeration without a check: callers must
// pass one of its values.
void KcGuiEngine::slotActionAddFiles(bool clear, int action)
{
    const QStringList files =
        KiModalBoxes::current()->openFileNames(parentWindow, tr("Open"), openFilesFilter());
    KcCoreEngine::instance()->slotAddFiles(files, clear, KcCoreEngine::KeAddConcreateAction(action));
}

// Opening differs from adding in the action number alone: the dialog and filter are shared, and
// clear stays false.
void KcGuiEngine::slotOpenFiles()
{
    slotActionAddFiles(false, KcCoreEngine::ActionOpen);
}

// The dialog answers with a map holding "paths" and "recursive". A missing key does no harm: it
// reads as an empty list or as false.
void KcGuiEngine::slotActionAddFolder()
{
    QVariant output;
    if (KiModalBoxes::current()->exec(KiModalBoxes::FolderSelector, parentWindow, QVariant(), &output) !=
        QDialog::Accepted)
        return;
    const QVariantMap chosen = output.toMap();
    QStringList folders = chosen.value(QStringLiteral("paths")).toStringList();
    // Sorting makes the order of adding independent of the order the dialog delivers. The
    // comparison is case-sensitive, so "Zoo" comes before "abc".
    folders.sort();
    KcCoreEngine::instance()->slotAddDirs(folders, false, chosen.value(QStringLiteral("recursive")).toBool(),
                                          KcCoreEngine::ActionAdd);
}

// The file goes to the selected playlist, not to the active one. The selection is read after the
// dialog has closed, so a switch made meanwhile counts.
void KcGuiEngine::slotActionAddPlaylist()
{
    const QString file =
        KiModalBoxes::current()->openFileName(parentWindow, tr("Open playlist"), fileFilter(2));
    if (!file.isEmpty()) {
        KcPlaylistManager *manager = KcPlaylistManager::instance();
        manager->addFile(manager->selectedPlaylist(), file);
    }
}

// The dialog returns a list with the name at 0 and the address at 1. Reading through value() gives
// an empty string for a missing entry, where an index would run past the end.
void KcGuiEngine::onAddRadio()
{
    QVariant output;
    if (KiModalBoxes::current()->exec(KiModalBoxes::AddStationDialog, playlistWindow, QVariant(), &output) !=
        QDialog::Accepted)
        return;
    const QStringList station = output.toStringList();
    const QString address = station.value(1).trimmed();
    // The message carries the address in its masked form only; keep the plain text out of it. The
    // check sees the trimmed address, which is also what gets stored.
    if (!KcStreamAddress::isAddress(address)) {
        onError(tr("Cannot add the station %1: its address must begin with http://, https:// or ftp://")
                    .arg(KcAddressMask::masked(address)));
        return;
    }
    KcPlaylistManager *manager = KcPlaylistManager::instance();
    manager->addStation(manager->selectedPlaylist(), station.value(0), address);
}

void KcGuiEngine::slotActionRemoveAll()
{
    KcPlaylistManager *manager = KcPlaylistManager::instance();
    manager->clearPlaylist(manager->selectedPlaylist());
}

void KcGuiEngine::slotSelectAllTracks()
{
    Q_EMIT signalSelectTracks(int(KcPlaylistWidget::TrackSelection::All));
}

void KcGuiEngine::slotDeselectAllTracks()
{
    Q_EMIT signalSelectTracks(int(KcPlaylistWidget::TrackSelection::None));
}

void KcGuiEngine::slotInvertPlaylistSelection()
{
    Q_EMIT signalSelectTracks(int(KcPlaylistWidget::TrackSelection::Invert));
}

// Each sort action must carry its order as a number in its data; an action without data would ask
// for order 0.
void KcGuiEngine::onSortActionTriggered(QAction *action)
{
    Q_EMIT signalSortPlaylist(action->data().toInt());
}

// The current index counts rows of the active playlist, so that list, not the selected one, loses
// the item. With a negative index nothing is removed and playback is not moved on either.
void KcGuiEngine::onRemoveCurrentTrackFromPlaylist()
{
    KcPlaylistManager *manager = KcPlaylistManager::instance();
    const int index = manager->currentIndex();
    if (index < 0)
        return;
    manager->removeItem(manager->activePlaylist(), index);
    KcCoreEngine::instance()->slotPlayNext();
}

void KcGuiEngine::onRemoveCurrentTrackFromFileSystem()
{
    // The track may change while the question is open: what the user
    // confirms is the item, file and playlist of the moment of asking.
    KcPlaylistManager *manager = KcPlaylistManager::instance();
    const auto item = manager->currentItem();
    if (!item)
        return;
    // Built before the question is asked, so it holds the playlist and item of that moment;
    // everything after the answer goes through it rather than through the manager's current item.
    const KcTrackFileDeletion deletion(manager->activePlaylist(), {item});
    const QString shared = deletion.sharedFilesText();
    const QString question =
        shared.isEmpty()
            ? tr("Attention! This action will lead to the physical \nremoval of the playing track from the "
                 "disk.\n\nAre you sure you want to continue?")
            : tr("Attention! This action will lead to the physical \nremoval of the playing track from the "
                 "disk.\n\n%1\n\nAre you sure you want to continue?")
                  .arg(shared);
    const auto answer = KiModalBoxes::current()->question(
        playerWindow, tr("Confirm delete"), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // Rows may have shifted, or the item may have left the playlist, while the question was open,
    // so they are looked up anew. An empty result skips the removal but not the deletion of the
    // file.
    const QList<int> rows = deletion.rowsNow();
    if (!rows.isEmpty()) {
        // This must be worked out before removeItems, which changes the rows and the current
        // index. If the confirmed track is now row 4 while row 5 is playing, the result is false
        // and playback is left alone.
        const bool playingGoes =
            deletion.playlistId() == manager->activePlaylist() && rows.contains(manager->currentIndex());
        manager->removeItems(deletion.playlistId(), rows);
        if (playingGoes)
            KcCoreEngine::instance()->slotPlayNext();
    }
    // The file goes last, after the item has left the playlist and the next track has been asked
    // for where needed.
    deletion.deleteFiles();
}

// Starts the playlist the user is looking at, which may differ from the active one. The playlist
// widget chooses the track; a skin without that widget falls back to the first item.
void KcGuiEngine::playShownPlaylist()
{
    KcPlaylistManager *manager = KcPlaylistManager::instance();
    const ulong shown = manager->selectedPlaylist();
    const auto *view = dynamic_cast<KcPlaylistWidget *>(skinWidget(SkinIdPlaylistMain));
    const auto item = view ? view->itemToPlay() : manager->item(shown, 0);
    if (!item) {
        Q_EMIT signalShowCrepLineInfo(tr("There is nothing to play in this playlist"));
        return;
    }
    // The switch waits until an item has been found, so an empty playlist does not displace the
    // active one. It comes before playing so that the track starts with its own playlist active.
    if (shown != manager->activePlaylist())
        manager->setActivePlaylist(shown);
    KcCoreEngine::instance()->slotPlayTrack(item);
}

// Remembers the search text in the menu, newest first. The menu is expected to start with one
// fixed action; the first text adds a separator after it, so remembered texts begin at index 2.
// Equal texts are not merged: adding the same one twice gives two entries.
void KcGuiEngine::onAddToQuickFilter()
{
    const QLineEdit *field = searchField(this);
    if (!field || field->text().isEmpty())
        return;
    const QList<QAction *> before = quickFilterMenu->actions();
    auto *remembered = new QAction(field->text(), quickFilterMenu);
    if (before.size() == 1) {
        quickFilterMenu->addSeparator();
        quickFilterMenu->addAction(remembered);
    } else {
        quickFilterMenu->insertAction(before.value(2), remembered);
        // The size was taken before the insertion. Seven means the fixed action, the separator and
        // five texts; the new one makes eight, and dropping the last, which is the oldest, brings
        // it back to five.
        if (before.size() >= 7) {
            QAction *oldest = quickFilterMenu->actions().constLast();
            // removeAction only takes the entry out of the menu. It would live on as the menu's
            // child without the delete.
            quickFilterMenu->removeAction(oldest);
            delete oldest;
        }
    }
    connect(remembered, &QAction::triggered, this, &KcGuiEngine::onFilterActionTriggered);
}

// Works only as a slot of a remembered action, whose text it reads through sender(); a direct call
// has no sender and does nothing. setText emits textChanged just as typing does.
void KcGuiEngine::onFilterActionTriggered()
{
    QLineEdit *field = searchField(this);
    const auto *remembered = qobject_cast<QAction *>(sender());
    if (field && remembered)
        field->setText(remembered->text());
}

void KcGuiEngine::onPrevPlaylistButtonClicked()
{
    KcPlaylistManager *manager = KcPlaylistManager::instance();
    manager->setSelectedPlaylist(manager->previousSelectedPlaylist());
}

void KcGuiEngine::onNextPlaylistButtonClicked()
{
    KcPlaylistManager *manager = KcPlaylistManager::instance();
    manager->setSelectedPlaylist(manager->nextSelectedPlaylist());
}

// Changes of other playlists are dropped, since the totals shown belong to the selected one. The
// throttle is made at the first request and then reused.
void KcGuiEngine::onSelectedPlaylistChanged(ulong playlistId)
{
    if (playlistId != KcPlaylistManager::instance()->selectedPlaylist())
        return;
    // An addition changes the playlist many times a second, and each total
    // walks the whole list.
    if (!totalsThrottle) {
        totalsThrottle = new KcThrottle(
            TotalsInterval,
            [this] {
                // The selection is read when the totals are computed, not when they were
                // requested, so a delayed run after a switch reports the playlist now selected.
                KcPlaylistManager *manager = KcPlaylistManager::instance();
                const ulong selected = manager->selectedPlaylist();
                Q_EMIT signalSetTracksCount(QString::number(manager->itemCount(selected)));
                Q_EMIT signalSetTracksSize(guitexts::totalSize(manager->playlistFileSize(selected)));
                Q_EMIT signalSetTracksTime(guitexts::totalTime(manager->playlistLength(selected)));
            },
            this);
    }
    totalsThrottle->request();
}

// The removed id is not needed: a removal can move both the active and the selected playlist, so
// the tabs are given both as the manager now has them.
void KcGuiEngine::onPlaylistRemoved(ulong)
{
    KcPlaylistManager *manager = KcPlaylistManager::instance();
    Q_EMIT signalSetActivePlaylistToTabWidget(manager->activePlaylist());
    Q_EMIT signalSetSelectedPlaylistToTabWidget(manager->selectedPlaylist());
}
