#ifndef GUIENUMS_H
#define GUIENUMS_H

#include <QMetaType>

// Identities carried by the skinned windows' signals.
namespace Gui
{
enum Window {
    WindowPlayer = 1,
    WindowPlaylist = 2,
    WindowEqualizer = 3,
    WindowQuickInfo = 4,
    WindowTrayControl = 5,
};

// 1-3 are the states a window is in; 4 and 5 are only signalled.
enum WindowState {
    StateFree = 1,
    StateDocked = 2,
    StateUnited = 3,
    StateMinimized = 4,
    StateRestored = 5,
};

// The way the creeping line's text travels.
enum MoveDirection {
    MoveToRight = 1,
    MoveToLeft = 2,
    MoveToBottom = 3,
    MoveToTop = 4,
};
} // namespace Gui

Q_DECLARE_METATYPE(Gui::Window)
Q_DECLARE_METATYPE(Gui::WindowState)
Q_DECLARE_METATYPE(Gui::MoveDirection)

#endif // GUIENUMS_H
