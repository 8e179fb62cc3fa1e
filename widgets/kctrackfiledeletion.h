#ifndef KCTRACKFILEDELETION_H
#define KCTRACKFILEDELETION_H

#include <QCoreApplication>
#include <QList>
#include <QSharedPointer>
#include <QStringList>

namespace sdk::playlist
{
class KiPlaylistItem;
}

// A delete from disk of chosen playlist items. The choice is resolved to
// its items and their files when it is made, before the user is asked: a
// question's event loop lets additions, filters and other playlists move
// rows, so nothing positional is kept. After the answer, rowsNow() finds
// the items again where they stand then, and deleteFiles() deletes exactly
// the files named at the choice.
//
// One file may hold several tracks (an album image with a cue sheet, each
// track with its own start): deleting it takes them all, which
// sharedFilesText() tells before the question is asked. GUI thread only.
class KcTrackFileDeletion
{
    Q_DECLARE_TR_FUNCTIONS(KcTrackFileDeletion)

public:
    using Item = QSharedPointer<sdk::playlist::KiPlaylistItem>;

    // items are entries of the playlist playlistId; null ones are skipped.
    KcTrackFileDeletion(ulong playlistId, const QList<Item> &items);

    ulong playlistId() const { return playlist; }
    bool isEmpty() const { return items.isEmpty(); }
    // The local files of the chosen items, each once; streams have none.
    const QStringList &files() const { return localFiles; }
    // For every file that also holds tracks that were not chosen, a line
    // naming the file and the number of tracks in it (as the playlists know
    // them); empty when no file is shared.
    QString sharedFilesText() const;
    // The rows of the playlist, in descending order, that go: the chosen
    // items still in it, and every item of it on a file that is deleted.
    QList<int> rowsNow() const;
    // Deletes every file named at the choice that is a regular file; one
    // that cannot be deleted is logged and skipped.
    void deleteFiles() const;

private:
    ulong playlist;
    QList<Item> items;
    QStringList localFiles;
};

#endif // KCTRACKFILEDELETION_H
