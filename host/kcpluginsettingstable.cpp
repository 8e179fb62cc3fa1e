/*
 * Holds one settings entry per plug-in id and converts the table to and from a byte array. read()
 * feeds each entry through store(), and write() puts the fields out in the order read() expects.
 * current() only builds an entry from a live plug-in; the caller has to store it.
 */
#include "host/kcpluginsettingstable.h"

#include "sdk/kicustomizableplugin.h"
#include "sdk/kiplugin.h"

#include <QDataStream>
#include <QIODevice>

// The pointer leads into the list and may go stale once an entry is added or removed.
KcPluginSettings *KcPluginSettingsTable::find(const QUuid &id)
{
    for (KcPluginSettings &entry : entries) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

void KcPluginSettingsTable::store(const KcPluginSettings &entry)
{
    if (KcPluginSettings *existing = find(entry.id))
        *existing = entry;
    else
        entries << entry;
}

void KcPluginSettingsTable::remove(const QUuid &id)
{
    entries.removeIf([&](const KcPluginSettings &entry) { return entry.id == id; });
}

// Adds to the table without clearing it first, and a repeated id takes the last entry read. On
// damaged data the entries before it stay, and the result is false.
bool KcPluginSettingsTable::read(const QByteArray &data)
{
    QDataStream stream(data);
    stream.setVersion(QDataStream::Qt_4_8);
    while (!stream.atEnd()) {
        KcPluginSettings entry;
        stream >> entry.id >> entry.enabled >> entry.settings;
        if (stream.status() != QDataStream::Ok)
            break;
        store(entry);
    }
    return stream.status() == QDataStream::Ok;
}

QByteArray KcPluginSettingsTable::write() const
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    // The same version as in read(); the two must change together.
    stream.setVersion(QDataStream::Qt_4_8);
    for (const KcPluginSettings &entry : entries)
        stream << entry.id << entry.enabled << entry.settings;
    return data;
}

KcPluginSettings KcPluginSettingsTable::current(KiPlugin *plugin, bool enabled)
{
    // A plug-in without settings of its own gets an empty blob, so its enabled state can still be
    // kept.
    auto *customizable = dynamic_cast<KiCustomizablePlugin *>(plugin);
    return {plugin->uuid(), customizable ? customizable->saveSettings() : QByteArray(), enabled};
}
