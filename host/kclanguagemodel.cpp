/*
 * Serves the manager's list to Qt views without keeping rows of its own: counts, entries and the
 * selection are read from KcLanguageManager::instance() at each query. An index therefore carries
 * just its row and column. The one thing that flows the other way is selectedChanged, which
 * onChanged() turns into a layout change.
 */
#include "host/kclanguagemodel.h"

#include "host/kclanguagemanager.h"

#include <QCoreApplication>

KcLanguageModel::KcLanguageModel(QObject *parent) : QAbstractItemModel(parent)
{
    connect(KcLanguageManager::instance(), &KcLanguageManager::selectedChanged, this,
            &KcLanguageModel::onChanged);
}

QModelIndex KcLanguageModel::index(int row, int column, const QModelIndex &parent) const
{
    // hasIndex() checks the range against rowCount() and columnCount(); a valid parent is refused
    // since rows have no children.
    if (parent.isValid() || !hasIndex(row, column, parent))
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex KcLanguageModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int KcLanguageModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : KcLanguageManager::instance()->count();
}

int KcLanguageModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant KcLanguageModel::data(const QModelIndex &index, int role) const
{
    // An invalid index has row -1 and ends here, before the manager is asked.
    if (!hasIndex(index.row(), index.column(), index.parent()))
        return QVariant();
    const KcLanguageManager *manager = KcLanguageManager::instance();
    const KcLanguageEntry entry = manager->entryAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return QString(QLatin1String(""));
    case NameRole:
        return entry.name;
    case FolderRole:
        return entry.folder;
    case CodeRole:
        return entry.code;
    case FlagRole:
        return entry.flag;
    case SelectedRole:
        return manager->isSelected(index.row());
    // The entry's description doubles as the source text that is looked up in the translations.
    case DescriptionRole:
        // The other languages describe themselves in their own language.
        if (index.row() == 0)
            return QCoreApplication::translate("KcLanguageManager", entry.description.toUtf8().constData());
        return entry.description;
    default:
        return QVariant();
    }
}

Qt::ItemFlags KcLanguageModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

// No row moves, so persistent indexes need no update between the two signals.
void KcLanguageModel::onChanged(int)
{
    Q_EMIT layoutAboutToBeChanged();
    Q_EMIT layoutChanged();
}
