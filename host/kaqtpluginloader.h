#ifndef KAQTPLUGINLOADER_H
#define KAQTPLUGINLOADER_H

#include "sdk/kipluginloader.h"

#include <QPluginLoader>

#include <memory>

class QObject;

// Common steps of the player's own loaders: one Qt plug-in library file,
// whose root object is cast with dynamic_cast to the interface of the
// loader's kind. A library that is no Qt plug-in, was built for another Qt,
// or holds another kind fails load() and is not left loaded by this loader.
//
// Qt counts loads per library file, so several loaders may hold the same
// file; the library goes when the last of them unloads. GUI thread only.
class KaQtPluginLoader : public KiPluginLoader
{
public:
    KaQtPluginLoader();
    // Unloads the library of a held plug-in. Loaders with unload hooks call
    // unload() in their own destructor, so that the hooks run first.
    ~KaQtPluginLoader() override;

    QString fileName() const override;
    bool isLoaded() const override;
    KiPlugin *instance() override;
    QStringList nameFilters() const override;
    // A no-op when a plug-in is held and fileName is exactly fileName()
    // (Qt keeps the canonical path); otherwise unloads and loads fileName,
    // taken relative to the current directory.
    bool loadFile(const QString &fileName) override;
    bool load() override;
    bool unload() override;

    // False for a file that cannot be a whole shared library: not ELF, or
    // shorter than its own headers say (a truncated copy). Such files are
    // never handed to the dynamic linker.
    static bool isCompleteLibrary(const QString &path);

protected:
    // The root object as the kind's interface, or null.
    virtual KiPlugin *cast(QObject *root) const = 0;
    // Called right after a successful cast, and before the library of a held
    // plug-in is unloaded.
    virtual void pluginLoaded(KiPlugin *plugin);
    virtual void pluginUnloading(KiPlugin *plugin);

    std::unique_ptr<QPluginLoader> qtLoader;
    KiPlugin *plugin = nullptr;
};

#endif // KAQTPLUGINLOADER_H
