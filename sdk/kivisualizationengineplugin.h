#ifndef KIVISUALIZATIONENGINEPLUGIN_H
#define KIVISUALIZATIONENGINEPLUGIN_H

#include "sdk/kiplugin.h"

class KaSoundEnginePlugin;
class KiPluginLoader;
class KiVisualizationPlugin;
class QWidget;

// A visualization engine, kind 2. GUI thread only.
class KiVisualizationEnginePlugin : public KiPlugin
{
public:
    ~KiVisualizationEnginePlugin() override;
    // Called by its loader right after the cast; the result is not used.
    virtual bool init() = 0;
    // Called before the library is unloaded.
    virtual bool release() = 0;
    // Never called by the player; keeps its slot.
    virtual void reserved() = 0;
    // Every 33 ms while the sound engine plays; fetch levels, wave or spectrum.
    virtual void render(KaSoundEnginePlugin *engine) = 0;
    // A kind-4 loader for the engine's visualizations or null; the plug-in
    // manager owns it from then on.
    virtual KiPluginLoader *createVisualizationLoader() = 0;
    virtual bool activate(QWidget *target, KiVisualizationPlugin *visualization) = 0;
    virtual void deactivate(QWidget *target) = 0;
    virtual void reset() = 0;
    virtual QString engineName() const = 0;
};

#endif // KIVISUALIZATIONENGINEPLUGIN_H
