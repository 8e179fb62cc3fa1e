/*
 * Offers a tree of drives and folders with check boxes that is loaded piece by piece. A worker
 * finds drives and lists folders; its signals add a drive, attach a listing to its node or count a
 * finished one. Expanding a node, or walk() on its way to a wanted path, asks for more through
 * fill(), and each attached listing calls walk() again. Check values are stored in the nodes:
 * setData() marks the ancestors, pushDown() passes a value to the loaded children, and
 * selectedPaths() reads the outcome.
 */
#include "widgets/kcmultiselectabledirmodel.h"

#include "widgets/kcwidgetslog.h"

#include <QFileIconProvider>
#include <QTreeView>

namespace
{

constexpr int PathRole = KcDirModelItem::PathRole;

using Check = KcDirModelItem::Check;

Check checkOf(const KcDirModelItem *node)
{
    return Check(node->data.value(Qt::CheckStateRole).toInt());
}

void setCheck(KcDirModelItem *node, Check check)
{
    node->data.insert(Qt::CheckStateRole, int(check));
}

// The two ChangedBelow values keep the node's own choice and add that something beneath it was set
// separately.
bool showsChecked(Check check)
{
    return check == Check::Checked || check == Check::CheckedChangedBelow;
}

} // namespace

KcMultiSelectableDirModel::KcMultiSelectableDirModel(QObject *parent)
    : QAbstractItemModel(parent), view(qobject_cast<QTreeView *>(parent)),
      worker(KcDirModelConcurentHelper::create())
{
    // Queued signals can only carry registered types.
    qRegisterMetaType<KcDirModelItem *>();
    qRegisterMetaType<QSharedPointer<KcDirModelItem>>();
    qRegisterMetaType<KcDirModelConcurentHelper::Drive>();
    if (view)
        connect(view, &QTreeView::expanded, this, &KcMultiSelectableDirModel::onExpanded);
    connect(worker.get(), &KcDirModelConcurentHelper::childFilled, this,
            &KcMultiSelectableDirModel::onSetIcon);
    connect(worker.get(), &KcDirModelConcurentHelper::targetDone, this,
            &KcMultiSelectableDirModel::onTargetDone);
    connect(worker.get(), &KcDirModelConcurentHelper::driveFound, this,
            &KcMultiSelectableDirModel::onDriveFound);
    // Started after the connections, so that no drive is reported unheard.
    KcDirModelConcurentHelper::findDrives(worker);
}

KcMultiSelectableDirModel::~KcMultiSelectableDirModel()
{
    worker->cancelled = true;
    // A job still running keeps the helper; it reaches this model no more.
    worker->disconnect(this);
}

void KcMultiSelectableDirModel::onDriveFound(KcDirModelConcurentHelper::Drive drive)
{
    // In the order of the mount table, the root file system first.
    int row = 0;
    // Drives may come in any order: with the orders 0 and 5 present, a drive of order 3 goes to
    // row 1.
    while (row < root.children.size() &&
           root.children.at(row)->data.value(Qt::UserRole).toInt() < drive.order)
        ++row;
    auto *node = new KcDirModelItem;
    node->parent = &root;
    node->data.insert(Qt::DisplayRole, drive.label);
    node->data.insert(Qt::DecorationRole, QFileIconProvider().icon(QFileIconProvider::Drive).pixmap(24, 24));
    setCheck(node, Check::Unchecked);
    node->data.insert(PathRole, drive.path);
    node->data.insert(Qt::UserRole, drive.order);
    // The node is complete before the insertion is announced, since the view may read it right
    // away.
    beginInsertRows(QModelIndex(), row, row);
    root.children.insert(row, node);
    endInsertRows();
    // Its own folders; theirs as the walk or the view asks.
    KcDirModelConcurentHelper::fill(worker, nullptr, {{node, drive.path}});
}

KcDirModelItem *KcMultiSelectableDirModel::nodeOf(const QModelIndex &index) const
{
    // An invalid index stands for the hidden root, which is a member and not const in itself; that
    // is why the cast is needed in const methods.
    return index.isValid() ? static_cast<KcDirModelItem *>(index.internalPointer())
                           : const_cast<KcDirModelItem *>(&root);
}

QModelIndex KcMultiSelectableDirModel::indexOf(KcDirModelItem *node) const
{
    if (!node || node == &root || !node->parent)
        return QModelIndex();
    // The row is not stored but searched among the siblings, so it stays right after insertions,
    // at a cost that grows with the folder.
    return createIndex(int(node->parent->children.indexOf(node)), 0, node);
}

QModelIndex KcMultiSelectableDirModel::index(int row, int column, const QModelIndex &parent) const
{
    const KcDirModelItem *node = nodeOf(parent);
    if (row < 0 || row >= node->children.size() || column < 0)
        return QModelIndex();
    return createIndex(row, column, node->children.at(row));
}

QModelIndex KcMultiSelectableDirModel::parent(const QModelIndex &index) const
{
    if (!index.isValid())
        return QModelIndex();
    return indexOf(nodeOf(index)->parent);
}

int KcMultiSelectableDirModel::rowCount(const QModelIndex &parent) const
{
    // By the convention of item models only column 0 has children.
    return parent.column() > 0 ? 0 : int(nodeOf(parent)->children.size());
}

int KcMultiSelectableDirModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant KcMultiSelectableDirModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() > 0)
        return QVariant();
    const KcDirModelItem *node = nodeOf(index);
    if (role == Qt::CheckStateRole) {
        // The view sees just two values; a change beneath a node is not shown as partially
        // checked.
        return showsChecked(checkOf(node)) ? Qt::Checked : Qt::Unchecked;
    }
    return node->data.value(role);
}

bool KcMultiSelectableDirModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    KcDirModelItem *node = nodeOf(index);
    if (role != Qt::CheckStateRole) {
        node->data.insert(role, value);
        return true;
    }
    // Checking a folder under an Unchecked parent turns the parent into UncheckedChangedBelow. The
    // mark stays when the folder is set back; it goes when the parent itself gets a new value,
    // directly or from above.
    for (KcDirModelItem *up = node->parent; up && up != &root; up = up->parent) {
        const Check stored = checkOf(up);
        if (stored == Check::Unchecked || stored == Check::Checked) {
            setCheck(up,
                     stored == Check::Unchecked ? Check::UncheckedChangedBelow : Check::CheckedChangedBelow);
            const QModelIndex changed = indexOf(up);
            Q_EMIT dataChanged(changed, changed);
        }
    }
    // Any value other than 0 counts as checked, partially checked included.
    const Check checked = value.toInt() != 0 ? Check::Checked : Check::Unchecked;
    setCheck(node, checked);
    if (recursive)
        pushDown(index, checked);
    Q_EMIT dataChanged(index, index);
    return true;
}

Qt::ItemFlags KcMultiSelectableDirModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    if (!readOnly)
        result |= Qt::ItemIsEditable;
    return result;
}

void KcMultiSelectableDirModel::pushDown(const QModelIndex &index, KcDirModelItem::Check value)
{
    // Such a node has descendants with choices of their own, which must not be overwritten.
    if (value == Check::CheckedChangedBelow || value == Check::UncheckedChangedBelow)
        return;
    KcDirModelItem *node = nodeOf(index);
    // Stops at a collapsed node; onExpanded() hands the value on when it is opened.
    if ((view && !view->isExpanded(index)) || node->children.isEmpty())
        return;
    for (int row = 0; row < node->children.size(); ++row) {
        // A child that is collapsed still takes the plain value here and loses its ChangedBelow
        // mark.
        pushDown(this->index(row, 0, index), value);
        setCheck(node->children.at(row), value);
    }
    Q_EMIT dataChanged(this->index(0, 0, index), this->index(int(node->children.size()) - 1, 0, index));
}

// Loads one level ahead: it asks for the listings of the node's children, so that the view knows
// which of them can be expanded. A node is filled once all its children are listed, and an entry
// in filling keeps a second request from starting meanwhile.
void KcMultiSelectableDirModel::fill(KcDirModelItem *node)
{
    if (node->filled || filling.contains(node))
        return;
    // A listing that comes twice (a queued one and one asked for below) is
    // attached once.
    QList<KcDirModelConcurentHelper::Target> targets;
    if (!node->listed) {
        // A folder whose parent's listing has not reached it yet: the node
        // and its subfolders at once.
        targets.append({node, node->data.value(PathRole).toString(), true});
    } else {
        for (KcDirModelItem *child : std::as_const(node->children)) {
            if (!child->listed)
                targets.append({child, child->data.value(PathRole).toString()});
        }
    }
    // No children, or all of them listed already: nothing to wait for.
    if (targets.isEmpty()) {
        node->filled = true;
        return;
    }
    // The number of listings still awaited, counted down by onTargetDone(). It is entered before
    // the job starts, so that even the first report finds it.
    filling.insert(node, int(targets.size()));
    KcDirModelConcurentHelper::fill(worker, node, targets);
}

void KcMultiSelectableDirModel::onSetIcon(KcDirModelItem *node, QSharedPointer<KcDirModelItem> listing)
{
    // A drive keeps its own picture; a listed node is a folder, which needs
    // no look at the disk to say so.
    if (node->parent != &root)
        node->data.insert(Qt::DecorationRole,
                          QFileIconProvider().icon(QFileIconProvider::Folder).pixmap(16, 16));
    const QModelIndex parentIndex = indexOf(node);
    // Only the first listing of a node is attached; replacing the children later would break
    // indexes that point to them.
    if (!node->listed) {
        node->listed = true;
        if (!listing->children.isEmpty()) {
            beginInsertRows(parentIndex, 0, int(listing->children.size()) - 1);
            // Moves the nodes out of the listing, which must not keep them, and then points them
            // at their new parent.
            node->children = std::exchange(listing->children, {});
            for (KcDirModelItem *child : std::as_const(node->children))
                child->parent = node;
            endInsertRows();
        }
    }
    Q_EMIT dataChanged(parentIndex, parentIndex, {Qt::DecorationRole});
    // Sent once, when the listing of the drive of order 0 has been attached.
    if (!rootReady && node->parent == &root && node->data.value(Qt::UserRole).toInt() == 0) {
        rootReady = true;
        Q_EMIT signalRootReady();
    }
    // This listing may be the one a pending path was waiting for.
    walk();
}

void KcMultiSelectableDirModel::onTargetDone(KcDirModelItem *node)
{
    const auto left = filling.find(node);
    // The first request for a drive is made without a node to fill, so it has no entry here. With
    // three folders awaited, the third report brings the count to 0 and goes on.
    if (left == filling.end() || --left.value() > 0)
        return;
    filling.erase(left);
    node->filled = true;
}

void KcMultiSelectableDirModel::onExpanded(QModelIndex index)
{
    if (!index.isValid())
        return;
    // Children that are already loaded take the node's value at once, while the request brings the
    // level below them.
    fill(nodeOf(index));
    pushDown(index, checkOf(nodeOf(index)));
}

void KcMultiSelectableDirModel::setPath(const QString &path)
{
    QString normal = path;
    normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // One pass only halves longer runs: four slashes become two, then one.
    while (normal.contains(QLatin1String("//")))
        normal.replace(QLatin1String("//"), QLatin1String("/"));
    // A trailing slash is dropped except where it is the whole root, as in C:/ or a lone slash. A
    // new path replaces one still pending.
    if (normal.endsWith(QLatin1Char('/')) && !normal.endsWith(QLatin1String(":/")) &&
        normal != QLatin1String("/"))
        normal.chop(1);
    pendingPath = normal;
    walk();
}

// Follows the pending path as far as the tree is loaded. When a listing is missing it asks for it
// and returns with the path kept; the next call starts again from the drive.
void KcMultiSelectableDirModel::walk()
{
    if (pendingPath.isEmpty())
        return;
    if (root.children.isEmpty())
        return; // tried again when a drive comes
    int slash = int(pendingPath.indexOf(QLatin1Char('/')));
    if (slash < 0) {
        qCDebug(lcWidgets) << "KcMultiSelectableDirModel::walk: BAD PATH: " << pendingPath;
        pendingPath.clear();
        return;
    }
    // The drive part includes its slash: C:/Users gives C:/, and /home/me gives a lone slash. It
    // must equal the drive's stored path exactly.
    const QString drivePath = pendingPath.left(slash + 1);
    KcDirModelItem *current = nullptr;
    for (KcDirModelItem *drive : std::as_const(root.children)) {
        if (drive->data.value(PathRole).toString() == drivePath) {
            current = drive;
            break;
        }
    }
    if (!current || !current->listed)
        return; // tried again when the drive comes and is listed
    // For /home/me/x the prefixes tried are /home and /home/me; the last part has no slash after
    // it and is looked up below.
    while ((slash = int(pendingPath.indexOf(QLatin1Char('/'), slash + 1))) >= 0) {
        const QString prefix = pendingPath.left(slash);
        KcDirModelItem *next = nullptr;
        for (KcDirModelItem *child : std::as_const(current->children)) {
            if (child->data.value(PathRole).toString() == prefix) {
                next = child;
                break;
            }
        }
        if (!next)
            break; // a folder on the way is not listed: report the deepest node
        if (!next->listed) {
            // Listing the children of current includes next, and onSetIcon() then calls walk()
            // again.
            fill(current);
            return; // tried again when its listing comes
        }
        current = next;
    }
    KcDirModelItem *reported = current;
    // True only if every folder on the way was found. If the last one isn't there, its parent is
    // reported.
    if (slash < 0) {
        for (KcDirModelItem *child : std::as_const(current->children)) {
            if (child->data.value(PathRole).toString() == pendingPath) {
                if (!child->listed) {
                    fill(current);
                    return;
                }
                reported = child;
                break;
            }
        }
    }
    // Cleared before the signal, so that a path set from a slot is not lost.
    pendingPath.clear();
    Q_EMIT expandLoaded(indexOf(reported));
}

QMap<QString, bool> KcMultiSelectableDirModel::selectedPaths() const
{
    QMap<QString, bool> result;
    collect(&root, result);
    return result;
}

void KcMultiSelectableDirModel::collect(const KcDirModelItem *node, QMap<QString, bool> &result) const
{
    for (const KcDirModelItem *child : node->children) {
        const Check value = checkOf(child);
        // A checked node is entered and not searched further: true means its whole subtree, false
        // that something beneath it was set separately. Only unchecked nodes are searched for
        // checked ones below.
        if (showsChecked(value))
            result.insert(child->data.value(PathRole).toString(), value == Check::Checked);
        else
            collect(child, result);
    }
}

void KcMultiSelectableDirModel::setAllDrives(bool checked)
{
    const bool wasRecursive = recursive;
    // Forced on for this call, so that expanded drives pass the value down whatever the owner has
    // chosen, and restored afterwards.
    recursive = true;
    for (int row = 0; row < root.children.size(); ++row)
        setData(index(row, 0), checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    recursive = wasRecursive;
}

void KcMultiSelectableDirModel::selectAll()
{
    setAllDrives(true);
}

void KcMultiSelectableDirModel::deselectAll()
{
    setAllDrives(false);
}
