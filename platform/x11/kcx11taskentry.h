#ifndef KCX11TASKENTRY_H
#define KCX11TASKENTRY_H

#include <QWindow>

// Whether the window manager offers a top-level window to the user: in its
// task list, its pager and its window cycling (Alt+Tab). A window not offered
// carries _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER: written on
// the window, which a window not mapped yet takes with it when it is mapped,
// and asked of the window manager, which changes them on a window it manages.
// Nothing off X11 or for a window not made yet (0). GUI thread only.
void kcX11SetOffered(WId window, bool offered);

#endif // KCX11TASKENTRY_H
