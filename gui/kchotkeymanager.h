#ifndef KCHOTKEYMANAGER_H
#define KCHOTKEYMANAGER_H

#include <QObject>

// The player's hot keys, switched on and off as a whole by the setting
// "HotkeysEnabled". One per process, created on first use; the quit
// processor disposes of it with deleteLater(). GUI thread only.
class KcHotkeyManager : public QObject
{
    Q_OBJECT
public:
    static KcHotkeyManager *instance();
    ~KcHotkeyManager() override;

    bool isEnabled() const { return enabled; }
    void setEnabled(bool value) { enabled = value; }

private:
    KcHotkeyManager();

    bool enabled = true;
};

#endif // KCHOTKEYMANAGER_H
