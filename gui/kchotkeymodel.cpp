/*
 * Presents the hot-key groups and their keys to Qt item views, looking the values up in the
 * manager on each call. An index carries what is needed to resolve it: a group row has the marker
 * GroupRow as internal id, a hot key has its group's row. Hot key 2 of group 1 thus has row 2 and
 * id 1, from which parent() rebuilds group row 1. Edits pass through setData() to the group or hot
 * key, and the manager's signals are turned into model signals. Columns 1 to 3 double as the key
 * type handed to KcHotkey, so their order cannot change alone.
 */
#include "gui/kchotkeymodel.h"

#include <QKeySequence>

#include "gui/kchotkey.h"
#include "gui/kchotkeygroup.h"
#include "gui/kchotkeymanager.h"

namespace
{
// The largest quintptr, which no group's row reaches, so the id alone tells the two levels apart.
constexpr quintptr GroupRow = quintptr(-1);
constexpr int Columns = 4;

KcHotkeyGroup *groupAt(int row)
{
    return KcHotkeyManager::instance()->groupAt(row);
}

// For hot-key rows only: the internal id is taken as the group's row. Null when the group or the
// hot key is out of range.
KcHotkey *hotkeyAt(const QModelIndex &index)
{
    const KcHotkeyGroup *group = groupAt(int(index.internalId()));
    return group ? group->hotkeyAt(index.row()) : nullptr;
}
} // namespace

KcHotkeyModel::KcHotkeyModel(QObject *parent) : QAbstractItemModel(parent)
{
    KcHotkeyManager *manager = KcHotkeyManager::instance();
    connect(manager, &KcHotkeyManager::dataChanged, this, [this] { Q_EMIT layoutChanged(); });
    connect(manager, &KcHotkeyManager::groupChanged, this, &KcHotkeyModel::onChangeGroup);
    connect(manager, &KcHotkeyManager::hotkeyChanged, this, &KcHotkeyModel::onChangeHotkey);
}

QModelIndex KcHotkeyModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!parent.isValid()) {
        // Groups have column 0 only, although columnCount() gives 4 at both levels.
        if (column != 0 || row < 0 || row >= rowCount())
            return QModelIndex();
        return createIndex(row, column, GroupRow);
    }
    // Only a group row can be a parent; a hot key has nothing below it.
    if (parent.internalId() != GroupRow || column < 0 || column >= Columns || row < 0 ||
        row >= rowCount(parent))
        return QModelIndex();
    return createIndex(row, column, quintptr(parent.row()));
}

QModelIndex KcHotkeyModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == GroupRow)
        return QModelIndex();
    return createIndex(int(child.internalId()), 0, GroupRow);
}

int KcHotkeyModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return KcHotkeyManager::instance()->count();
    if (parent.internalId() != GroupRow || parent.column() != 0)
        return 0;
    const KcHotkeyGroup *group = groupAt(parent.row());
    return group ? group->count() : 0;
}

int KcHotkeyModel::columnCount(const QModelIndex &) const
{
    return Columns;
}

bool KcHotkeyModel::hasChildren(const QModelIndex &parent) const
{
    // The root claims children even while there are no groups; rowCount() then gives 0.
    if (!parent.isValid())
        return true;
    return parent.internalId() == GroupRow && parent.column() == 0 && rowCount(parent) > 0;
}

QVariant KcHotkeyModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (index.internalId() == GroupRow) {
        // Answered before the group is looked up, so the role has a value for each valid index:
        // true here, false for the hot keys below.
        if (role == GroupRole)
            return true;
        const KcHotkeyGroup *group = groupAt(index.row());
        if (role == Qt::DisplayRole && index.column() == 0 && group)
            return group->name();
        return QVariant();
    }
    if (role == GroupRole)
        return false;
    const KcHotkey *hotkey = hotkeyAt(index);
    if (!hotkey || (role != Qt::DisplayRole && role != KeyRole))
        return QVariant();
    // Handled before the key lookup, since 0 is the name column and not a key type; KeyRole gives
    // the name here as well.
    if (index.column() == 0)
        return hotkey->name();
    const QKeySequence key = hotkey->key(index.column());
    if (role == KeyRole)
        return QVariant::fromValue(key);
    // Portable text does not depend on the platform or the language, as in "Ctrl+S".
    return key.toString(QKeySequence::PortableText);
}

// Names are set with DisplayRole and keys with KeyRole. EditRole, the default argument, is refused
// for every index, so a delegate has to pass the role itself.
bool KcHotkeyModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    if (index.internalId() == GroupRow) {
        KcHotkeyGroup *group = groupAt(index.row());
        if (!group || index.column() != 0 || role != Qt::DisplayRole)
            return false;
        group->setName(value.toString());
        return true;
    }
    KcHotkey *hotkey = hotkeyAt(index);
    if (!hotkey)
        return false;
    if (index.column() == 0) {
        if (role != Qt::DisplayRole)
            return false;
        hotkey->setName(value.toString());
        return true;
    }
    if (role != KeyRole || index.column() >= Columns)
        return false;
    // A value that cannot be converted to a key sequence arrives as an empty one.
    hotkey->setKey(index.column(), value.value<QKeySequence>());
    return true;
}

QVariant KcHotkeyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0:
        return tr("Action");
    case 1:
        return tr("Local");
    case 2:
        return tr("Alternate");
    case 3:
        return tr("Global");
    default:
        return QVariant();
    }
}

Qt::ItemFlags KcHotkeyModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Group rows are headings: enabled, so that their children stay usable, but not selectable.
    if (index.internalId() == GroupRow)
        return Qt::ItemIsEnabled;
    if (index.column() == 0)
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

void KcHotkeyModel::onChangeGroup(int groupIndex)
{
    const QModelIndex row = index(groupIndex, 0);
    Q_EMIT dataChanged(row, row);
}

void KcHotkeyModel::onChangeHotkey(int groupIndex, int row)
{
    const QModelIndex group = index(groupIndex, 0);
    // Covers the whole row, columns 0 to 3, because the signal does not say which cell changed.
    Q_EMIT dataChanged(index(row, 0, group), index(row, Columns - 1, group));
}
