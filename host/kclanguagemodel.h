#ifndef KCLANGUAGEMODEL_H
#define KCLANGUAGEMODEL_H

#include <QAbstractItemModel>

// The languages of KcLanguageManager::instance() as a flat, one-column list.
// Roles: 33 name, 34 folder, 35 code, 37 flag (QPixmap), 38 selected (bool),
// 39 description; the display role is an empty string. Views are laid out
// again whenever the selection changes. GUI thread only.
class KcLanguageModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Role {
        NameRole = 33,
        FolderRole = 34,
        CodeRole = 35,
        FlagRole = 37,
        SelectedRole = 38,
        DescriptionRole = 39
    };

    explicit KcLanguageModel(QObject *parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private Q_SLOTS:
    void onChanged(int index);
};

#endif // KCLANGUAGEMODEL_H
