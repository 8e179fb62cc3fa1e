#include "core/kcadditionwatch.h"

#include "library/playlist/kcplaylistmanager.h"
#include "sdk/playlist/kiplaylist.h"

#include <QFileInfo>

using playlist::KcPlaylistManager;

namespace
{
bool reading(ulong playlistId)
{
    return KcPlaylistManager::instance()->jobs().values().contains(playlistId);
}
} // namespace

KcAdditionWatch::KcAdditionWatch(QObject *parent) : QObject(parent) {}

void KcAdditionWatch::begin(ulong playlistId, const QStringList &files, const QStringList &folders,
                            bool replacing, ulong shownBefore)
{
    if (!replacing && reading(playlistId))
        return;
    additions.insert(playlistId, {files, folders, replacing, shownBefore});
}

void KcAdditionWatch::check()
{
    const QList<ulong> watched = additions.keys();
    for (const ulong id : watched) {
        if (!reading(id))
            fail(id);
    }
}

void KcAdditionWatch::itemAdded(ulong playlistId)
{
    const auto found = additions.constFind(playlistId);
    if (found == additions.cend())
        return;
    const bool replacing = found->replacing;
    additions.erase(found);
    if (!replacing)
        return;
    KcPlaylistManager *playlists = KcPlaylistManager::instance();
    for (const ulong id : playlists->playlists().keys()) {
        const auto list = playlists->playlist(id);
        if (id != playlistId && list && list->temporary())
            playlists->removePlaylist(id);
    }
    playlists->setActivePlaylist(playlistId);
    playlists->setSelectedPlaylist(playlistId);
}

void KcAdditionWatch::fail(ulong playlistId)
{
    const Addition addition = additions.take(playlistId);
    if (addition.replacing) {
        KcPlaylistManager *playlists = KcPlaylistManager::instance();
        playlists->removePlaylist(playlistId);
        playlists->setSelectedPlaylist(addition.shownBefore);
    }
    Q_EMIT failed(failureText(addition));
}

QString KcAdditionWatch::failureText(const Addition &addition)
{
    if (!addition.folders.isEmpty()) {
        QStringList names;
        for (const QString &path : addition.folders + addition.files)
            names << QFileInfo(path).fileName();
        return tr("Nothing that can be played was found in %1").arg(names.join(QStringLiteral(", ")));
    }
    if (addition.files.size() == 1)
        return tr("Cannot play %1: the file cannot be read, or it is damaged")
            .arg(QFileInfo(addition.files.constFirst()).fileName());
    return tr("Cannot play %n files: they cannot be read, or they are damaged", nullptr,
              int(addition.files.size()));
}
