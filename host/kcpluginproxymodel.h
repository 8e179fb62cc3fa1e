#ifndef KCPLUGINPROXYMODEL_H
#define KCPLUGINPROXYMODEL_H

#include <QSortFilterProxyModel>

// Shows the plug-ins whose kind has a bit in common with the kind mask.
// The mask starts at 0, so nothing shows until the owner sets one (-1 for
// every kind).
class KcPluginProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit KcPluginProxyModel(QObject *parent = nullptr);

    int kindMask() const;
    void setKindMask(int mask);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    int mask = 0;
};

#endif // KCPLUGINPROXYMODEL_H
