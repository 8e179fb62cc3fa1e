/*
 * Gives the base loader the add-on kind and ties init() and release() to its hooks, so that an
 * add-on is started by load() and released by unload().
 */
#include "host/kcaddonpluginloader.h"

#include "sdk/kiaddonplugin.h"

#include <QObject>

KcAddonPluginLoader::KcAddonPluginLoader(FacadeFactory givenFacadeFactory)
    : facadeFactory(std::move(givenFacadeFactory))
{
}

KcAddonPluginLoader::~KcAddonPluginLoader()
{
    // Called here, while virtual calls still reach this class; from the base destructor release()
    // would be skipped.
    unload();
}

int KcAddonPluginLoader::type() const
{
    return PluginTypeAddon;
}

KiPluginLoader *KcAddonPluginLoader::create()
{
    return new KcAddonPluginLoader(facadeFactory);
}

KiPlugin *KcAddonPluginLoader::cast(QObject *root) const
{
    return dynamic_cast<KiAddonPlugin *>(root);
}

void KcAddonPluginLoader::pluginLoaded(KiPlugin *givenPlugin)
{
    KiSafeEngineWrapper *facade = facadeFactory ? facadeFactory(qtLoader->instance()) : nullptr;
    // The static cast holds because cast() lets only a KiAddonPlugin through.
    static_cast<KiAddonPlugin *>(givenPlugin)->init(facade);
}

void KcAddonPluginLoader::pluginUnloading(KiPlugin *givenPlugin)
{
    static_cast<KiAddonPlugin *>(givenPlugin)->release();
}
