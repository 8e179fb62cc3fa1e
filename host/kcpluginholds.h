#ifndef KCPLUGINHOLDS_H
#define KCPLUGINHOLDS_H

#include <QAtomicInt>
#include <QList>
#include <QMutex>
#include <QString>

#include <memory>
#include <vector>

class KiPluginLoader;

// The library jobs that hold the plug-ins, and the loaders that left the
// table of loaded plug-ins while jobs held them (retired), kept until the
// jobs that began before they left have let go.
//
// Threads and locking: begin(), end() and askToStop() may be called on any
// thread; the rest is for the GUI thread. `lock` guards the holders, the
// count of removals and the retired loaders, and nothing else; it is never
// held while a job is waited for (nothing here waits for one) nor while a
// loader is unloaded.
class KcPluginHolds
{
public:
    KcPluginHolds();
    // Leaves the libraries of the loaders still retired loaded: a reader a
    // job gave up inside one may come back into its code whenever its file
    // read answers, until the process ends.
    ~KcPluginHolds();

    // A job begins or ends its hold. stop is the job's own request to wind
    // up, or null; pass the same to both calls. end() answers whether
    // retired loaders wait, which may now be ready to go.
    void begin(QAtomicInt *stop);
    bool end(QAtomicInt *stop);
    // Raises the stop request of every holder.
    void askToStop();

    // Keeps loader, when it is of a kind the jobs use and any job holds the
    // plug-ins; otherwise hands it back, to go now.
    std::unique_ptr<KiPluginLoader> retire(std::unique_ptr<KiPluginLoader> loader);
    // The kind (KePluginType) the library at path was retired as; 0 when
    // no loader of it waits.
    int retiredType(const QString &path);
    // The retired loader of the library at path, taken back for a new load
    // of a plug-in of kind type; null when none waits retired as that kind.
    // A loader taken back that the load then refuses goes back through
    // retire(), never straight to unloading: jobs may still hold it.
    std::unique_ptr<KiPluginLoader> takeRetired(const QString &path, int type);
    // The retired loaders that no job which began before their removal
    // still holds.
    std::vector<std::unique_ptr<KiPluginLoader>> takeReleasable();

private:
    // A holder, with the count of removals when it began.
    struct User {
        QAtomicInt *stop;
        quint64 since;
    };
    struct Retired {
        std::unique_ptr<KiPluginLoader> loader;
        int type;
        quint64 removal;
    };

    // The retired loader of that canonical library path; under lock.
    std::vector<Retired>::iterator findRetired(const QString &library);

    QMutex lock;
    QList<User> users;
    quint64 removals = 0;
    std::vector<Retired> retired;
};

#endif // KCPLUGINHOLDS_H
