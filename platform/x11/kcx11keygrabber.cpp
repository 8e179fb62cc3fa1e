/*
 * Keeps a list of grabbed combinations and mirrors it as passive key grabs on the root window. A
 * grab goes from Qt key to keysym to the key codes of the current keyboard, and each code is
 * grabbed once per CapsLock and NumLock state. Key presses come back through the native event
 * filter, which compares them with the list and queues activated() on the shortcut. The list
 * outlives a pause or a keyboard change: the server's grabs are dropped, then made again from it.
 * The NumLock mask has to be current before grabs are made.
 */
#include "platform/x11/kcx11keygrabber.h"

#include <QGuiApplication>
#include <QMetaObject>

#include <cstdlib>
#include <memory>

#include <X11/keysym.h>
#include <X11/XF86keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include "platform/x11/kcglobalshortcut.h"

namespace
{
// The modifiers a combination is told apart by; CapsLock and NumLock are
// grabbed in every state and ignored.
constexpr uint16_t RelevantModifiers =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
template <typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

uint16_t modifierMask(Qt::KeyboardModifiers modifiers)
{
    uint16_t mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

// The keysym of a Qt key, 0 when there is none.
xcb_keysym_t keysymOf(QKeyCombination combination)
{
    const int key = combination.key();
    const bool keypad = combination.keyboardModifiers() & Qt::KeypadModifier;
    // Keypad digits have keysyms of their own, so this test comes before the Latin-1 range, which
    // would take them for the main row's digits.
    if (keypad && key >= Qt::Key_0 && key <= Qt::Key_9)
        return XK_KP_0 + (key - Qt::Key_0);
    // Qt's letter codes are the capitals, while this gives the lower-case keysym: Key_C is two
    // past Key_A and becomes XK_a + 2. Shift travels in the modifier mask instead.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return XK_a + (key - Qt::Key_A);
    // Printable Latin-1: Qt's key codes are the keysyms.
    if ((key >= 0x20 && key <= 0x7e) || (key >= 0xa0 && key <= 0xff))
        return xcb_keysym_t(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return XK_F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Escape:
        return XK_Escape;
    case Qt::Key_Tab:
        return XK_Tab;
    case Qt::Key_Backspace:
        return XK_BackSpace;
    case Qt::Key_Return:
        return XK_Return;
    case Qt::Key_Enter:
        return XK_KP_Enter;
    case Qt::Key_Insert:
        return XK_Insert;
    case Qt::Key_Delete:
        return XK_Delete;
    case Qt::Key_Pause:
        return XK_Pause;
    case Qt::Key_Print:
        return XK_Print;
    case Qt::Key_Home:
        return XK_Home;
    case Qt::Key_End:
        return XK_End;
    case Qt::Key_Left:
        return XK_Left;
    case Qt::Key_Up:
        return XK_Up;
    case Qt::Key_Right:
        return XK_Right;
    case Qt::Key_Down:
        return XK_Down;
    case Qt::Key_PageUp:
        return XK_Prior;
    case Qt::Key_PageDown:
        return XK_Next;
    case Qt::Key_MediaPlay:
        return XF86XK_AudioPlay;
    case Qt::Key_MediaStop:
        return XF86XK_AudioStop;
    case Qt::Key_MediaNext:
        return XF86XK_AudioNext;
    case Qt::Key_MediaPrevious:
        return XF86XK_AudioPrev;
    case Qt::Key_MediaPause:
        return XF86XK_AudioPause;
    case Qt::Key_VolumeUp:
        return XF86XK_AudioRaiseVolume;
    case Qt::Key_VolumeDown:
        return XF86XK_AudioLowerVolume;
    case Qt::Key_VolumeMute:
        return XF86XK_AudioMute;
    default:
        return 0;
    }
}
} // namespace

KcX11KeyGrabber *KcX11KeyGrabber::instance()
{
    // Runs once, and a null result is kept too, so the first call has to come after the
    // application object is made.
    static KcX11KeyGrabber *grabber = []() -> KcX11KeyGrabber * {
        auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (!x11 || !x11->connection())
            return nullptr;
        return new KcX11KeyGrabber(x11->connection());
    }();
    return grabber;
}

KcX11KeyGrabber::KcX11KeyGrabber(xcb_connection_t *givenConnection) : connection(givenConnection)
{
    root = xcb_setup_roots_iterator(xcb_get_setup(givenConnection)).data->root;
    symbols = xcb_key_symbols_alloc(givenConnection);
    refreshKeyboard();
    qApp->installNativeEventFilter(this);
}

void KcX11KeyGrabber::refreshKeyboard()
{
    numLockMask = 0;
    XcbReply<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr));
    XcbReply<xcb_keycode_t> numLock(xcb_key_symbols_get_keycode(symbols, XK_Num_Lock));
    if (!mapping || !numLock)
        return;
    const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    // The mapping is a table of eight rows, one per modifier bit, with perModifier codes in each.
    // With four codes a row, NumLock's code at index 17 is in row 4 (4 * 4 + 1), so the mask
    // becomes 1 << 4 = 16.
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t code = codes[modifier * perModifier + i];
            // A code of 0 marks an unused place in the table and is skipped.
            for (const xcb_keycode_t *n = numLock.get(); code && *n != XCB_NO_SYMBOL; ++n) {
                if (*n == code)
                    numLockMask = uint16_t(1 << modifier);
            }
        }
    }
}

bool KcX11KeyGrabber::grab(QKeyCombination combination, KcGlobalShortcut *shortcut)
{
    Grab entry;
    entry.shortcut = shortcut;
    entry.combination = combination;
    // Tried on the server even during a pause, so that the caller learns at once whether the
    // combination can be had.
    if (!grabKeys(entry))
        return false;
    // The trial grab must not outlast the call during a pause; the entry added below brings it
    // back with the last resume.
    if (pauses > 0)
        ungrabAll();
    grabs.append(entry);
    return true;
}

bool KcX11KeyGrabber::grabKeys(Grab &entry)
{
    // regrabAll() passes entries that were grabbed before, perhaps under another keyboard mapping,
    // so old codes are dropped first.
    entry.keycodes.clear();
    const xcb_keysym_t keysym = keysymOf(entry.combination);
    if (!keysym)
        return false;
    XcbReply<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(symbols, keysym));
    for (const xcb_keycode_t *code = codes.get(); code && *code != XCB_NO_SYMBOL; ++code)
        entry.keycodes.append(*code);
    if (entry.keycodes.isEmpty())
        return false;
    entry.modifiers = modifierMask(entry.combination.keyboardModifiers());

    // The server matches modifiers exactly, so each lock state needs its own grab. For Ctrl (4)
    // with CapsLock at 2 and NumLock at 16 the masks are 4, 6, 20 and 22. Without a NumLock mask
    // the variants repeat, which is harmless for grabs of one client.
    const uint16_t variants[] = {0, XCB_MOD_MASK_LOCK, numLockMask,
                                 uint16_t(numLockMask | XCB_MOD_MASK_LOCK)};
    QList<xcb_void_cookie_t> cookies;
    for (uint8_t code : std::as_const(entry.keycodes)) {
        for (uint16_t variant : variants)
            cookies << xcb_grab_key_checked(connection, 1, root, entry.modifiers | variant, code,
                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    }
    bool refused = false;
    // The requests are all sent before the first answer is awaited, which saves a round trip per
    // grab. The loop goes on after a refusal so that each error is collected and freed.
    for (xcb_void_cookie_t cookie : std::as_const(cookies)) {
        if (xcb_generic_error_t *error = xcb_request_check(connection, cookie)) {
            refused = true;
            std::free(error);
        }
    }
    if (refused) {
        // Another client holds the combination: leave nothing half-grabbed.
        ungrabKeys(entry);
        return false;
    }
    return true;
}

void KcX11KeyGrabber::ungrabKeys(const Grab &entry)
{
    const uint16_t variants[] = {0, XCB_MOD_MASK_LOCK, numLockMask,
                                 uint16_t(numLockMask | XCB_MOD_MASK_LOCK)};
    for (uint8_t code : entry.keycodes) {
        // Another shortcut in the list still needs this key, and the server keeps one grab per
        // client for it, not a count.
        if (held(code, entry.modifiers))
            continue;
        for (uint16_t variant : variants)
            xcb_ungrab_key(connection, code, root, entry.modifiers | variant);
    }
    // Ungrab requests have no reply, so without the flush they could sit in the output buffer and
    // other programs would not get the key yet.
    xcb_flush(connection);
}

bool KcX11KeyGrabber::held(uint8_t keycode, uint16_t modifiers) const
{
    for (const Grab &entry : grabs) {
        if (entry.modifiers == modifiers && entry.keycodes.contains(keycode))
            return true;
    }
    return false;
}

void KcX11KeyGrabber::ungrabAll()
{
    // Any key with any modifiers, which covers grabs made under key codes or a NumLock mask no
    // longer known; grabs of other clients stay.
    xcb_ungrab_key(connection, XCB_GRAB_ANY, root, XCB_MOD_MASK_ANY);
    xcb_flush(connection);
}

void KcX11KeyGrabber::regrabAll()
{
    for (Grab &entry : grabs)
        grabKeys(entry);
}

void KcX11KeyGrabber::pause()
{
    // Two nested pauses count 1, 2 and only the first ungrabs; the resumes count 1, 0 and only the
    // second grabs again. Each resume() must therefore follow a pause() of its own.
    if (pauses++ == 0)
        ungrabAll();
}

void KcX11KeyGrabber::resume()
{
    if (--pauses == 0)
        regrabAll();
}

void KcX11KeyGrabber::release(KcGlobalShortcut *shortcut)
{
    QList<Grab> released;
    // Backwards, so that taking an entry out does not shift those still to be looked at. Entries
    // whose shortcut is gone are cleared along the way.
    for (qsizetype i = grabs.size() - 1; i >= 0; --i) {
        if (grabs[i].shortcut == shortcut || grabs[i].shortcut.isNull())
            released.append(grabs.takeAt(i));
    }
    // Only after the entries have left the list, since ungrabKeys() asks held() and would
    // otherwise find them and keep their keys grabbed.
    for (const Grab &entry : std::as_const(released))
        ungrabKeys(entry);
}

bool KcX11KeyGrabber::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    auto *event = static_cast<xcb_generic_event_t *>(message);
    // The top bit marks an event sent by another client and is not part of the type.
    const uint8_t type = event->response_type & ~0x80;

    if (type == XCB_MAPPING_NOTIFY) {
        xcb_refresh_keyboard_mapping(symbols, reinterpret_cast<xcb_mapping_notify_event_t *>(event));
        // Every grab of ours on the root, under the old key codes.
        ungrabAll();
        // The NumLock mask comes first, as regrabAll() builds its variants from it. During a pause
        // the grabs wait for resume(), which looks the key codes up anew.
        refreshKeyboard();
        if (pauses == 0)
            regrabAll();
        return false;
    }
    if (type == XCB_KEY_RELEASE) {
        auto *release = reinterpret_cast<xcb_key_release_event_t *>(event);
        if (release->detail == heldKeycode)
            heldKeycode = 0;
        return false;
    }
    if (type != XCB_KEY_PRESS || pauses > 0)
        return false;

    auto *press = reinterpret_cast<xcb_key_press_event_t *>(event);
    // Drops the lock bits that the grab variants let in: state 22 (Ctrl 4, CapsLock 2, NumLock 16)
    // becomes 4 and equals the entry's mask.
    const uint16_t modifiers = press->state & RelevantModifiers;
    for (const Grab &entry : std::as_const(grabs)) {
        if (entry.modifiers != modifiers || !entry.keycodes.contains(press->detail) || !entry.shortcut)
            continue;
        // Still held since the press that fired: the event is swallowed, so the toolkit does not
        // take it as an ordinary key.
        if (heldKeycode == press->detail)
            return true;
        heldKeycode = press->detail;
        // Queued, so that a receiver may change or delete shortcuts.
        QMetaObject::invokeMethod(entry.shortcut.data(), "activated", Qt::QueuedConnection);
        // The first live match ends the search, so one press fires one shortcut even when several
        // hold the combination.
        return true;
    }
    return false;
}
