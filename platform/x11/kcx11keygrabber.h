#ifndef KCX11KEYGRABBER_H
#define KCX11KEYGRABBER_H

// The one place that talks to the X server for global shortcuts: turns Qt
// key combinations into key codes and modifier masks, grabs and releases
// them on the root window, and hands key presses of grabbed combinations to
// their shortcuts through a native event filter. Several shortcuts may hold
// one combination: it stays grabbed until the last of them lets it go.
// While paused the combinations are let go (the server would report a
// grabbed press to the root window, where the toolkit does not see it), so
// that they reach the focused window as ordinary keys, and nothing fires.
// Internal to the x11 layer. GUI thread only.

#include <QAbstractNativeEventFilter>
#include <QKeyCombination>
#include <QList>
#include <QPointer>

#include <cstdint>

class KcGlobalShortcut;
struct xcb_connection_t;
struct _XCBKeySymbols;

class KcX11KeyGrabber : public QAbstractNativeEventFilter
{
public:
    // The grabber of the application's X11 connection, made on first use;
    // null when the application does not run on X11.
    static KcX11KeyGrabber *instance();

    // Grabs combination for shortcut; false when it has no key code here or
    // another client holds it (nothing stays grabbed then).
    bool grab(QKeyCombination combination, KcGlobalShortcut *shortcut);
    // Releases what shortcut grabbed; the X grab goes with the last holder.
    void release(KcGlobalShortcut *shortcut);
    // Counted: the grabs go with the first pause and come back with the
    // last resume.
    void pause();
    void resume();

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    struct Grab {
        QPointer<KcGlobalShortcut> shortcut;
        QKeyCombination combination;
        QList<uint8_t> keycodes;
        uint16_t modifiers = 0;
    };

    explicit KcX11KeyGrabber(xcb_connection_t *connection);

    bool grabKeys(Grab &grab);
    // Ungrabs the keys of grab that no entry of grabs holds.
    void ungrabKeys(const Grab &grab);
    bool held(uint8_t keycode, uint16_t modifiers) const;
    void ungrabAll();
    void regrabAll();
    void refreshKeyboard();

    xcb_connection_t *connection;
    _XCBKeySymbols *symbols = nullptr;
    uint32_t root = 0;
    uint16_t numLockMask = 0;
    QList<Grab> grabs;
    // Key code held down since its last press, so that auto-repeat fires a
    // shortcut once per press.
    uint8_t heldKeycode = 0;
    int pauses = 0;
};

#endif // KCX11KEYGRABBER_H
