/*
 * Adds to the Qt plug-in loader the steps particular to visualization engines: a file check before
 * loading, a cast to the engine interface, and init() and release() around the plug-in's use.
 */
#include "host/kcvisualizationenginepluginloader.h"

#include "sdk/kivisualizationengineplugin.h"

#include <QFileInfo>

KcVisualizationEnginePluginLoader::~KcVisualizationEnginePluginLoader()
{
    // Must run here: once the base destructor runs, virtual calls no longer reach this class's
    // pluginUnloading() and its release().
    unload();
}

int KcVisualizationEnginePluginLoader::type() const
{
    return PluginTypeVisualizationEngine;
}

KiPluginLoader *KcVisualizationEnginePluginLoader::create()
{
    return new KcVisualizationEnginePluginLoader;
}

bool KcVisualizationEnginePluginLoader::load()
{
    // The file is checked only while no plug-in is held.
    if (!plugin && !QFileInfo(qtLoader->fileName()).isFile())
        return false;
    return KaQtPluginLoader::load();
}

bool KcVisualizationEnginePluginLoader::unload()
{
    KaQtPluginLoader::unload();
    return true;
}

KiPlugin *KcVisualizationEnginePluginLoader::cast(QObject *root) const
{
    // Null when the root object is not a visualization engine.
    return dynamic_cast<KiVisualizationEnginePlugin *>(root);
}

void KcVisualizationEnginePluginLoader::pluginLoaded(KiPlugin *givenPlugin)
{
    static_cast<KiVisualizationEnginePlugin *>(givenPlugin)->init();
}

void KcVisualizationEnginePluginLoader::pluginUnloading(KiPlugin *givenPlugin)
{
    static_cast<KiVisualizationEnginePlugin *>(givenPlugin)->release();
}
