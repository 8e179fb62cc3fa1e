#ifndef KCGLOBALSHORTCUT_H
#define KCGLOBALSHORTCUT_H

// Stand-in for the global-shortcut class of the toolkit extension library:
// a key combination that fires activated() whichever program has the focus.
// On X11 the combination is grabbed on the root window (with CapsLock and
// NumLock in any state); elsewhere (offscreen, native Wayland) a shortcut
// keeps its key but never fires. GUI thread only.
//
// Failures: setShortcut() answers false when the key has no X11 equivalent,
// when another client already holds the grab, or when there is no X11
// connection; the shortcut then keeps the key and does nothing.

#include <QKeySequence>
#include <QObject>

class KcGlobalShortcut : public QObject
{
    Q_OBJECT

public:
    explicit KcGlobalShortcut(QObject *parent = nullptr);
    ~KcGlobalShortcut() override;

    QKeySequence shortcut() const { return key; }
    // Releases the old key and grabs the first combination of sequence (an
    // empty sequence only releases); true when the new key is grabbed.
    bool setShortcut(const QKeySequence &sequence);

    bool isEnabled() const { return enabled; }
    // A disabled shortcut releases its grab, so that the combination goes
    // back to other programs; enabling grabs it again.
    void setEnabled(bool enabled);

Q_SIGNALS:
    void activated();

private:
    bool grab();
    void release();

    QKeySequence key;
    bool enabled = true;
    bool grabbed = false;
};

// While one lives, the global shortcuts let their combinations go, so that
// a press of one reaches the focused window as an ordinary key, and none
// fires; the last one to go grabs them again. A key editor holds one while
// it has the focus, so that it can take a combination that an action has
// grabbed. Does nothing without X11. GUI thread only.
class KcGlobalShortcutPause
{
public:
    KcGlobalShortcutPause();
    ~KcGlobalShortcutPause();
    KcGlobalShortcutPause(const KcGlobalShortcutPause &) = delete;
    KcGlobalShortcutPause &operator=(const KcGlobalShortcutPause &) = delete;
};

#endif // KCGLOBALSHORTCUT_H
