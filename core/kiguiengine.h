#ifndef KIGUIENGINE_H
#define KIGUIENGINE_H

class KiSafeEngineWrapper;
class QMenu;
class QObject;

// What start-up and shutdown ask of the player's interface, implemented
// above the core by the program. GUI thread only.
class KiGuiEngine
{
public:
    virtual ~KiGuiEngine() = default;

    // Connects the interface to the core engine's signals; once.
    virtual void initConnections() = 0;
    // Builds the windows from the current skin. False when no skin can be
    // shown; the user has then been told.
    virtual bool createGui() = 0;
    // Puts the hot keys back to their defaults; with apply they take effect.
    virtual void setDefaultHotkeys(bool apply) = 0;
    // The menus into which add-ons put their actions; the interface owns them.
    virtual QMenu *miscMenu() = 0;
    virtual QMenu *trayMenu() = 0;
    // A new add-on facade, a child of parent.
    virtual KiSafeEngineWrapper *createAddonFacade(QObject *parent) = 0;
    // Schedules the deletion of the interface and then of its hot keys.
    virtual void dispose() = 0;
};

#endif // KIGUIENGINE_H
