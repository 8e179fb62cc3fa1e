/*
 * Presents the plug-in manager's records to Qt's item views, looking each row up in the manager at
 * every call instead of keeping a copy. The manager's signals before and after a change become the
 * layout signals, so they have to arrive as a pair in that order. Writes go the other way: setData
 * turns the loaded role into a call to enable or unload. The manager is held by a QPointer that
 * turns null when it is deleted, after which the model has no rows.
 */
#include "host/kcpluginmodel.h"

#include "host/kcpluginmanager.h"
#include "sdk/keplugintype.h"

#include <QFileInfo>
#include <QPixmap>

// Q_INIT_RESOURCE registers the resources even when they are linked from a static library. It must
// be used outside any namespace, hence the free function.
static void initPluginResources()
{
    Q_INIT_RESOURCE(kcplugins);
}

KcPluginModel::KcPluginModel(QObject *parent) : QAbstractItemModel(parent)
{
    initPluginResources();
    manager = KcPluginManager::instance();
    connect(manager, &KcPluginManager::changed, this, [this] { Q_EMIT layoutChanged(); });
    connect(manager, &KcPluginManager::aboutToBeChanged, this, [this] { Q_EMIT layoutAboutToBeChanged(); });
}

// Does not check the row or column range; data() does that through hasIndex.
QModelIndex KcPluginModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid())
        return {};
    return createIndex(row, column);
}

QModelIndex KcPluginModel::parent(const QModelIndex &) const
{
    return {};
}

int KcPluginModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !manager ? 0 : int(manager->entries().size());
}

int KcPluginModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

Qt::ItemFlags KcPluginModel::flags(const QModelIndex &) const
{
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

QVariant KcPluginModel::data(const QModelIndex &index, int role) const
{
    // Also guards the manager pointer: with the manager gone rowCount is 0, so no index gets past
    // this line.
    if (!hasIndex(index.row(), index.column(), index.parent()))
        return {};
    const KcPluginEntry *entry = manager->entryAt(index.row());
    if (!entry)
        return {};

    switch (role) {
    case Qt::DisplayRole:
        return QString("");
    case NameRole:
        return entry->shown(entry->name);
    case IdRole:
        return entry->id.toString();
    case DescriptionRole:
    case DisplayDescriptionRole:
        return entry->shown(entry->description);
    case VersionRole:
        return entry->version;
    case TypeRole:
        return entry->type;
    case FileNameRole:
        return QFileInfo(entry->filePath).fileName();
    case DisplayNameRole:
        // The file's base name tells apart visualizations that share a name: "Bars" from
        // libbars.so shows as "Bars (libbars)".
        if (entry->type == PluginTypeVisualization)
            return entry->shown(entry->name) + " (" + QFileInfo(entry->filePath).baseName() + ")";
        return entry->shown(entry->name);
    case CustomizableRole:
        // The record keeps its customizable flag after unloading, so the loaded state is checked
        // as well.
        return entry->customizable && manager->isLoaded(entry->id);
    case IconRole:
        // A plug-in without a picture of its own gets the general one.
        return entry->icon.isNull() ? QPixmap(":/plugin_icon.png") : entry->icon;
    case ImageRole:
        return entry->image.isNull() ? QPixmap(":/plugin_big_icon.png") : entry->image;
    case LoadedRole:
        return manager->isLoaded(entry->id);
    default:
        return {};
    }
}

bool KcPluginModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != LoadedRole || !index.isValid() || !manager)
        return false;
    const KcPluginEntry *entry = manager->entryAt(index.row());
    if (!entry)
        return false;
    // Copied because the calls below may change the records that entry points into.
    const QUuid id = entry->id;
    const bool result = value.toBool() ? manager->enablePlugin(id) : manager->unloadPlugin(id);
    if (result)
        Q_EMIT dataChanged(index, index);
    return result;
}

void KcPluginModel::slotPluginChanged(QSet<int> rows)
{
    // One signal per row, since the rows of a set have no order and need not be adjacent.
    for (const int row : rows)
        Q_EMIT dataChanged(index(row, 0), index(row, 0));
}
