#ifndef KCPLUGINMANAGER_H
#define KCPLUGINMANAGER_H

#include "host/kcpluginentry.h"
#include "host/kcpluginsettings.h"

#include <QAtomicInt>
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QReadWriteLock>
#include <QStringList>
#include <QUuid>

class KaSoundEnginePlugin;
class KiPlugin;
class KiPluginLoader;
class QAction;
class QMenu;
class QWidget;

namespace sdk::encoding
{
class KiEncodingDetectorPlugin;
}

namespace encoding
{
class KcTextDecoder;
}

// Finds plug-in libraries ("*.so") in the "plugins" folder of the current
// directory and loads them through one prototype loader per kind; keeps a
// record and a saved-settings entry per plug-in id, the active sound engine,
// and the actions add-ons place in the GUI's menus. Its work is split by
// concern over kcpluginmanager*.cpp: the instance and the table of loaded
// plug-ins (kcpluginmanager.cpp), finding and loading plug-ins
// (kcpluginmanagerdiscovery), unloading them (kcpluginmanagerunload),
// look-ups (kcpluginmanagerlookups), the active sound engine
// (kcpluginmanagersoundengine), stored settings (kcpluginmanagersettings),
// the library jobs that hold the plug-ins (kcpluginmanagerusers) and the
// add-ons' menu actions (kcpluginmanagermenus).
//
// Threads and locking:
// - Everything runs on the GUI thread, except isLoaded(), plugin(),
//   plugins() and allPlugins(), which library jobs call on their worker
//   threads. `tableLock` guards the table of loaded plug-ins: those readers
//   take it for reading, the GUI thread takes it for writing whenever it
//   changes the table. No signal is emitted and no plug-in is called while
//   it is held.
// - A library job calls beginPluginUse() before it asks for plug-ins (or
//   the sound engine's tag reader) and endPluginUse() when it ends; the
//   list of holders is under `usersLock`, which guards nothing else but the
//   retired loaders and is never held across a call out. Unloading a track
//   provider or an encoding detector raises the stop request each holder
//   passed in. The GUI thread never waits for a holder, which may be stuck
//   in a file read: a track provider, detector or sound engine that leaves
//   the table while jobs hold the plug-ins is retired, its settings stored
//   at once, and its library unloaded (on the GUI thread, queued) once every
//   job that began before it left has let go. The destructor waits for
//   none either: a library still held then (by a reader a job gave up in
//   a read that does not answer) stays loaded until the process ends, and
//   such a holder lets go through endPluginUseWhileAlive.
// - Encoding detectors are added to and taken out of the text decoder given
//   to setTextDecoder() as they load and unload.
class KcPluginManager : public QObject
{
    Q_OBJECT

public:
    // The one manager, created without a parent on first use.
    static KcPluginManager *instance();
    // Releases the sound engine and unloads every plug-in; writes no
    // settings entries.
    ~KcPluginManager() override;

    // Takes ownership of prototype and registers it for kind under a new
    // random owner id.
    void registerLoader(int kind, KiPluginLoader *prototype);

    // Offers the plug-in files of the kinds in kindMask to the loader of
    // each matching owner in turn; a file one loader takes is offered to no
    // other. Each library is opened once per call.
    void loadPlugins(int kindMask);
    QStringList findPluginFiles(int kindMask) const;
    // Loads what it can of files; loaded files leave the list.
    void loadPluginFiles(const QUuid &ownerId, QStringList &files);
    QList<QUuid> loaderOwnerIds(int kindMask) const;
    // A new loader made from the prototype of ownerId, owned by the caller;
    // null when there is none.
    KiPluginLoader *createLoader(const QUuid &ownerId);
    KiPlugin *loadPlugin(const QUuid &ownerId, const QString &path);
    KiPlugin *loadPlugin(KcPluginEntry *entry);

    // Marks the plug-in enabled (its stored blob kept) and loads it again.
    bool enablePlugin(const QUuid &id);
    // Unloads a loaded plug-in and stores it as disabled. The active sound
    // engine is switched off first.
    bool unloadPlugin(const QUuid &id);
    // Unloads the plug-in and forgets its record and settings entry.
    bool removePlugin(const QUuid &id);
    // Stores the loader's plug-in as disabled (unless destroying), unloads
    // and deletes the loader.
    bool releaseLoader(KiPluginLoader *loader);
    bool unloadVisualizations(const QUuid &engineId);
    void unloadAll();

    // Any thread.
    bool isLoaded(const QUuid &id) const;
    KiPlugin *plugin(const QUuid &id) const;
    // The loaded plug-ins whose loader has exactly this kind.
    QList<KiPlugin *> plugins(int kind) const;
    QList<KiPlugin *> allPlugins() const;

    QList<QUuid> pluginIds(int kind, bool loadedOnly) const;
    QList<QPair<QUuid, QString>> visualizations() const;
    QList<sdk::encoding::KiEncodingDetectorPlugin *> encodingDetectors() const;
    // Records in the order they were first loaded: the rows of the list model.
    QList<KcPluginEntry *> entries() const;
    KcPluginEntry *entryAt(int row) const;

    KaSoundEnginePlugin *soundEngine() const;
    // Hands the playback state over from the active engine to engine, which
    // becomes active if its init() succeeds. Null switches the engine off.
    bool setSoundEngine(KaSoundEnginePlugin *engine);

    // Reads "PluginsData" entries, then applies them to the loaded plug-ins:
    // disabled ones are unloaded. False when a damaged tail was dropped (the
    // entries before it are applied); the caller tells of it.
    bool restoreSettings(const QByteArray &pluginsData);
    // The settings entries as "PluginsData"; refresh collects the loaded
    // plug-ins' settings first.
    QByteArray saveSettings(bool refresh);
    void collectSettings();
    void applySettingsWidgets(const QMap<QUuid, QWidget *> &widgets);

    // The decoder whose detector list follows the loaded detectors; not owned.
    // A decoder replaced by another (or by null) is left without detectors.
    void setTextDecoder(encoding::KcTextDecoder *decoder);

    // Any thread: library jobs hold the plug-ins between these calls. stop
    // is the holder's own request to wind up (incremented when a plug-in it
    // may use is unloaded), or null; pass the same to both calls.
    void beginPluginUse(QAtomicInt *stop);
    void endPluginUse(QAtomicInt *stop);
    // Any thread, also once the manager is gone: endPluginUse of the one
    // manager while it lives, nothing after its destruction has begun.
    static void endPluginUseWhileAlive(QAtomicInt *stop);

    // Menus for add-on actions; not owned.
    void setAddonMenus(QMenu *miscMenu, QMenu *trayMenu);
    bool addAction(const QUuid &addonId, QWidget *target, QAction *action);
    bool removeAction(const QUuid &addonId, QWidget *target, QAction *action);
    bool addMiscMenuAction(const QUuid &addonId, QAction *action);
    bool addTrayMenuAction(const QUuid &addonId, QAction *action);
    bool removeMiscMenuAction(const QUuid &addonId, QAction *action);
    bool removeTrayMenuAction(const QUuid &addonId, QAction *action);
    QAction *addMiscMenu(const QUuid &addonId, QMenu *menu);
    QWidget *menuOfAction(QAction *action) const;

public Q_SLOTS:
    // True when that plug-in is already the active engine (also when both are
    // null); otherwise switches to it, or to no engine when it is no loaded
    // sound engine.
    bool setActiveSoundEngine(QUuid engineId);

Q_SIGNALS:
    void changed();
    void aboutToBeChanged();
    void unloading(QUuid id);
    void loaded(QUuid id);
    void soundEngineChanged(QUuid id);

private Q_SLOTS:
    void onApplySettings();

private:
    enum State { Idle = 1, Loading = 2, Destroying = 4 };

    // A row of the loaded-plug-ins table; the kind and plug-in are copied so
    // that readers on other threads never call into a loader.
    struct LoadedPlugin {
        QUuid id;
        KiPluginLoader *loader;
        int type;
        KiPlugin *plugin;
    };

    KcPluginManager();

    // Only the outermost pair of a nested batch announces.
    void beginChange();
    void endChange();
    // Raises the stop request of every holder of the plug-ins.
    void askUsersToStop();
    // Makes this the manager endPluginUseWhileAlive reaches, or none.
    void markAlive(bool living);
    // Keeps loader until the holders of the plug-ins let go, when it is of
    // a kind they use and any hold them; false when it may go now.
    bool retire(KiPluginLoader *loader);
    // Unloads the retired loaders no holder may still use.
    void releaseRetired();
    // The retired loader of the library at path, taken back for a new
    // load; null when none waits.
    KiPluginLoader *takeRetired(const QString &path);
    KiPluginLoader *loaderOf(const QUuid &id) const;
    KcPluginEntry *record(const QUuid &id) const;
    KcPluginSettings *settingsEntry(const QUuid &id);
    void storeSettings(const KcPluginSettings &entry);
    KcPluginSettings currentSettings(KiPlugin *plugin, bool enabled) const;
    void refreshRecord(KcPluginEntry *entry, KiPluginLoader *loader, KiPlugin *plugin);
    void addLoaded(const QUuid &id, KiPluginLoader *loader);
    KiPluginLoader *takeLoaded(const QUuid &id);
    void loadVisualizations(KiPlugin *plugin);
    // Takes the add-on's actions out of both menus and forgets them.
    void removeAddonActions(const QUuid &addonId);

    static KcPluginManager *self;

    QMap<QUuid, KiPluginLoader *> prototypes;
    QMap<int, QUuid> kindOwners;
    QList<LoadedPlugin> loadedPlugins;
    QList<KcPluginEntry *> records;
    QList<KcPluginSettings> pluginSettings;
    QMultiMap<QUuid, QAction *> addonActions;
    KaSoundEnginePlugin *activeEngine = nullptr;
    const QString folder = QStringLiteral("plugins");
    int state = Idle;
    int changeDepth = 0;
    QPointer<QMenu> miscMenu;
    QPointer<QMenu> trayMenu;
    encoding::KcTextDecoder *textDecoder = nullptr;
    mutable QReadWriteLock tableLock;
    // A holder of the plug-ins, with the count of removals when it began.
    struct User {
        QAtomicInt *stop;
        quint64 since;
    };
    // A loader out of the table whose library waits for older holders.
    struct Retired {
        KiPluginLoader *loader;
        quint64 removal;
    };
    QMutex usersLock;
    QList<User> users;
    quint64 removals = 0;
    QList<Retired> retired;
};

#endif // KCPLUGINMANAGER_H
