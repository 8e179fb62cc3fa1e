#ifndef KCMULTISELECTABLEDIRMODEL_H
#define KCMULTISELECTABLEDIRMODEL_H

#include "widgets/kcdirmodelconcurenthelper.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QMap>

class QTreeView;

// A check-box tree of the drives and their folders for picking many folders
// at once. Drives and folders are looked at on the file-system pool and never
// waited for: a drive shows once its mount answers, folders are listed
// lazily one level ahead of what is shown, and new rows arrive as row
// insertions on the GUI thread. It can walk to a typed path, listing the
// folders on the way.
//
// Each folder keeps a KcDirModelItem::Check. GUI thread only.
class KcMultiSelectableDirModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    // When parent is a tree view, its expansions drive the listing.
    explicit KcMultiSelectableDirModel(QObject *parent = nullptr);
    // Cancels the running listings without waiting for them.
    ~KcMultiSelectableDirModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Walks to path ("\" and doubled separators allowed), listing folders
    // on the way; expandLoaded reports the deepest node reached.
    void setPath(const QString &path);
    // Path -> true for a folder checked as a whole, false for a checked
    // folder below which something was toggled afterwards.
    QMap<QString, bool> selectedPaths() const;

    // A toggled check goes down into the expanded, listed descendants.
    bool recursive = true;
    bool readOnly = true;

Q_SIGNALS:
    void expandLoaded(QModelIndex index);
    // The root file system's folders are listed (and theirs); other drives
    // come as their mounts answer.
    void signalRootReady();

public Q_SLOTS:
    void selectAll();
    void deselectAll();

private Q_SLOTS:
    void onExpanded(QModelIndex index);
    void onTargetDone(KcDirModelItem *node);
    void onDriveFound(KcDirModelConcurentHelper::Drive drive);
    void onSetIcon(KcDirModelItem *node, QSharedPointer<KcDirModelItem> listing);

private:
    KcDirModelItem *nodeOf(const QModelIndex &index) const;
    QModelIndex indexOf(KcDirModelItem *node) const;
    void fill(KcDirModelItem *node);
    void pushDown(const QModelIndex &index, KcDirModelItem::Check value);
    void walk();
    void collect(const KcDirModelItem *node, QMap<QString, bool> &result) const;
    void setAllDrives(bool checked);

    QTreeView *view;
    KcDirModelItem root;
    KcDirModelConcurentHelper::Pointer worker;
    // The nodes whose children are being listed, with the number of
    // listings still to come.
    QHash<KcDirModelItem *, int> filling;
    bool rootReady = false;
    QString pendingPath;
};

#endif // KCMULTISELECTABLEDIRMODEL_H
