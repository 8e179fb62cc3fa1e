#ifndef KIVISUALIZATIONPLUGIN_H
#define KIVISUALIZATIONPLUGIN_H

#include "sdk/kiplugin.h"

// A visualization, kind 4, loaded by the visualization loader of
// a visualization engine. GUI thread only.
class KiVisualizationPlugin : public KiPlugin
{
public:
    ~KiVisualizationPlugin() override;
    // Two operations the player never calls; they keep their slots.
    virtual void reserved1() = 0;
    virtual void reserved2() = 0;
    // The name of the visualization engine that draws this visualization.
    virtual QString engineName() const = 0;
};

#endif // KIVISUALIZATIONPLUGIN_H
