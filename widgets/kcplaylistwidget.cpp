#include "widgets/kcplaylistwidget.h"

#include "library/playlist/kcplaylistmanager.h"
#include "library/playlist/kctrackmodel.h"
#include "sdk/playlist/kiplaylistitem.h"

#include <QDebug>
#include <QSortFilterProxyModel>

namespace
{
constexpr int FirstLineRole = 49;
}

KcPlaylistWidget::KcPlaylistWidget(QWidget *parent)
    : QTreeView(parent), trackModel(new playlist::KcTrackModel), proxy(new QSortFilterProxyModel(this))
{
    trackModel->setParent(this);
    proxy->setSourceModel(trackModel);
    proxy->setFilterRole(FirstLineRole);
    proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    setModel(proxy);
    setHeaderHidden(true);
    setRootIsDecorated(false);
}

void KcPlaylistWidget::setFirstLineTemplate(const QStringList &pieces)
{
    trackModel->setFirstLineTemplate(pieces);
}

void KcPlaylistWidget::setSecondLineTemplate(const QStringList &pieces)
{
    trackModel->setSecondLineTemplate(pieces);
}

void KcPlaylistWidget::switchTrackState(const QModelIndex &index)
{
    playlist::KcPlaylistManager *manager = playlist::KcPlaylistManager::instance();
    const QSharedPointer<sdk::playlist::KiPlaylistItem> item =
        manager->item(manager->selectedPlaylist(), proxy->mapToSource(index).row());
    if (!item) {
        qDebug() << " KcPlaylistWidget::switchTrackState:  track not found!";
        return;
    }
    item->setEnabled(!item->enabled());
    emit signalPlaylistItemUpdated(item);
}
