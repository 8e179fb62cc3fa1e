/*
 * Names the encoding-detector kind and filters root objects by dynamic_cast; a library with
 * another interface gives null and is unloaded again by load().
 */
#include "host/kcencodingdetectorpluginloader.h"

#include "sdk/encoding/kiencodingdetectorplugin.h"

namespace encoding
{

int KcEncodingDetectorPluginLoader::type() const
{
    return PluginTypeEncodingDetector;
}

KiPluginLoader *KcEncodingDetectorPluginLoader::create()
{
    return new KcEncodingDetectorPluginLoader;
}

KiPlugin *KcEncodingDetectorPluginLoader::cast(QObject *root) const
{
    return dynamic_cast<sdk::encoding::KiEncodingDetectorPlugin *>(root);
}

} // namespace encoding
