/*
 * Wraps QPluginLoader and emits loaded or unloaded only when a call really succeeds in doing so.
 */
#include "common/dormant/kcqpluginloader.h"

KcQPluginLoader::KcQPluginLoader(QObject *parent) : QObject(parent) {}

QObject *KcQPluginLoader::instance()
{
    // Read first, because loader.instance() loads the library itself when needed.
    const bool wasLoaded = loader.isLoaded();
    QObject *root = loader.instance();
    if (root && !wasLoaded)
        Q_EMIT loaded();
    return root;
}

bool KcQPluginLoader::load()
{
    if (loader.isLoaded())
        return true;
    if (!loader.load())
        return false;
    Q_EMIT loaded();
    return true;
}

bool KcQPluginLoader::unload()
{
    if (!loader.isLoaded() || !loader.unload())
        return false;
    Q_EMIT unloaded();
    return true;
}
