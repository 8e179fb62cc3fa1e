#ifndef KCASSOCIATIONMODEL_H
#define KCASSOCIATIONMODEL_H

#include <QAbstractItemModel>

// The association manager's rows as a flat one-column list with check
// boxes. Roles: 33 name, 35 description, 36 group (0 for headers), 37
// picture, 38 pattern. A click becomes a manager call; the manager's
// stateChanged repaints the rows it touched. GUI thread only.
class KcAssociationModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Roles {
        NameRole = Qt::UserRole + 1,
        DescriptionRole = Qt::UserRole + 3,
        GroupRole = Qt::UserRole + 4,
        IconRole = Qt::UserRole + 5,
        PatternRole = Qt::UserRole + 6
    };

    explicit KcAssociationModel(QObject *parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private Q_SLOTS:
    void onStateChanged(int index);
};

#endif // KCASSOCIATIONMODEL_H
