#ifndef KCENGINEPLUGINLOADER_H
#define KCENGINEPLUGINLOADER_H

#include "host/kaqtpluginloader.h"

// Loads sound-engine plug-ins (kind 8). The plug-in manager, not the loader,
// calls the engine's init() and release() when it becomes or stops being the
// active engine.
class KcEnginePluginLoader : public KaQtPluginLoader
{
public:
    int type() const override;
    KiPluginLoader *create() override;

protected:
    KiPlugin *cast(QObject *root) const override;
};

#endif // KCENGINEPLUGINLOADER_H
