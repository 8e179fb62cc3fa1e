#ifndef KCADDONPLUGINLOADER_H
#define KCADDONPLUGINLOADER_H

#include "host/kaqtpluginloader.h"

#include <functional>

class KiSafeEngineWrapper;

// Loads add-on plug-ins (kind 1). Right after the cast the add-on gets
// init() with a new facade whose QObject parent is the add-on's root object;
// release() comes before its library is unloaded, also from the destructor.
class KcAddonPluginLoader : public KaQtPluginLoader
{
public:
    // Makes the facade handed to each add-on, parented to the given root
    // object. The core supplies it; without one add-ons get a null facade.
    using FacadeFactory = std::function<KiSafeEngineWrapper *(QObject *root)>;

    explicit KcAddonPluginLoader(FacadeFactory facadeFactory = {});
    ~KcAddonPluginLoader() override;

    int type() const override;
    KiPluginLoader *create() override;

protected:
    KiPlugin *cast(QObject *root) const override;
    void pluginLoaded(KiPlugin *plugin) override;
    void pluginUnloading(KiPlugin *plugin) override;

private:
    FacadeFactory facadeFactory;
};

#endif // KCADDONPLUGINLOADER_H
