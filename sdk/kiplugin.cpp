// Out-of-line destructors: the key functions that place each interface's
// vtable and type_info once, in the shared sdk library, so dynamic_cast
// agrees across dlopen.
#include "sdk/kiplugin.h"
#include "sdk/kiaddonplugin.h"
#include "sdk/kicustomizableplugin.h"
#include "sdk/kipluginloader.h"
#include "sdk/kisoundengineextension.h"
#include "sdk/kivisualizationengineplugin.h"
#include "sdk/kivisualizationplugin.h"

KiPlugin::~KiPlugin() = default;
KiCustomizablePlugin::~KiCustomizablePlugin() = default;
KiAddonPlugin::~KiAddonPlugin() = default;
KiVisualizationEnginePlugin::~KiVisualizationEnginePlugin() = default;
KiVisualizationPlugin::~KiVisualizationPlugin() = default;
KiSoundEngineExtension::~KiSoundEngineExtension() = default;
KiPluginLoader::~KiPluginLoader() = default;
