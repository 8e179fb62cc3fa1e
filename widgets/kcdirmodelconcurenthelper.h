#ifndef KCDIRMODELCONCURENTHELPER_H
#define KCDIRMODELCONCURENTHELPER_H

#include "widgets/kcdirmodelitem.h"

#include <QFuture>
#include <QMetaType>
#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

// Lists folders and looks at the mounted file systems for the folder tree,
// on jobs of the file-system pool (KcFileSystemPool), so that the GUI thread
// never waits on a disk or a mount: a mount that does not answer (a dead
// network share) holds only the job that touched it, the tree goes on
// without it, and a path is touched by one job at a time, whichever tree
// asks (a stalled path is asked for again in every folder dialog opened,
// and waits behind the first). Jobs never touch
// the tree: they get the paths to list and hand each listing back as a
// detached node whose children are the subfolders found; the model
// attaches them on the GUI thread. Nodes travel only as keys.
//
// The model and its running jobs share the helper: a job that outlives the
// model (stuck on a dead mount) keeps it, and the last one lets it go on the
// GUI thread. Its signals reach the model only while the model exists.
// cancelled is set by the GUI thread and read by the jobs after every
// directory entry and before every mount.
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
    // A mounted file system that answered, ready to browse.
    struct Drive {
        // With a "/" at the end.
        QString path;
        // Its label, or the kind of drive.
        QString label;
        // Its place in the mount table; the root file system's is 0.
        int order = 0;
    };

    using Pointer = std::shared_ptr<KcDirModelConcurentHelper>;
    // A helper that is deleted on the GUI thread when let go.
    static Pointer create();

    // Lists the subfolders (hidden ones excluded, by name) of every target
    // on a job of its own, so that a folder that does not answer holds no
    // other: childFilled with each listing, then targetDone(node); nothing
    // more once cancelled.
    static void fill(const Pointer &helper, KcDirModelItem *node, const QList<Target> &targets);
    // Reads the mount table and looks at every mounted file system on a job
    // of its own; driveFound for each that answers and holds data, in the
    // order they answer. A mount whose look is still under way (stuck) is
    // not looked at again.
    static void findDrives(const Pointer &helper);
    // Whether path names an existing folder, answered by a job of the pool;
    // any thread may ask, and asking never waits on the disk or a mount.
    // Cancelling the future before its job starts spares the look.
    static QFuture<bool> isFolder(const QString &path);

    std::atomic<bool> cancelled{false};
    // Called by a job on its thread before it lists a folder, looks at a
    // mount (mount true) or checks a path for isFolder; tests stall it to
    // stand for a mount that does not answer.
    static std::function<void(const QString &path, bool mount)> beforeTouching;

Q_SIGNALS:
    // listing's children are the subfolders of node, in listing order.
    void childFilled(KcDirModelItem *node, QSharedPointer<KcDirModelItem> listing);
    void targetDone(KcDirModelItem *node);
    void driveFound(KcDirModelConcurentHelper::Drive drive);

private:
    KcDirModelConcurentHelper() = default;
};

Q_DECLARE_METATYPE(KcDirModelConcurentHelper::Drive)

#endif // KCDIRMODELCONCURENTHELPER_H
