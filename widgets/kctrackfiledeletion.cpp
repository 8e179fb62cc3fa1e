/*
 * Fixes a deletion in two lists when it is made, the chosen items and the paths of their files,
 * and reads the playlists afresh for each later question. The text and the rows therefore follow
 * the playlists as they stand at the call, while the paths to delete stay those found by the
 * constructor.
 */
#include "widgets/kctrackfiledeletion.h"

#include "library/playlist/kcplaylistmanager.h"
#include "sdk/kclocalfilename.h"
#include "sdk/library/ketracktype.h"
#include "sdk/playlist/kiplaylistitem.h"
#include "widgets/kcwidgetslog.h"

#include <QSet>

#include <algorithm>

namespace
{

playlist::KcPlaylistManager *manager()
{
    return playlist::KcPlaylistManager::instance();
}

// The tracks of file that the items hold, told apart by their starts.
QSet<int> tracksOf(const QString &file, const QList<KcTrackFileDeletion::Item> &items)
{
    // A set, so a track that sits in several playlists counts once: starts 0, 180 and 400 present
    // in two playlists give 3, not 6.
    QSet<int> starts;
    for (const KcTrackFileDeletion::Item &item : items)
        if (item && item->type() != TrackTypeStream && item->file() == file)
            starts.insert(item->start());
    return starts;
}

} // namespace

KcTrackFileDeletion::KcTrackFileDeletion(ulong playlistId, const QList<Item> &chosen) : playlist(playlistId)
{
    for (const Item &item : chosen) {
        // Items compare by pointer, so two item objects on one file both stay, while their path is
        // stored once.
        if (!item || items.contains(item))
            continue;
        items.append(item);
        if (item->type() != TrackTypeStream && !localFiles.contains(item->file()))
            localFiles.append(item->file());
    }
}

QString KcTrackFileDeletion::sharedFilesText() const
{
    QList<Item> known;
    const QList<ulong> ids = manager()->playlists().keys();
    for (const ulong id : ids)
        known += manager()->items(id);
    QStringList lines;
    for (const QString &file : localFiles) {
        const qsizetype tracks = tracksOf(file, known).size();
        // With 3 starts known and 1 chosen the file gets a line; with all 3 chosen it gets none.
        if (tracks > tracksOf(file, items).size())
            lines << tr("The file %1 holds %n tracks; all of them are deleted with it.", nullptr, int(tracks))
                         .arg(file);
    }
    return lines.join(QLatin1Char('\n'));
}

QList<int> KcTrackFileDeletion::rowsNow() const
{
    QList<int> rows;
    const QList<Item> now = manager()->items(playlist);
    for (int row = 0; row < now.size(); ++row) {
        const Item &item = now.at(row);
        // The pointer finds chosen items wherever they moved, streams included; the path finds the
        // other tracks of a file that goes.
        if (items.contains(item) || (item->type() != TrackTypeStream && localFiles.contains(item->file())))
            rows.append(row);
    }
    // Descending order lets a caller remove row 5 and then row 2 without the first removal
    // shifting the second.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    return rows;
}

void KcTrackFileDeletion::deleteFiles() const
{
    for (const QString &file : localFiles) {
        if (KcLocalFileName::isFile(file) && !KcLocalFileName::remove(file))
            qCWarning(lcWidgets).noquote() << "KcTrackFileDeletion::deleteFiles: cannot delete" << file;
    }
}
