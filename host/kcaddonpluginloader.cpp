#include "host/kcaddonpluginloader.h"

#include "sdk/kiaddonplugin.h"

#include <QObject>

KcAddonPluginLoader::KcAddonPluginLoader(FacadeFactory facadeFactory)
    : facadeFactory(std::move(facadeFactory))
{
}

KcAddonPluginLoader::~KcAddonPluginLoader()
{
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

void KcAddonPluginLoader::pluginLoaded(KiPlugin *plugin)
{
    KiSafeEngineWrapper *facade = facadeFactory ? facadeFactory(qtLoader->instance()) : nullptr;
    static_cast<KiAddonPlugin *>(plugin)->init(facade);
}

void KcAddonPluginLoader::pluginUnloading(KiPlugin *plugin)
{
    static_cast<KiAddonPlugin *>(plugin)->release();
}
