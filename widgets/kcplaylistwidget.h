#ifndef KCPLAYLISTWIDGET_H
#define KCPLAYLISTWIDGET_H

#include <QSharedPointer>
#include <QStringList>
#include <QTreeView>

class QSortFilterProxyModel;

namespace playlist
{
class KcTrackModel;
}

namespace sdk::playlist
{
class KiPlaylistItem;
}

// The playlist view: the selected playlist's items (a track model of its
// own) through a case-insensitive filter on the rows' first text line.
// GUI thread only.
class KcPlaylistWidget : public QTreeView
{
    Q_OBJECT
public:
    explicit KcPlaylistWidget(QWidget *parent = nullptr);

    // The split display templates of the two text lines; emit nothing.
    void setFirstLineTemplate(const QStringList &pieces);
    void setSecondLineTemplate(const QStringList &pieces);

Q_SIGNALS:
    void signalPlaylistItemUpdated(QSharedPointer<sdk::playlist::KiPlaylistItem> item);

public Q_SLOTS:
    // Toggles the enabled flag of the item shown at the view index.
    void switchTrackState(const QModelIndex &index);

private:
    playlist::KcTrackModel *trackModel;
    QSortFilterProxyModel *proxy;
};

#endif // KCPLAYLISTWIDGET_H
