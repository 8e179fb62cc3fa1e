#ifndef KCPLUGINMODEL_H
#define KCPLUGINMODEL_H

#include <QAbstractItemModel>
#include <QPointer>
#include <QSet>

class KcPluginManager;

// A flat, one-column list of the plug-in manager's records, loaded or not.
// Role 44 ("loaded") is writable: true enables the plug-in, false unloads it.
// Every batch of loading or unloading re-lays out the views. GUI thread only.
class KcPluginModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        IdRole,
        DescriptionRole,
        VersionRole,
        TypeRole,
        FileNameRole,
        DisplayNameRole,
        DisplayDescriptionRole,
        CustomizableRole,
        IconRole,
        ImageRole,
        LoadedRole
    };

    explicit KcPluginModel(QObject *parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

public Q_SLOTS:
    void slotPluginChanged(QSet<int> rows);

private:
    QPointer<KcPluginManager> manager;
};

#endif // KCPLUGINMODEL_H
