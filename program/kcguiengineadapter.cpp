/*
 * Passes start-up's calls on to the KcGuiEngine singleton, fetched anew on each call so that the
 * adapter keeps no state; only the add-on facade is made here, a new one per call.
 */
#include "program/kcguiengineadapter.h"

#include "gui/kcguiengine.h"
#include "gui/kchotkeymanager.h"
#include "gui/kcsafeenginewrapper.h"

void KcGuiEngineAdapter::initConnections()
{
    KcGuiEngine::instance()->initConnections();
}

bool KcGuiEngineAdapter::createGui()
{
    return KcGuiEngine::instance()->createGui();
}

void KcGuiEngineAdapter::setDefaultHotkeys(bool apply)
{
    KcGuiEngine::instance()->setDefaultHotkeys(apply);
}

QMenu *KcGuiEngineAdapter::miscMenu()
{
    return KcGuiEngine::instance()->addonMiscMenu();
}

QMenu *KcGuiEngineAdapter::trayMenu()
{
    return KcGuiEngine::instance()->addonTrayMenu();
}

KiSafeEngineWrapper *KcGuiEngineAdapter::createAddonFacade(QObject *parent)
{
    return new KcSafeEngineWrapper(parent);
}

void KcGuiEngineAdapter::dispose()
{
    // deleteLater() only queues the two deletions, so both objects outlive this call.
    KcGuiEngine::instance()->deleteLater();
    KcHotkeyManager::instance()->deleteLater();
}
