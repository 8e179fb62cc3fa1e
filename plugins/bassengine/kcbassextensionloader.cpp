/*
 * Holds at most one KcBassExtension for the plug-in manager and ties its life to the add-on in the
 * library. loadFile() stores the name and load() gives up the old extension before making a new
 * one. m_extension is set only after the add-on was taken, so isLoaded() and instance() can go by
 * the pointer alone.
 */
#include "plugins/bassengine/kcbassextensionloader.h"

#include "plugins/bassengine/kcbassextension.h"
#include "sdk/keplugintype.h"

#include <QStringList>

KcBassExtensionLoader::KcBassExtensionLoader() = default;

KcBassExtensionLoader::~KcBassExtensionLoader()
{
    // A successful unload() has already deleted the extension and cleared the pointer; the delete
    // below matters only when the library refused.
    unload();
    delete m_extension;
}

QString KcBassExtensionLoader::fileName() const
{
    return m_fileName;
}

bool KcBassExtensionLoader::isLoaded() const
{
    return m_extension != nullptr;
}

KiPlugin *KcBassExtensionLoader::instance()
{
    return static_cast<KiSoundEngineExtension *>(m_extension);
}

int KcBassExtensionLoader::type() const
{
    return PluginTypeSoundEngineExtension;
}

KiPluginLoader *KcBassExtensionLoader::create()
{
    return new KcBassExtensionLoader;
}

QStringList KcBassExtensionLoader::nameFilters() const
{
    return {QStringLiteral("*.so")};
}

bool KcBassExtensionLoader::loadFile(const QString &fileName)
{
    m_fileName = fileName;
    return load();
}

bool KcBassExtensionLoader::load()
{
    if (!unload())
        return false;
    auto *extension = new KcBassExtension;
    if (!extension->load(m_fileName)) {
        delete extension;
        return false;
    }
    m_extension = extension;
    return true;
}

bool KcBassExtensionLoader::unload()
{
    if (!m_extension)
        return true;
    if (!m_extension->unload())
        return false;
    // Deleted only once the library has let the add-on go; pointers got from instance() dangle
    // from here on.
    delete m_extension;
    m_extension = nullptr;
    return true;
}
