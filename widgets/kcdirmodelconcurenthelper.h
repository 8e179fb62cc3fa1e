#ifndef KCDIRMODELCONCURENTHELPER_H
#define KCDIRMODELCONCURENTHELPER_H

#include "widgets/kcdirmodelitem.h"

#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <atomic>

// Lists folders for the folder tree on a thread of the global pool. The
// worker never touches the tree: it gets the paths to list and hands each
// listing back as a detached node whose children are the subfolders found;
// the model attaches them on the GUI thread. cancelled is set by the GUI
// thread and read after every directory entry.
class KcDirModelConcurentHelper : public QObject
{
    Q_OBJECT
public:
    struct Target {
        KcDirModelItem *node;
        QString path;
        // Also list the subfolders of every subfolder found.
        bool deep = false;
    };

    // Lists the subfolders (hidden ones excluded, by name) of every target
    // in turn, emitting childFilled after each. False when cancelled.
    bool fillChildren(const QList<Target> &targets);

    std::atomic<bool> cancelled{false};
    // The node whose children the running or last fill lists; GUI thread.
    KcDirModelItem *currentItem = nullptr;

Q_SIGNALS:
    // listing's children are the subfolders of node, in listing order.
    void childFilled(KcDirModelItem *node, QSharedPointer<KcDirModelItem> listing);
};

#endif // KCDIRMODELCONCURENTHELPER_H
