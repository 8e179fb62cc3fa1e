#ifndef KIADDONPLUGIN_H
#define KIADDONPLUGIN_H

#include "sdk/kicustomizableplugin.h"

// The add-on facade, defined by the core.
class KiSafeEngineWrapper;

// An add-on, kind 1. GUI thread only.
class KiAddonPlugin : public KiCustomizablePlugin
{
public:
    ~KiAddonPlugin() override;
    // Called once right after load and cast, with a new facade whose QObject
    // parent is the add-on's root object. The result is not used.
    virtual bool init(KiSafeEngineWrapper *engine) = 0;
    // Called before the library is unloaded; the facade is not used afterwards.
    virtual bool release() = 0;
};

#endif // KIADDONPLUGIN_H
