/*
 * Adds or removes the two skip states of a window in two ways, since the window may or may not be
 * managed yet. First the state property is read, changed and written back whole; then a client
 * message on the root window asks the window manager for the same change. The atoms are looked up
 * at each call, and when one cannot be had nothing is changed.
 */
#include "platform/x11/kcx11taskentry.h"

#include <QGuiApplication>
#include <QList>

#include <array>
#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace
{

xcb_atom_t atomNamed(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// The states the window carries now.
QList<xcb_atom_t> statesOf(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property)
{
    QList<xcb_atom_t> states;
    // The length counts units of 32 bits, so up to 64 atoms are read.
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 64), nullptr);
    if (!reply)
        return states;
    if (reply->type == XCB_ATOM_ATOM && reply->format == 32) {
        const auto *value = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        states = QList<xcb_atom_t>(value, value + count);
    }
    std::free(reply);
    return states;
}

} // namespace

void kcX11SetOffered(WId window, bool offered)
{
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || window == 0)
        return;
    xcb_connection_t *connection = x11->connection();
    const xcb_atom_t state = atomNamed(connection, "_NET_WM_STATE");
    const std::array<xcb_atom_t, 2> skips = {atomNamed(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                             atomNamed(connection, "_NET_WM_STATE_SKIP_PAGER")};
    if (state == XCB_ATOM_NONE || skips[0] == XCB_ATOM_NONE || skips[1] == XCB_ATOM_NONE)
        return;
    const auto id = xcb_window_t(window);

    // The write below replaces the whole property, so the other states have to be carried over
    // from here.
    QList<xcb_atom_t> states = statesOf(connection, id, state);
    for (const xcb_atom_t skip : skips) {
        // Removed in both cases, so that a state already there is not listed twice: {A, taskbar}
        // with offered false becomes {A, taskbar, pager}.
        states.removeAll(skip);
        if (!offered)
            states.append(skip);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        uint32_t(states.size()), states.constData());

    // 0 removes, 1 adds; the source 1 is a normal program.
    xcb_client_message_event_t message;
    // The event is sent as raw bytes, so the fields not set below must go out as zero.
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = state;
    message.data.data32[0] = offered ? 0 : 1;
    // One message carries two states, so both change in a single request.
    message.data.data32[1] = skips[0];
    message.data.data32[2] = skips[1];
    message.data.data32[3] = 1;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Window managers select substructure events on the root window; this mask makes the message
    // reach them there.
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    // Nothing here waits for a reply, so the requests need a push to leave the buffer.
    xcb_flush(connection);
}
