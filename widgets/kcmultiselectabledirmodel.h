#ifndef KCMULTISELECTABLEDIRMODEL_H
#define KCMULTISELECTABLEDIRMODEL_H

#include "widgets/kcdirmodelconcurenthelper.h"

#include <QAbstractItemModel>
#include <QFutureWatcher>
#include <QMap>

class QTreeView;

// A check-box tree of the drives and their folders for picking many folders
// at once. Folders are listed lazily one level ahead of what is shown, on
// the thread pool, one listing at a time (a new one cancels the running
// one); new rows arrive as row insertions on the GUI thread. It can walk to
// a typed path, listing the folders on the way.
//
// Each folder keeps a KcDirModelItem::Check. GUI thread only.
class KcMultiSelectableDirModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    // When parent is a tree view, its expansions drive the listing.
    explicit KcMultiSelectableDirModel(QObject *parent = nullptr);
    // Cancels a running listing and waits for it.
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
    // Every drive's top folders are listed.
    void signalRootReady();

public Q_SLOTS:
    void selectAll();
    void deselectAll();

private Q_SLOTS:
    void onExpanded(QModelIndex index);
    void onFinishHelper();
    void onSetIcon(KcDirModelItem *node, QSharedPointer<KcDirModelItem> listing);

private:
    KcDirModelItem *nodeOf(const QModelIndex &index) const;
    QModelIndex indexOf(KcDirModelItem *node) const;
    void fill(KcDirModelItem *node);
    void pushDown(const QModelIndex &index, KcDirModelItem::Check value);
    void walk();
    void addDrives();
    void collect(const KcDirModelItem *node, QMap<QString, bool> &result) const;
    void setAllDrives(bool checked);

    QTreeView *view;
    KcDirModelItem root;
    KcDirModelConcurentHelper *worker;
    QFutureWatcher<bool> watcher;
    QString pendingPath;
};

#endif // KCMULTISELECTABLEDIRMODEL_H
