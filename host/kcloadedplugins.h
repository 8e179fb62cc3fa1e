#ifndef KCLOADEDPLUGINS_H
#define KCLOADEDPLUGINS_H

#include <QList>
#include <QPair>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <vector>

class KiPlugin;
class KiPluginLoader;

namespace sdk::encoding
{
class KiEncodingDetectorPlugin;
}

// The table of loaded plug-ins: per plug-in id, the loader that holds the
// plug-in (owned here), in the order they were loaded, with its look-ups.
// The kind and the plug-in are copied into each row, so that readers on
// other threads never call into a loader.
//
// Threads and locking: only the GUI thread changes the table, and it takes
// `lock` for writing while it does. plugin(), plugins() and all() may be
// called on any thread and take `lock` for reading; every other look-up is
// for the GUI thread, which reads without it. The lock is held for nothing
// but the table: no plug-in or loader is called while it is held.
class KcLoadedPlugins
{
public:
    // A row of the table.
    struct Row {
        QUuid id;
        std::unique_ptr<KiPluginLoader> loader;
        int type = 0; // KePluginType
        KiPlugin *plugin = nullptr;
    };
    // What a row tells without its loader.
    struct Loaded {
        QUuid id;
        int type = 0;
        KiPlugin *plugin = nullptr;
    };

    KcLoadedPlugins();
    // Deletes the loaders still in the table.
    ~KcLoadedPlugins();

    // GUI thread: appends the plug-in that loader holds under id.
    void add(const QUuid &id, std::unique_ptr<KiPluginLoader> loader);
    // GUI thread: takes the row of id out of the table; a row without a
    // loader when id is not loaded.
    Row take(const QUuid &id);

    // Any thread.
    KiPlugin *plugin(const QUuid &id) const;
    // The plug-ins whose loader has exactly this kind.
    QList<KiPlugin *> plugins(int kind) const;
    QList<KiPlugin *> all() const;

    // GUI thread.
    KiPluginLoader *loader(const QUuid &id) const;
    // The rows as they are now, in table order.
    QList<Loaded> rows() const;
    QList<QUuid> ids(int kind) const;
    // Whether a loader holds the library at this canonical path (never for
    // an empty one).
    bool holdsLibrary(const QString &canonicalPath) const;
    // The file names of the held libraries, without their folders.
    QStringList libraryNames() const;
    // Id and shown name of every visualization.
    QList<QPair<QUuid, QString>> visualizations() const;
    // Every plug-in, of whatever loader, that is an encoding detector.
    QList<sdk::encoding::KiEncodingDetectorPlugin *> encodingDetectors() const;

private:
    mutable QReadWriteLock lock;
    std::vector<Row> table;
};

#endif // KCLOADEDPLUGINS_H
