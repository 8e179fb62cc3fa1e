/*
 * Filters the association list: rows whose group is 0 pass straight through, and rows of a group
 * pass when the association manager reports their pattern as supported.
 */
#include "dialogs/kcassociationproxymodel.h"

#include "dialogs/kcassociationmanager.h"
#include "dialogs/kcassociationmodel.h"

KcAssociationProxyModel::KcAssociationProxyModel(QObject *parent) : QSortFilterProxyModel(parent) {}

bool KcAssociationProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QModelIndex row = sourceModel()->index(sourceRow, 0, sourceParent);
    if (!row.isValid())
        return false;
    // A missing group value also reads as 0, so such a row stays visible.
    if (row.data(KcAssociationModel::GroupRole).toInt() != 0)
        return KcAssociationManager::instance()->isSupported(
            row.data(KcAssociationModel::PatternRole).toString());
    return true;
}
