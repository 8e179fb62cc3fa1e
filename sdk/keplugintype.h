#ifndef KEPLUGINTYPE_H
#define KEPLUGINTYPE_H

#include <QString>

// Plug-in kind bits. Kinds combine into masks; -1 means all kinds.
enum KePluginType {
    PluginTypeAddon = 1,
    PluginTypeVisualizationEngine = 2,
    PluginTypeVisualization = 4,
    PluginTypeSoundEngine = 8,
    PluginTypeSoundEngineExtension = 16,
    PluginTypeTrackProvider = 32,
    PluginTypeEncodingDetector = 64
};

// The translated display name of a kind: "Addon" ... "Encoding detector",
// "All" for -1 and "Unknown" for any other value. Any thread.
QString pluginTypeName(int type);

#endif // KEPLUGINTYPE_H
