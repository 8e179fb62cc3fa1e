/*
 * Turns one plug-in kind into its display name, looked up in the QObject translation context on
 * every call.
 */
#include "sdk/keplugintype.h"

#include <QObject>

QString pluginTypeName(int type)
{
    // Compares whole values, not bits: a mask such as 3 (1 + 2) reaches the default and gives
    // "Unknown".
    switch (type) {
    case PluginTypeAddon:
        return QObject::tr("Addon");
    case PluginTypeVisualizationEngine:
        return QObject::tr("Visualization engine");
    case PluginTypeVisualization:
        return QObject::tr("Visualization");
    case PluginTypeSoundEngine:
        return QObject::tr("Sound engine");
    case PluginTypeSoundEngineExtension:
        return QObject::tr("Sound engine extension");
    case PluginTypeTrackProvider:
        return QObject::tr("Track provider");
    case PluginTypeEncodingDetector:
        return QObject::tr("Encoding detector");
    case -1:
        return QObject::tr("All");
    default:
        return QObject::tr("Unknown");
    }
}
