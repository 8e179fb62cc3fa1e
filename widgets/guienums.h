#ifndef GUIENUMS_H
#define GUIENUMS_H

// The named values the skinned windows and the GUI engine pass each other:
// which window, the state a window is in or went through, and the way the
// creeping line travels. Declared once here for every user, who names them
// by these enums and never by their numbers; registered with the
// meta-object system (Q_ENUM_NS), so that they travel in queued signals and
// show by name in the log.

#include <QObject>

namespace Gui
{
Q_NAMESPACE

enum Window {
    WindowPlayer = 1,
    WindowPlaylist = 2,
    WindowEqualizer = 3,
    WindowQuickInfo = 4,
    WindowTrayControl = 5,
};
Q_ENUM_NS(Window)

// 1-3 are the states a window is in; 4 and 5 are only signalled.
enum WindowState {
    StateFree = 1,
    StateDocked = 2,
    StateUnited = 3,
    StateMinimized = 4,
    StateRestored = 5,
};
Q_ENUM_NS(WindowState)

// The way the creeping line's text travels.
enum MoveDirection {
    MoveToRight = 1,
    MoveToLeft = 2,
    MoveToBottom = 3,
    MoveToTop = 4,
};
Q_ENUM_NS(MoveDirection)
} // namespace Gui

#endif // GUIENUMS_H
