// KcPluginManager: the plug-ins' stored settings ("PluginsData"), their
// settings widgets, and the entries kept per plug-in id.
#include "host/kcpluginmanager.h"

#include "sdk/kicustomizableplugin.h"
#include "sdk/kiplugin.h"

#include <QDataStream>
#include <QIODevice>

// Merges the stored entries into the table, then applies them to the loaded plug-ins. Damaged data
// gives false, yet the entries read before the damage are kept and applied. Empty input reads
// nothing and gives true.
bool KcPluginManager::restoreSettings(const QByteArray &pluginsData)
{
    QDataStream stream(pluginsData);
    // Must stay equal to the version in saveSettings, or data already stored may no longer read
    // back.
    stream.setVersion(QDataStream::Qt_4_8);
    while (!stream.atEnd()) {
        KcPluginSettings entry;
        stream >> entry.id >> entry.enabled >> entry.settings;
        // A half-read entry is dropped here rather than stored.
        if (stream.status() != QDataStream::Ok)
            break;
        storeSettings(entry);
    }
    onApplySettings();
    return stream.status() == QDataStream::Ok;
}

// Without refresh the table is written as it stands. Entries of plug-ins not loaded are written
// too, so their settings survive.
QByteArray KcPluginManager::saveSettings(bool refresh)
{
    if (refresh)
        collectSettings();
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_8);
    for (const KcPluginSettings &entry : std::as_const(pluginSettings))
        stream << entry.id << entry.enabled << entry.settings;
    return data;
}

void KcPluginManager::collectSettings()
{
    // Loops over a copy, so a plug-in's own code running in saveSettings cannot upset the
    // iteration.
    for (const LoadedPlugin &loaded : QList<LoadedPlugin>(loadedPlugins))
        storeSettings(currentSettings(loaded.plugin, true));
}

void KcPluginManager::applySettingsWidgets(const QMap<QUuid, QWidget *> &widgets)
{
    for (auto widget = widgets.cbegin(); widget != widgets.cend(); ++widget) {
        KiPlugin *loaded = plugin(widget.key());
        if (!loaded)
            continue;
        if (auto *customizable = dynamic_cast<KiCustomizablePlugin *>(loaded))
            customizable->applySettingsWidget(widget.value());
        // Read back after the widget was applied, so the entry holds the new values. A plug-in
        // without settings still gets an entry, with an empty blob.
        storeSettings(currentSettings(loaded, true));
    }
}

// Enabled plug-ins get their stored blob, disabled ones are unloaded, and those without an entry
// are left alone. Disabled entries are copied out first, because unloading changes both the loaded
// table and the settings list.
void KcPluginManager::onApplySettings()
{
    QList<KcPluginSettings> disabled;
    for (const LoadedPlugin &loaded : QList<LoadedPlugin>(loadedPlugins)) {
        const KcPluginSettings *saved = settingsEntry(loaded.id);
        if (!saved)
            continue;
        if (!saved->enabled)
            disabled << *saved;
        else if (auto *customizable = dynamic_cast<KiCustomizablePlugin *>(loaded.plugin))
            customizable->restoreSettings(saved->settings);
    }
    // Unloading stores the instance's own settings, which never received the
    // stored ones; the stored entry is what the user keeps.
    for (const KcPluginSettings &entry : std::as_const(disabled)) {
        unloadPlugin(entry.id);
        storeSettings(entry);
    }
}

// The pointer leads into the list itself, so use it at once: adding or removing an entry can make
// it stale.
KcPluginSettings *KcPluginManager::settingsEntry(const QUuid &id)
{
    for (KcPluginSettings &entry : pluginSettings) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

// Keeps one entry per id; a later one replaces the earlier.
void KcPluginManager::storeSettings(const KcPluginSettings &entry)
{
    if (KcPluginSettings *existing = settingsEntry(entry.id))
        *existing = entry;
    else
        pluginSettings << entry;
}

// Needs a non-null plug-in. The initialiser follows the struct's order (id, settings, enabled),
// which differs from the stream's (id, enabled, settings).
KcPluginSettings KcPluginManager::currentSettings(KiPlugin *plugin, bool enabled) const
{
    auto *customizable = dynamic_cast<KiCustomizablePlugin *>(plugin);
    return {plugin->uuid(), customizable ? customizable->saveSettings() : QByteArray(), enabled};
}
