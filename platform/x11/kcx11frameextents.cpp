/*
 * Asks the X server for a window's frame property and turns its four numbers into margins. Each
 * call is a round trip, since only the property's atom is kept between calls. Whatever cannot be
 * read as four 32-bit cardinals gives no value.
 */
#include "platform/x11/kcx11frameextents.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace
{

xcb_atom_t frameExtentsAtom(xcb_connection_t *connection)
{
    static const char name[] = "_NET_FRAME_EXTENTS";
    static xcb_atom_t atom = XCB_ATOM_NONE;
    // A failed request leaves the atom at none, so the next call asks again.
    if (atom == XCB_ATOM_NONE) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
        if (reply) {
            atom = reply->atom;
            std::free(reply);
        }
    }
    return atom;
}

} // namespace

std::optional<QMargins> kcX11FrameExtents(WId window)
{
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || window == 0)
        return std::nullopt;
    xcb_connection_t *connection = x11->connection();
    const xcb_atom_t atom = frameExtentsAtom(connection);
    if (atom == XCB_ATOM_NONE)
        return std::nullopt;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, xcb_window_t(window), atom, XCB_ATOM_CARDINAL, 0, 4),
        nullptr);
    if (!reply)
        return std::nullopt;
    std::optional<QMargins> extents;
    // Four values of 32 bits make 16 bytes; a shorter property would be read past its end.
    if (reply->type == XCB_ATOM_CARDINAL && reply->format == 32 &&
        xcb_get_property_value_length(reply) == 16) {
        // Left, right, top, bottom.
        const auto *value = static_cast<const quint32 *>(xcb_get_property_value(reply));
        // QMargins takes left, top, right, bottom, so the property 1, 2, 30, 4 becomes QMargins(1,
        // 30, 2, 4).
        extents = QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
    }
    std::free(reply);
    return extents;
}
