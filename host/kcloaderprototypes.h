#ifndef KCLOADERPROTOTYPES_H
#define KCLOADERPROTOTYPES_H

#include <QList>
#include <QMap>
#include <QStringList>
#include <QUuid>

#include <map>
#include <memory>

class KiPluginLoader;

// The plug-in manager's prototype loaders, each registered under an owner id
// and owned here: the player's own loaders, one per kind under a random id,
// and the loaders that plug-ins supply under the supplying plug-in's id. A
// new loader for a plug-in is made from the prototype of its owner.
// GUI thread only.
class KcLoaderPrototypes
{
public:
    KcLoaderPrototypes();
    // Deletes every prototype; their libraries must still be loaded.
    ~KcLoaderPrototypes();

    // Registers prototype under a new random owner id, which becomes the
    // owner of kind; an earlier prototype of the kind stays registered.
    void registerKind(int kind, std::unique_ptr<KiPluginLoader> prototype);
    // Registers prototype under ownerId, deleting the one it replaces.
    void replace(const QUuid &ownerId, std::unique_ptr<KiPluginLoader> prototype);
    // Deletes the prototype registered under ownerId, if any.
    void remove(const QUuid &ownerId);
    void clear();

    // The prototype of ownerId, null when there is none; still owned here.
    KiPluginLoader *find(const QUuid &ownerId) const;
    // Every owner id in its order (the order of the ids).
    QList<QUuid> ownerIds() const;
    // The owners of the kinds that have a bit in kindMask, in kind order.
    QList<QUuid> kindOwners(int kindMask) const;
    // The name filters of the prototypes whose kind has a bit in kindMask,
    // each once.
    QStringList nameFilters(int kindMask) const;

private:
    std::map<QUuid, std::unique_ptr<KiPluginLoader>> prototypes;
    QMap<int, QUuid> owners;
};

#endif // KCLOADERPROTOTYPES_H
