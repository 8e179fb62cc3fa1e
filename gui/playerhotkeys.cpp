/*
 * Holds the fixed tables of hot-key groups and hot keys and applies them to what KcHotkeyManager
 * has registered. The entries carry ids and untranslated names; find() goes from an entry to its
 * group and then to the hot key. retranslate() and setPendingDefaults() walk the tables and pass
 * over entries that are not registered, so they do nothing before registration.
 */
#include "gui/playerhotkeys.h"

#include "gui/kchotkey.h"
#include "gui/kchotkeygroup.h"
#include "gui/kchotkeymanager.h"

#include <QCoreApplication>

namespace playerhotkeys
{
namespace
{
QString translated(const char *text)
{
    // The context must be the one in the QT_TRANSLATE_NOOP marks of the tables: a lookup goes by
    // context and source text together, and with another context the English text would come back.
    return QCoreApplication::translate("KcGuiEngine", text);
}
} // namespace

const std::array<Group, 3> &groups()
{
    static const std::array<Group, 3> table = {{
        {"Playback", QT_TRANSLATE_NOOP("KcGuiEngine", "Playback")},
        {"Playlist", QT_TRANSLATE_NOOP("KcGuiEngine", "Playlist")},
        {"Windows", QT_TRANSLATE_NOOP("KcGuiEngine", "Windows")},
    }};
    return table;
}

// Delete alone has WidgetWithChildrenShortcut, so it acts only while the focus is in its widget or
// a child of it; the other eight act from any window of the application.
const std::array<Hotkey, 9> &hotkeys()
{
    using Gui::WindowPlayer;
    using Gui::WindowPlaylist;
    // Combination 0 stands for "no global key"; setPendingDefaults() tests for it.
    static const QKeyCombination none = QKeyCombination::fromCombined(0);
    static const std::array<Hotkey, 9> table = {{
        {"Playback", "Pause", QT_TRANSLATE_NOOP("KcGuiEngine", "Play/Pause"), WindowPlayer,
         Qt::ApplicationShortcut, Qt::Key_Space, none},
        {"Playback", "Stop", QT_TRANSLATE_NOOP("KcGuiEngine", "Stop playback"), WindowPlayer,
         Qt::ApplicationShortcut, Qt::CTRL | Qt::Key_Space, none},
        {"Playback", "Next", QT_TRANSLATE_NOOP("KcGuiEngine", "Next track"), WindowPlayer,
         Qt::ApplicationShortcut, Qt::Key_Right, none},
        {"Playback", "Previous", QT_TRANSLATE_NOOP("KcGuiEngine", "Previous track"), WindowPlayer,
         Qt::ApplicationShortcut, Qt::Key_Left, none},
        {"Playback", "VolumeUp", QT_TRANSLATE_NOOP("KcGuiEngine", "Volume up"), WindowPlayer,
         Qt::ApplicationShortcut, Qt::Key_Up, none},
        {"Playback", "VolumeDown", QT_TRANSLATE_NOOP("KcGuiEngine", "Volume down"), WindowPlayer,
         Qt::ApplicationShortcut, Qt::Key_Down, none},
        {"Playlist", "OpenFiles", QT_TRANSLATE_NOOP("KcGuiEngine", "Open files"), WindowPlaylist,
         Qt::ApplicationShortcut, Qt::CTRL | Qt::Key_O, none},
        {"Playlist", "Delete", QT_TRANSLATE_NOOP("KcGuiEngine", "Delete selected"), WindowPlaylist,
         Qt::WidgetWithChildrenShortcut, Qt::Key_Delete, none},
        // "Mininize" is the text translators know.
        {"Windows", "MinimizeToTray", QT_TRANSLATE_NOOP("KcGuiEngine", "Mininize to tray"), WindowPlayer,
         Qt::ApplicationShortcut, Qt::CTRL | Qt::Key_W, Qt::META | Qt::ALT | Qt::Key_C},
    }};
    return table;
}

KcHotkey *find(const Hotkey &entry)
{
    KcHotkeyGroup *group = KcHotkeyManager::instance()->groupById(QString::fromLatin1(entry.groupId));
    return group ? group->hotkeyById(QString::fromLatin1(entry.id)) : nullptr;
}

void retranslate()
{
    // Names are translated here and not in the tables, which are built once and would keep the
    // language of that moment.
    for (const Group &entry : groups()) {
        if (KcHotkeyGroup *group = KcHotkeyManager::instance()->groupById(QString::fromLatin1(entry.id)))
            group->setName(translated(entry.name));
    }
    for (const Hotkey &entry : hotkeys()) {
        if (KcHotkey *hotkey = find(entry))
            hotkey->setName(translated(entry.name));
    }
}

void setPendingDefaults()
{
    for (const Hotkey &entry : hotkeys()) {
        KcHotkey *hotkey = find(entry);
        if (!hotkey)
            continue;
        hotkey->setLocalKey(QKeySequence(entry.local));
        hotkey->setAlternateKey(QKeySequence());
        // Combination 0 becomes an empty sequence: "Pause" gets Space locally and no global key,
        // "MinimizeToTray" gets Ctrl+W locally and Meta+Alt+C globally.
        hotkey->setGlobalKey(entry.global.toCombined() ? QKeySequence(entry.global) : QKeySequence());
    }
}

} // namespace playerhotkeys
