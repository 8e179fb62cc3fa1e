#ifndef KCASSOCIATIONPROXYMODEL_H
#define KCASSOCIATIONPROXYMODEL_H

#include <QSortFilterProxyModel>

// Hides the association rows of formats that no loaded plug-in supports;
// group headers always show. Does not sort. GUI thread only.
class KcAssociationProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit KcAssociationProxyModel(QObject *parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
};

#endif // KCASSOCIATIONPROXYMODEL_H
