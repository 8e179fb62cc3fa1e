/*
 * Looks up the translated tooltip of a skin button, either by the key of a named widget or by
 * element id. Both lookups walk the same constant table from the top and stop at the first match.
 * The table holds untranslated source texts and translation happens during each lookup, so asking
 * again after a change of language gives the new text. No order of calls is needed, since nothing
 * changes once the table is built.
 */
#include "gui/buttontooltips.h"

#include "skins/keskinelementid.h"

#include <QCoreApplication>

namespace buttontooltips
{

// Builds the table on the first call and hands out a reference to that one copy, so callers may
// keep it. The row count is part of the return type: adding or removing a button means changing
// the 34 here, in the table's own type and in the header.
const std::array<Button, 34> &buttons()
{
    // The closing underscore keeps the prefixes apart: without it "buttonPlay" would also match
    // keys that start with "buttonPlaylist_" or "buttonPlayerMenu_". QT_TRANSLATE_NOOP only marks
    // a text for extraction, so its context must equal the one passed to translate() below.
    static const std::array<Button, 34> table = {{
        {SkinIdButtonPlayerSettings, "buttonPlayerSettings_",
         QT_TRANSLATE_NOOP("KcGuiEngine", "Player settings")},
        {SkinIdButtonPlaylistSettings, "buttonPlaylistSettings_",
         QT_TRANSLATE_NOOP("KcGuiEngine", "Playlist settings")},
        {SkinIdButtonEqualizerSettings, "buttonEqualizerSettings_",
         QT_TRANSLATE_NOOP("KcGuiEngine", "Equalizer settings")},
        {SkinIdButtonPlayerMenu, "buttonPlayerMenu_", QT_TRANSLATE_NOOP("KcGuiEngine", "Player menu")},
        {SkinIdButtonPlaylist, "buttonPlaylist_", QT_TRANSLATE_NOOP("KcGuiEngine", "Show/Hide playlist")},
        {SkinIdButtonClose, "buttonClose_", QT_TRANSLATE_NOOP("KcGuiEngine", "Close window")},
        {SkinIdButtonMinimize, "buttonMinimize_", QT_TRANSLATE_NOOP("KcGuiEngine", "Minimize window")},
        {SkinIdButtonEqualizer, "buttonEqualizer_", QT_TRANSLATE_NOOP("KcGuiEngine", "Show/Hide equalizer")},
        {SkinIdButtonOpen, "buttonOpen_", QT_TRANSLATE_NOOP("KcGuiEngine", "Open file(s)")},
        {SkinIdButtonNextTrack, "buttonNextTrack_", QT_TRANSLATE_NOOP("KcGuiEngine", "Next track")},
        {SkinIdButtonPrevTrack, "buttonPrevTrack_", QT_TRANSLATE_NOOP("KcGuiEngine", "Previous track")},
        {SkinIdButtonPlay, "buttonPlay_", QT_TRANSLATE_NOOP("KcGuiEngine", "Play")},
        {SkinIdButtonPause, "buttonPause_", QT_TRANSLATE_NOOP("KcGuiEngine", "Pause")},
        {SkinIdButtonStop, "buttonStop_", QT_TRANSLATE_NOOP("KcGuiEngine", "Stop")},
        {SkinIdButtonCopyFile, "buttonCopyFile_", QT_TRANSLATE_NOOP("KcGuiEngine", "Copy file to clipboard")},
        {SkinIdButtonFileInfo, "buttonFileInfo_", QT_TRANSLATE_NOOP("KcGuiEngine", "Show track information")},
        {SkinIdButtonPrevTab, "buttonPrevTab_", QT_TRANSLATE_NOOP("KcGuiEngine", "Previous tab")},
        {SkinIdButtonNextTab, "buttonNextTab_", QT_TRANSLATE_NOOP("KcGuiEngine", "Next tab")},
        {SkinIdButtonPrevPlaylist, "buttonPrevPlaylist_",
         QT_TRANSLATE_NOOP("KcGuiEngine", "Previous playlist")},
        {SkinIdButtonNextPlaylist, "buttonNextPlaylist_", QT_TRANSLATE_NOOP("KcGuiEngine", "Next playlist")},
        {SkinIdButtonRemoveFile, "buttonRemoveFile_",
         QT_TRANSLATE_NOOP("KcGuiEngine", "Remove file from disk")},
        {SkinIdButtonRemoveTrack, "buttonRemoveTrack_",
         QT_TRANSLATE_NOOP("KcGuiEngine", "Remove track from playlist")},
        {SkinIdButtonEQLibrary, "buttonEQLibrary_", QT_TRANSLATE_NOOP("KcGuiEngine", "Equalizer library")},
        {SkinIdButtonAdd, "buttonAdd_", QT_TRANSLATE_NOOP("KcGuiEngine", "Add file(s)/folder")},
        {SkinIdButtonRemove, "buttonRemove_", QT_TRANSLATE_NOOP("KcGuiEngine", "Remove file(s)")},
        {SkinIdButtonMisc, "buttonMisc_", QT_TRANSLATE_NOOP("KcGuiEngine", "Misc")},
        {SkinIdButtonSort, "buttonSort_", QT_TRANSLATE_NOOP("KcGuiEngine", "Sort")},
        {SkinIdButtonQuickSearch, "buttonQuickSearch_", QT_TRANSLATE_NOOP("KcGuiEngine", "Quick filter")},
        {SkinIdButtonStayOnTop, "buttonStayOnTop_", QT_TRANSLATE_NOOP("KcGuiEngine", "Always on top")},
        {SkinIdButtonMute, "buttonMute_", QT_TRANSLATE_NOOP("KcGuiEngine", "Mute")},
        {SkinIdButtonEQSwitchOn, "buttonEQSwitchOn_",
         QT_TRANSLATE_NOOP("KcGuiEngine", "Switch equalizer on/off")},
        {SkinIdButtonRadio, "buttonRadio_", QT_TRANSLATE_NOOP("KcGuiEngine", "Capture stream")},
        {SkinIdButtonRandom, "buttonRandom_", QT_TRANSLATE_NOOP("KcGuiEngine", "Shuffle tracks")},
        {SkinIdButtonRepeat, "buttonRepeat_", QT_TRANSLATE_NOOP("KcGuiEngine", "Repeat track")},
    }};
    return table;
}

// For a key such as "buttonPlay_1234" the row "buttonPlay_" matches and the digits after it are
// not looked at. The comparison is case-sensitive.
QString toolTipForKey(const QString &key)
{
    for (const Button &button : buttons()) {
        if (key.startsWith(QLatin1String(button.prefix)))
            return QCoreApplication::translate("KcGuiEngine", button.toolTip);
    }
    return QString();
}

QString toolTipForId(int id)
{
    // A plain scan, so the rows need not be sorted by id.
    for (const Button &button : buttons()) {
        if (button.id == id)
            return QCoreApplication::translate("KcGuiEngine", button.toolTip);
    }
    return QString();
}

} // namespace buttontooltips
