#include "gui/kchotkeymanager.h"

namespace
{
KcHotkeyManager *self = nullptr;
}

KcHotkeyManager *KcHotkeyManager::instance()
{
    if (!self)
        self = new KcHotkeyManager;
    return self;
}

KcHotkeyManager::KcHotkeyManager() = default;

KcHotkeyManager::~KcHotkeyManager()
{
    if (self == this)
        self = nullptr;
}
