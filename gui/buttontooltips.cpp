#include "gui/buttontooltips.h"

#include <QCoreApplication>

namespace buttontooltips
{

const std::array<Button, 34> &buttons()
{
    static const std::array<Button, 34> table = {{
        {3022, "buttonPlayerSettings_", QT_TRANSLATE_NOOP("KcGuiEngine", "Player settings")},
        {3033, "buttonPlaylistSettings_", QT_TRANSLATE_NOOP("KcGuiEngine", "Playlist settings")},
        {3034, "buttonEqualizerSettings_", QT_TRANSLATE_NOOP("KcGuiEngine", "Equalizer settings")},
        {3021, "buttonPlayerMenu_", QT_TRANSLATE_NOOP("KcGuiEngine", "Player menu")},
        {3009, "buttonPlaylist_", QT_TRANSLATE_NOOP("KcGuiEngine", "Show/Hide playlist")},
        {3001, "buttonClose_", QT_TRANSLATE_NOOP("KcGuiEngine", "Close window")},
        {3002, "buttonMinimize_", QT_TRANSLATE_NOOP("KcGuiEngine", "Minimize window")},
        {3018, "buttonEqualizer_", QT_TRANSLATE_NOOP("KcGuiEngine", "Show/Hide equalizer")},
        {3012, "buttonOpen_", QT_TRANSLATE_NOOP("KcGuiEngine", "Open file(s)")},
        {3008, "buttonNextTrack_", QT_TRANSLATE_NOOP("KcGuiEngine", "Next track")},
        {3007, "buttonPrevTrack_", QT_TRANSLATE_NOOP("KcGuiEngine", "Previous track")},
        {3004, "buttonPlay_", QT_TRANSLATE_NOOP("KcGuiEngine", "Play")},
        {3005, "buttonPause_", QT_TRANSLATE_NOOP("KcGuiEngine", "Pause")},
        {3006, "buttonStop_", QT_TRANSLATE_NOOP("KcGuiEngine", "Stop")},
        {3015, "buttonCopyFile_", QT_TRANSLATE_NOOP("KcGuiEngine", "Copy file to clipboard")},
        {3023, "buttonFileInfo_", QT_TRANSLATE_NOOP("KcGuiEngine", "Show track information")},
        {3028, "buttonPrevTab_", QT_TRANSLATE_NOOP("KcGuiEngine", "Previous tab")},
        {3027, "buttonNextTab_", QT_TRANSLATE_NOOP("KcGuiEngine", "Next tab")},
        {3013, "buttonPrevPlaylist_", QT_TRANSLATE_NOOP("KcGuiEngine", "Previous playlist")},
        {3016, "buttonNextPlaylist_", QT_TRANSLATE_NOOP("KcGuiEngine", "Next playlist")},
        {3024, "buttonRemoveFile_", QT_TRANSLATE_NOOP("KcGuiEngine", "Remove file from disk")},
        {3025, "buttonRemoveTrack_", QT_TRANSLATE_NOOP("KcGuiEngine", "Remove track from playlist")},
        {3019, "buttonEQLibrary_", QT_TRANSLATE_NOOP("KcGuiEngine", "Equalizer library")},
        {3029, "buttonAdd_", QT_TRANSLATE_NOOP("KcGuiEngine", "Add file(s)/folder")},
        {3030, "buttonRemove_", QT_TRANSLATE_NOOP("KcGuiEngine", "Remove file(s)")},
        {3031, "buttonMisc_", QT_TRANSLATE_NOOP("KcGuiEngine", "Misc")},
        {3032, "buttonSort_", QT_TRANSLATE_NOOP("KcGuiEngine", "Sort")},
        {3011, "buttonQuickSearch_", QT_TRANSLATE_NOOP("KcGuiEngine", "Quick filter")},
        {4012, "buttonStayOnTop_", QT_TRANSLATE_NOOP("KcGuiEngine", "Always on top")},
        {4009, "buttonMute_", QT_TRANSLATE_NOOP("KcGuiEngine", "Mute")},
        {4011, "buttonEQSwitchOn_", QT_TRANSLATE_NOOP("KcGuiEngine", "Switch equalizer on/off")},
        {4005, "buttonRadio_", QT_TRANSLATE_NOOP("KcGuiEngine", "Capture stream")},
        {4008, "buttonRandom_", QT_TRANSLATE_NOOP("KcGuiEngine", "Shuffle tracks")},
        {4007, "buttonRepeat_", QT_TRANSLATE_NOOP("KcGuiEngine", "Repeat track")},
    }};
    return table;
}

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
    for (const Button &button : buttons()) {
        if (button.id == id)
            return QCoreApplication::translate("KcGuiEngine", button.toolTip);
    }
    return QString();
}

} // namespace buttontooltips
