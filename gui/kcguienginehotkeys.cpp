#include "gui/kcguiengine.h"

#include "core/kesettingspart.h"
#include "gui/kchotkeymanager.h"

void KcGuiEngine::registerHotkeys()
{
    KcHotkeyManager::instance();
}

void KcGuiEngine::attachHotkeys() {}

void KcGuiEngine::setDefaultHotkeys(bool apply)
{
    if (apply)
        applySettings(HotkeysPart);
}
