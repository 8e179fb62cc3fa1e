#ifndef KCTRACKMODEL_H
#define KCTRACKMODEL_H

#include <QAbstractItemModel>
#include <QSet>
#include <QStringList>

namespace playlist
{

class KcPlaylistManager;

// The items of the playlist manager's selected playlist as a flat list with
// one column. It holds no copy: every call asks the manager. Rows answer the
// custom roles 33 to 53 (track values, the item's state and two text lines
// formatted from display templates); every other role is invalid. GUI
// thread only.
class KcTrackModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    // Follows manager (the program's manager when none is given).
    explicit KcTrackModel(KcPlaylistManager *manager = nullptr);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The split templates of the two text lines (roles 49 and 50); the next
    // paint shows them, no signal is emitted.
    void setFirstLineTemplate(const QStringList &pieces) { firstLine = pieces; }
    void setSecondLineTemplate(const QStringList &pieces) { secondLine = pieces; }
    // Makes views lay out and paint every row again.
    void relayout();

private Q_SLOTS:
    void onTracksChanged(QSet<int> tracks);
    void onCurrentTrackChanged(int previous, int current);
    void onPlaylistChanged(ulong playlistId);

private:
    KcPlaylistManager *m_manager;
    QStringList firstLine;
    QStringList secondLine;
};

} // namespace playlist

#endif // KCTRACKMODEL_H
