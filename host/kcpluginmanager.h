#ifndef KCPLUGINMANAGER_H
#define KCPLUGINMANAGER_H

#include "common/kchandovertarget.h"
#include "host/kcaddonmenus.h"
#include "host/kcloadedplugins.h"
#include "host/kcloaderprototypes.h"
#include "host/kcpluginentry.h"
#include "host/kcpluginholds.h"
#include "host/kcpluginrecords.h"
#include "host/kcpluginsettingstable.h"

#include <QAtomicInt>
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <QUuid>

#include <memory>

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
// and the actions add-ons place in the GUI's menus. The manager decides when
// plug-ins load and unload and in which order; what it keeps lives in parts
// of its own, which never call back into it: the prototype loaders
// (KcLoaderPrototypes), the table of loaded plug-ins with its look-ups
// (KcLoadedPlugins), the records (KcPluginRecords), the saved-settings
// entries (KcPluginSettingsTable), the library jobs that hold the plug-ins
// (KcPluginHolds) and the add-ons' menu actions (KcAddonMenus).
//
// Threads: everything runs on the GUI thread, except isLoaded(), plugin(),
// plugins() and allPlugins(), which library jobs call on their worker
// threads under the table's read lock, and the holds below. The two locks
// (the table's, the holders') each guard their part only; neither is held
// while a signal is emitted or a plug-in is called.
//
// Holds: a library job calls beginPluginUse() before it asks for plug-ins
// (or the sound engine's tag reader) and endPluginUse() when it ends.
// Unloading a track provider or an encoding detector raises the stop
// request each holder passed in. The GUI thread never waits for a holder,
// which may be stuck in a file read: a track provider, detector or sound
// engine that leaves the table while jobs hold the plug-ins is retired, its
// settings stored at once, and its library unloaded (on the GUI thread,
// queued) once every job that began before it left has let go. The
// destructor waits for none either: a library still held then (by a reader
// a job gave up in a read that does not answer) stays loaded until the
// process ends, and such a holder lets go through endPluginUseWhileAlive.
//
// Encoding detectors are added to and taken out of the text decoder given
// to setTextDecoder() as they load and unload.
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
    // Where a load comes from: a library file offered to the loader of an
    // owner, or the record of a plug-in loaded before.
    enum class Source { File, Record };

    KcPluginManager();

    // The one way a plug-in loads: the library at path through a loader of
    // ownerId, or the retired loader of that library when one waits retired
    // as the kind of ownerId's loader; refused, with a warning, while one
    // waits retired as another kind. A retired loader the load refuses
    // goes back to wait for its jobs.
    KiPlugin *load(const QUuid &ownerId, const QString &path, Source source);
    void loadVisualizations(KiPlugin *plugin);
    // Appends the plug-in to the table; takes it out, asking the holders
    // to stop when it is of a kind they use. Both keep the text decoder's
    // detectors in step.
    void addLoaded(const QUuid &id, std::unique_ptr<KiPluginLoader> loader);
    std::unique_ptr<KiPluginLoader> takeLoaded(const QUuid &id);
    // Stores the loader's plug-in as disabled (unless destroying), then
    // retires the loader or unloads it.
    bool release(std::unique_ptr<KiPluginLoader> loader);
    // Unloads the retired loaders no holder may still use.
    void releaseRetired();
    // Only the outermost pair of a nested batch announces.
    void beginChange();
    void endChange();

    static KcPluginManager *self;

    KcLoaderPrototypes prototypes;
    KcLoadedPlugins loadedPlugins;
    KcPluginRecords records;
    KcPluginSettingsTable pluginSettings;
    KcPluginHolds holds;
    // The last hold's end, from a job's thread to the manager's.
    KcHandOverTarget holdsEnded{this};
    KcAddonMenus menus;
    KaSoundEnginePlugin *activeEngine = nullptr;
    encoding::KcTextDecoder *textDecoder = nullptr;
    const QString folder = QStringLiteral("plugins");
    int state = Idle;
    int changeDepth = 0;
};

#endif // KCPLUGINMANAGER_H
