#include "library/playlist/kctrackmodel.h"

#include "library/playlist/kcplaylistmanager.h"
#include "library/playlist/playlisttemplate.h"
#include "sdk/library/audio/kiaudiotrack.h"
#include "sdk/library/ketracktype.h"

namespace playlist
{

KcTrackModel::KcTrackModel(KcPlaylistManager *manager)
    : m_manager(manager ? manager : KcPlaylistManager::instance()), firstLine{QStringLiteral("{TL}"),
                                                                              QStringLiteral(" - "),
                                                                              QStringLiteral("{AT}")},
      secondLine{QStringLiteral("{FS}"), QStringLiteral(" :: "), QStringLiteral("{SR}"),
                 QStringLiteral("{BT}")}
{
    connect(m_manager, &KcPlaylistManager::signalItemsChanged, this, &KcTrackModel::onTracksChanged);
    connect(m_manager, &KcPlaylistManager::currentItemChanged, this, &KcTrackModel::onCurrentTrackChanged);
    connect(m_manager, &KcPlaylistManager::playlistDataChanged, this, &KcTrackModel::onPlaylistChanged);
    connect(m_manager, &KcPlaylistManager::selectedPlaylistChanged, this, &KcTrackModel::onPlaylistChanged);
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
    return parent.isValid() ? 0 : m_manager->itemCount(m_manager->selectedPlaylist());
}

int KcTrackModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant KcTrackModel::data(const QModelIndex &index, int role) const
{
    const QSharedPointer<sdk::playlist::KiPlaylistItem> item =
        m_manager->item(m_manager->selectedPlaylist(), index.row());
    if (!item)
        return QVariant();
    const QSharedPointer<const sdk::library::audio::KiAudioTrack> track = readableTrack(item);
    if (!track)
        return QVariant();
    switch (role) {
    case 33:
        return track->file();
    case 34:
        return track->title();
    case 35:
        return track->artist() ? QVariant(track->artist()->name()) : QVariant();
    case 36:
        return track->album() ? QVariant(track->album()->title()) : QVariant();
    case 37:
        return track->comment();
    case 38:
        return track->genre() ? QVariant(track->genre()->name()) : QVariant();
    case 39:
        return track->trackNumber();
    case 40:
        return track->year();
    case 41:
        return track->length();
    case 42:
        return track->bitRate();
    case 43:
        return track->sampleRate();
    case 44:
        return track->channels();
    case 45:
        return track->rating();
    case 46:
        return item->enabled();
    case 49: {
        bool ok = false;
        const QString text = formatTemplate(firstLine, item, &ok);
        return track->type() == TrackTypeStream && !ok ? track->station() : text;
    }
    case 50:
        return item->exists() ? formatTemplate(secondLine, item) : tr("[ not found ]");
    case 51:
        return m_manager->activePlaylist() == m_manager->selectedPlaylist() &&
               index.row() == m_manager->currentIndex();
    case 52:
        return track->exists();
    case 53:
        return item->queue();
    default:
        return QVariant();
    }
}

Qt::ItemFlags KcTrackModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractItemModel::flags(index) | Qt::ItemIsDropEnabled;
    if (index.isValid())
        result |= Qt::ItemIsDragEnabled;
    return result;
}

void KcTrackModel::relayout()
{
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
    if (m_manager->activePlaylist() == m_manager->selectedPlaylist())
        onTracksChanged({previous, current});
}

void KcTrackModel::onPlaylistChanged(ulong playlistId)
{
    if (playlistId == m_manager->selectedPlaylist())
        relayout();
}

} // namespace playlist
