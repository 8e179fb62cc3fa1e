#ifndef KCX11FRAMEEXTENTS_H
#define KCX11FRAMEEXTENTS_H

#include <QMargins>
#include <QWindow>

#include <optional>

// The frame the window manager draws around a top-level window, as it
// announces it on the window (_NET_FRAME_EXTENTS), read from the X server at
// each call. Qt works a window's frame out once and again only when the
// window is next configured, so a frame Qt looked at while the window
// manager was still framing the window can stay wrong; this one cannot.
// None off X11, for a window not made yet (0), or before the window manager
// framed the window. GUI thread only.
std::optional<QMargins> kcX11FrameExtents(WId window);

#endif // KCX11FRAMEEXTENTS_H
