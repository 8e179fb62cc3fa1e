#ifndef KCGUIENGINEADAPTER_H
#define KCGUIENGINEADAPTER_H

#include "core/kiguiengine.h"

// Start-up's view of the GUI engine, its hot-key manager and the add-on
// facade. GUI thread only.
class KcGuiEngineAdapter : public KiGuiEngine
{
public:
    void initConnections() override;
    bool createGui() override;
    void setDefaultHotkeys(bool apply) override;
    QMenu *miscMenu() override;
    QMenu *trayMenu() override;
    KiSafeEngineWrapper *createAddonFacade(QObject *parent) override;
    void dispose() override;
};

#endif // KCGUIENGINEADAPTER_H
