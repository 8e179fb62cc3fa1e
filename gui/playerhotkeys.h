#ifndef PLAYERHOTKEYS_H
#define PLAYERHOTKEYS_H

#include "widgets/guienums.h"

#include <QKeySequence>

#include <array>

class KcHotkey;

// The player's own hot keys: three groups and nine hot keys with fixed ids,
// under which the hot-key document of the settings finds them again, their
// names (context "KcGuiEngine"), the window and context of their local
// shortcuts, and their default keys. The KcGuiEngine registers them and
// connects what they do. GUI thread only.
namespace playerhotkeys
{

struct Group {
    const char *id;
    const char *name;
};

struct Hotkey {
    const char *groupId;
    const char *id;
    const char *name;
    Gui::Window window;
    Qt::ShortcutContext context;
    QKeyCombination local;
    QKeyCombination global;
};

const std::array<Group, 3> &groups();
const std::array<Hotkey, 9> &hotkeys();

// The registered hot key of the entry, or null when its group or the hot
// key is missing.
KcHotkey *find(const Hotkey &entry);
// Sets the names of the groups and hot keys again in the current language;
// each group emits changed() and each hot key changed(0).
void retranslate();
// Makes the default keys the pending ones: local default, no alternate key,
// global default; each hot key emits changed(1), changed(2), changed(3).
void setPendingDefaults();

} // namespace playerhotkeys

#endif // PLAYERHOTKEYS_H
