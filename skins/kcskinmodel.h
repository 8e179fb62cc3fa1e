#ifndef KCSKINMODEL_H
#define KCSKINMODEL_H

#include <QAbstractItemModel>
#include <QSet>

// The skin catalogue (KcSkinManager) as a flat one-column list for the
// settings dialog: one row per skin, its fields in the KeSkinModelRole
// roles, no display text. Holds nothing: every call reads the catalogue
// afresh; after every skin change of the settings each row is announced as
// changed, so a view shows the current mark on one row only. GUI thread only.
class KcSkinModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit KcSkinModel(QObject *parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // An empty value for a row outside the catalogue or another role.
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

public Q_SLOTS:
    // Announces a change of each of the rows in Skins, one row at a time.
    void slotSkinChanged(QSet<int> Skins);
};

#endif // KCSKINMODEL_H
