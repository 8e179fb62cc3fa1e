#ifndef KCPLUGINSETTINGSTABLE_H
#define KCPLUGINSETTINGSTABLE_H

#include "host/kcpluginsettings.h"

#include <QByteArray>
#include <QList>
#include <QUuid>

class KiPlugin;

// The plug-in manager's saved-settings entries, one per plug-in id, in the
// order they were first stored, and their stored form ("PluginsData"): the
// entries one after another as a Qt 4.8 QDataStream writes them (id,
// enabled, settings blob), without header or count. GUI thread only.
class KcPluginSettingsTable
{
public:
    // The entry of id, null when there is none; valid until the next
    // change of the table.
    KcPluginSettings *find(const QUuid &id);
    // Replaces the entry of the same id, or appends it.
    void store(const KcPluginSettings &entry);
    void remove(const QUuid &id);

    // Stores each entry read from data in turn. False when a damaged tail
    // was dropped; the entries before it are stored.
    bool read(const QByteArray &data);
    QByteArray write() const;

    // The plug-in's own entry as it is now: its settings blob when it is
    // customizable, else an empty one.
    static KcPluginSettings current(KiPlugin *plugin, bool enabled);

private:
    QList<KcPluginSettings> entries;
};

#endif // KCPLUGINSETTINGSTABLE_H
