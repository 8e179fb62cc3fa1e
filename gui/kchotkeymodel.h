#ifndef KCHOTKEYMODEL_H
#define KCHOTKEYMODEL_H

#include <QAbstractItemModel>

// The hot-key manager's groups as a two-level tree for the settings page:
// group rows (column 0 only, internal id -1) with their hot keys below
// (columns: action, local, alternate, global key; internal id = the group's
// row). Keeps no data of its own and edits the pending keys. Role 33 gives
// the name or a QKeySequence, role 34 tells group rows. GUI thread only.
class KcHotkeyModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Roles { KeyRole = Qt::UserRole + 1, GroupRole = Qt::UserRole + 2 };

    explicit KcHotkeyModel(QObject *parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private Q_SLOTS:
    void onChangeGroup(int groupIndex);
    void onChangeHotkey(int groupIndex, int row);
};

#endif // KCHOTKEYMODEL_H
