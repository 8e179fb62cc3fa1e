#ifndef KIPLUGINLOADER_H
#define KIPLUGINLOADER_H

#include <QString>
#include <QStringList>

class KiPlugin;

// A loader for one plug-in kind holding at most one plug-in of one library
// file. No base class, no data; the slot order is a contract.
// Loaders belong to the plug-in manager. GUI thread only.
class KiPluginLoader
{
public:
    // Gives up the held plug-in, if any, then frees the loader.
    virtual ~KiPluginLoader();
    virtual QString fileName() const = 0;
    virtual bool isLoaded() const = 0;
    // The held plug-in (borrowed), null when none.
    virtual KiPlugin *instance() = 0;
    virtual int type() const = 0; // KePluginType
    // A new, empty loader of the same class, owned by the caller.
    virtual KiPluginLoader *create() = 0;
    virtual QStringList nameFilters() const = 0;
    // Loads the plug-in of that file; true at once if already held.
    virtual bool loadFile(const QString &fileName) = 0;
    virtual bool load() = 0;
    // Gives up the held plug-in; true when none was held.
    virtual bool unload() = 0;
};

#endif // KIPLUGINLOADER_H
