/*
 * Shows the manager's rows as a flat list of one column and stores nothing itself: reads go to the
 * manager by row number. A tick passes from setData to toggleState, and the manager's stateChanged
 * signal comes back through onStateChanged for the rows that changed, group headers among them.
 */
#include "dialogs/kcassociationmodel.h"

#include "dialogs/kcassociationmanager.h"

KcAssociationModel::KcAssociationModel(QObject *parent) : QAbstractItemModel(parent)
{
    connect(KcAssociationManager::instance(), &KcAssociationManager::stateChanged, this,
            &KcAssociationModel::onStateChanged);
}

QModelIndex KcAssociationModel::index(int row, int column, const QModelIndex &parent) const
{
    return parent.isValid() ? QModelIndex() : createIndex(row, column);
}

QModelIndex KcAssociationModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int KcAssociationModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(KcAssociationManager::instance()->entries().size());
}

int KcAssociationModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant KcAssociationModel::data(const QModelIndex &index, int role) const
{
    // Checks the row against the current count, so an index outlived by its row gives an empty
    // value.
    if (!hasIndex(index.row(), index.column(), index.parent()))
        return QVariant();
    const KcAssociationManager *manager = KcAssociationManager::instance();
    const KcAssociationEntry entry = manager->entry(index.row());
    switch (role) {
    case Qt::DisplayRole:
        // Left empty because the delegate draws the text itself from the other roles.
        return QStringLiteral("");
    case Qt::CheckStateRole:
        return int(manager->state(index.row()));
    case NameRole:
        return entry.name;
    case DescriptionRole:
        return entry.description;
    case GroupRole:
        return entry.group;
    case IconRole:
        return entry.icon;
    case PatternRole:
        return entry.pattern;
    default:
        return QVariant();
    }
}

// The value offered by the view is ignored; the manager picks the next state.
bool KcAssociationModel::setData(const QModelIndex &index, const QVariant &, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole)
        return false;
    if (!KcAssociationManager::instance()->toggleState(index.row()))
        return false;
    Q_EMIT dataChanged(index, index);
    return true;
}

Qt::ItemFlags KcAssociationModel::flags(const QModelIndex &) const
{
    // Unsupported rows look checkable too; the manager is what refuses their ticks.
    return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
}

void KcAssociationModel::onStateChanged(int row)
{
    const QModelIndex changed = index(row, 0);
    Q_EMIT dataChanged(changed, changed);
}
