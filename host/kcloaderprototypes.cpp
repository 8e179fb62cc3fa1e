/*
 * Keeps two maps: prototypes by owner id, and for each kind the owner id registered last.
 * registerKind() fills both, whereas replace() touches the first alone, so a loader supplied by a
 * plug-in is found by its id but is not named by kindOwners(). The manager adds those owners
 * itself.
 */
#include "host/kcloaderprototypes.h"

#include "sdk/kipluginloader.h"

KcLoaderPrototypes::KcLoaderPrototypes() = default;

KcLoaderPrototypes::~KcLoaderPrototypes() = default;

void KcLoaderPrototypes::registerKind(int kind, std::unique_ptr<KiPluginLoader> prototype)
{
    const QUuid ownerId = QUuid::createUuid();
    owners.insert(kind, ownerId);
    prototypes[ownerId] = std::move(prototype);
}

void KcLoaderPrototypes::replace(const QUuid &ownerId, std::unique_ptr<KiPluginLoader> prototype)
{
    // The assignment deletes the previous prototype, so pointers that find() gave for this id end
    // here.
    prototypes[ownerId] = std::move(prototype);
}

void KcLoaderPrototypes::remove(const QUuid &ownerId)
{
    prototypes.erase(ownerId);
}

void KcLoaderPrototypes::clear()
{
    prototypes.clear();
}

KiPluginLoader *KcLoaderPrototypes::find(const QUuid &ownerId) const
{
    const auto found = prototypes.find(ownerId);
    return found == prototypes.end() ? nullptr : found->second.get();
}

QList<QUuid> KcLoaderPrototypes::ownerIds() const
{
    QList<QUuid> ids;
    for (const auto &prototype : prototypes)
        ids << prototype.first;
    return ids;
}

QList<QUuid> KcLoaderPrototypes::kindOwners(int kindMask) const
{
    QList<QUuid> ids;
    for (auto owner = owners.cbegin(); owner != owners.cend(); ++owner) {
        // Kinds are bits: with mask 6, kind 4 is taken (4 & 6 = 4) and kind 1 is not (1 & 6 = 0).
        if (owner.key() & kindMask)
            ids << owner.value();
    }
    return ids;
}

QStringList KcLoaderPrototypes::nameFilters(int kindMask) const
{
    QStringList filters;
    for (const auto &prototype : prototypes) {
        // Goes by the prototype's own kind, so loaders supplied by plug-ins count too.
        if (prototype.second->type() & kindMask) {
            for (const QString &filter : prototype.second->nameFilters()) {
                if (!filters.contains(filter))
                    filters << filter;
            }
        }
    }
    return filters;
}
