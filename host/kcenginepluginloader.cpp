/*
 * Restricts the common loader to sound engines; a root object of another kind casts to null and
 * fails load().
 */
#include "host/kcenginepluginloader.h"

#include "sdk/kasoundengineplugin.h"

int KcEnginePluginLoader::type() const
{
    return PluginTypeSoundEngine;
}

KiPluginLoader *KcEnginePluginLoader::create()
{
    return new KcEnginePluginLoader;
}

KiPlugin *KcEnginePluginLoader::cast(QObject *root) const
{
    return dynamic_cast<KaSoundEnginePlugin *>(root);
}
