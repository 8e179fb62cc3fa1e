#ifndef KCVISUALIZATIONENGINEPLUGINLOADER_H
#define KCVISUALIZATIONENGINEPLUGINLOADER_H

#include "host/kaqtpluginloader.h"

// Loads visualization-engine plug-ins (kind 2): init() right after the
// cast, release() before the library is unloaded. A path that names no
// existing file fails at once, without touching the file system further.
class KcVisualizationEnginePluginLoader : public KaQtPluginLoader
{
public:
    ~KcVisualizationEnginePluginLoader() override;

    int type() const override;
    KiPluginLoader *create() override;
    bool load() override;
    // Always true.
    bool unload() override;

protected:
    KiPlugin *cast(QObject *root) const override;
    void pluginLoaded(KiPlugin *plugin) override;
    void pluginUnloading(KiPlugin *plugin) override;
};

#endif // KCVISUALIZATIONENGINEPLUGINLOADER_H
