/*
 * Narrows the plug-in list to the chosen kinds by testing each source row's type against a bit
 * mask; a new mask refilters at once.
 */
#include "host/kcpluginproxymodel.h"

#include "host/kcpluginmodel.h"

KcPluginProxyModel::KcPluginProxyModel(QObject *parent) : QSortFilterProxyModel(parent) {}

int KcPluginProxyModel::kindMask() const
{
    return mask;
}

void KcPluginProxyModel::setKindMask(int kindMask)
{
    mask = kindMask;
    invalidateFilter();
}

bool KcPluginProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    if (!index.isValid())
        return false;
    // With mask 6, type 2 passes (2 & 6 is 2) and type 8 does not (8 & 6 is 0).
    return (index.data(KcPluginModel::TypeRole).toInt() & mask) != 0;
}
