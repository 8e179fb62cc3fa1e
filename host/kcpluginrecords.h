#ifndef KCPLUGINRECORDS_H
#define KCPLUGINRECORDS_H

#include "host/kcpluginentry.h"

#include <QList>
#include <QUuid>

#include <memory>
#include <vector>

class KiPlugin;
class KiPluginLoader;

// The plug-in manager's records (KcPluginEntry), one per plug-in id loaded
// since start, owned here and kept after the plug-in is unloaded, in the
// order they were first made: the rows of the plug-in list model. The
// pointers handed out stay valid until their record is removed or the
// records go. GUI thread only.
class KcPluginRecords
{
public:
    KcPluginRecords();
    ~KcPluginRecords();

    // The record of the plug-in loader holds, made when there is none,
    // filled again from the plug-in's getters and the loader's file, with
    // ownerId as the owner of the prototype that made the loader.
    KcPluginEntry *update(const QUuid &ownerId, KiPluginLoader &loader, KiPlugin &plugin);
    // Deletes the record of id; false when there is none.
    bool remove(const QUuid &id);

    KcPluginEntry *find(const QUuid &id) const;
    QList<KcPluginEntry *> all() const;
    KcPluginEntry *at(int row) const;
    // The ids of the records of exactly this kind.
    QList<QUuid> ids(int kind) const;
    // The ids of the records of this kind whose loaders ownerId made.
    QList<QUuid> ids(int kind, const QUuid &ownerId) const;

private:
    std::vector<std::unique_ptr<KcPluginEntry>> records;
};

#endif // KCPLUGINRECORDS_H
