/*
 * Keeps the plug-in records in a vector and finds them by walking it, by id, row, kind or owner.
 * update() is the one way in and remove() the one way out for a single record. Each record is
 * allocated on its own, so a growing vector moves only the owning pointers and the raw pointers
 * handed out stay good.
 */
#include "host/kcpluginrecords.h"

#include "sdk/kicustomizableplugin.h"
#include "sdk/kiplugin.h"
#include "sdk/kipluginloader.h"

#include <algorithm>

KcPluginRecords::KcPluginRecords() = default;

KcPluginRecords::~KcPluginRecords() = default;

// A known id is refilled in place, so a plug-in loaded again keeps its row and its record's
// address. All values are read from the live instance, which must therefore be loaded.
KcPluginEntry *KcPluginRecords::update(const QUuid &ownerId, KiPluginLoader &loader, KiPlugin &plugin)
{
    KcPluginEntry *entry = find(plugin.uuid());
    if (!entry)
        entry = records.emplace_back(std::make_unique<KcPluginEntry>()).get();
    entry->id = plugin.uuid();
    entry->name = plugin.name();
    entry->description = plugin.description();
    entry->version = plugin.version();
    entry->vendor = plugin.vendor();
    entry->filePath = loader.fileName();
    // Taken from the interface the plug-in implements, not from anything it reports.
    entry->customizable = dynamic_cast<KiCustomizablePlugin *>(&plugin) != nullptr;
    entry->type = plugin.type();
    entry->ownerId = ownerId;
    entry->icon = plugin.icon();
    entry->image = plugin.image();
    entry->context = kcPluginContext(&plugin);
    return entry;
}

bool KcPluginRecords::remove(const QUuid &id)
{
    const auto found =
        std::find_if(records.begin(), records.end(), [&](const auto &entry) { return entry->id == id; });
    if (found == records.end())
        return false;
    // Destroys the record and moves later rows up: with rows 0 to 2, removing row 1 turns row 2
    // into row 1.
    records.erase(found);
    return true;
}

KcPluginEntry *KcPluginRecords::find(const QUuid &id) const
{
    for (const auto &entry : records) {
        if (entry->id == id)
            return entry.get();
    }
    return nullptr;
}

// The list is new, but its pointers do not own the records.
QList<KcPluginEntry *> KcPluginRecords::all() const
{
    QList<KcPluginEntry *> result;
    for (const auto &entry : records)
        result << entry.get();
    return result;
}

KcPluginEntry *KcPluginRecords::at(int row) const
{
    // The size is cast to int so that both sides of the comparison are signed.
    return row >= 0 && row < int(records.size()) ? records[size_t(row)].get() : nullptr;
}

QList<QUuid> KcPluginRecords::ids(int kind) const
{
    QList<QUuid> result;
    for (const auto &entry : records) {
        if (entry->type == kind)
            result << entry->id;
    }
    return result;
}

QList<QUuid> KcPluginRecords::ids(int kind, const QUuid &ownerId) const
{
    QList<QUuid> result;
    for (const auto &entry : records) {
        if (entry->type == kind && entry->ownerId == ownerId)
            result << entry->id;
    }
    return result;
}
