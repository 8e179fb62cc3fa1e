// The player's hot keys: registering their actions, the shortcuts on the
// skinned windows, and the default keys.
#include "gui/kcguiengine.h"

#include "core/kccoreengine.h"
#include "gui/kchotkey.h"
#include "gui/kchotkeygroup.h"
#include "gui/kchotkeymanager.h"
#include "gui/playerhotkeys.h"
#include "widgets/kcbasewindow.h"

// Creates the hot key groups with their keys, then connects the actions. The groups come first,
// because the lookup below can only find keys that have been added.
void KcGuiEngine::registerHotkeys()
{
    KcHotkeyManager *manager = KcHotkeyManager::instance();
    for (const playerhotkeys::Group &entry : playerhotkeys::groups()) {
        KcHotkeyGroup *group = manager->addGroup(tr(entry.name));
        group->setId(QString::fromLatin1(entry.id));
        for (const playerhotkeys::Hotkey &key : playerhotkeys::hotkeys()) {
            // Compares the characters, not the pointers, so a key joins the group whose id has the
            // same text.
            if (qstrcmp(key.groupId, entry.id) == 0)
                group->addHotkey(tr(key.name))->setId(QString::fromLatin1(key.id));
        }
    }
    // Translates an id into the registered hot key: the table entry is found first, then handed to
    // find(). An unknown id gives null, so the ids below must match the table.
    const auto hotkey = [](const char *id) {
        for (const playerhotkeys::Hotkey &entry : playerhotkeys::hotkeys()) {
            if (qstrcmp(entry.id, id) == 0)
                return playerhotkeys::find(entry);
        }
        return static_cast<KcHotkey *>(nullptr);
    };
    KcCoreEngine *core = KcCoreEngine::instance();
    connect(hotkey("Pause"), &KcHotkey::activated, core, &KcCoreEngine::slotPause);
    connect(hotkey("Stop"), &KcHotkey::activated, core, &KcCoreEngine::slotStop);
    connect(hotkey("Next"), &KcHotkey::activated, core, &KcCoreEngine::slotPlayNext);
    connect(hotkey("Previous"), &KcHotkey::activated, core, &KcCoreEngine::slotPlayPrev);
    // Signal to signal: the volume slider listens and takes the step.
    connect(hotkey("VolumeUp"), &KcHotkey::activated, this, &KcGuiEngine::signalVolumeUp);
    connect(hotkey("VolumeDown"), &KcHotkey::activated, this, &KcGuiEngine::signalVolumeDown);
    connect(hotkey("OpenFiles"), &KcHotkey::activated, this, &KcGuiEngine::slotOpenFiles);
    connect(hotkey("Delete"), &KcHotkey::activated, this, &KcGuiEngine::signalRemoveSelectedTracks);
    connect(hotkey("MinimizeToTray"), &KcHotkey::activated, this, &KcGuiEngine::onHideRestore);
}

// Gives each hot key its shortcuts on the window named in its entry. Run it after
// registerHotkeys(); entries whose hot key or window does not exist are passed over.
void KcGuiEngine::attachHotkeys()
{
    for (const playerhotkeys::Hotkey &entry : playerhotkeys::hotkeys()) {
        KcHotkey *hotkey = playerhotkeys::find(entry);
        KcBaseWindow *target = window(entry.window);
        if (hotkey && target)
            hotkey->createShortcuts(target, entry.context);
    }
}

// Without apply the defaults stay pending in the manager.
void KcGuiEngine::setDefaultHotkeys(bool apply)
{
    playerhotkeys::setPendingDefaults();
    if (apply)
        KcHotkeyManager::instance()->applyChanges();
}
