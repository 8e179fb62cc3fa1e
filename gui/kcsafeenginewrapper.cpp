/*
 * Answers add-on calls by passing them to the singleton in charge: playlists to the playlist
 * manager, menus to the plug-in manager, windows and volume setting to the GUI engine, playback to
 * the core engine. The object keeps no state of its own and looks the singletons up on each call,
 * so there is nothing here to keep in step with them. News travels the other way: the constructor
 * connects three core engine signals, of which two go straight to signals of the base class and
 * the playback state is first split into three separate ones.
 */
#include "gui/kcsafeenginewrapper.h"

#include "core/kccoreengine.h"
#include "gui/kcguiengine.h"
#include "host/kcpluginmanager.h"
#include "library/playlist/kcplaylistmanager.h"
#include "sdk/kasoundengineplugin.h"
#include "widgets/kcbasewindow.h"

#include <QWidget>

using playlist::KcPlaylistManager;
using Item = QSharedPointer<sdk::playlist::KiPlaylistItem>;

namespace
{
KcPlaylistManager *playlists()
{
    return KcPlaylistManager::instance();
}

// Looked up anew on each call and tested for null by the callers, as there may be no active sound
// engine.
KaSoundEnginePlugin *soundEngine()
{
    return KcPluginManager::instance()->soundEngine();
}

// A window that does not exist counts as hidden.
bool isShown(const QWidget *window)
{
    return window && window->isVisible();
}

// Does nothing without a window, so an add-on may call the setters whether or not the window
// exists.
void show(QWidget *window, bool visible)
{
    if (window)
        window->setVisible(visible);
}
} // namespace

KcSafeEngineWrapper::KcSafeEngineWrapper(QObject *parent) : KiSafeEngineWrapper(parent)
{
    KcCoreEngine *core = KcCoreEngine::instance();
    // Connected signal to signal, so the arguments pass through unchanged.
    connect(core, &KcCoreEngine::signalPlayNewTrack, this, &KiSafeEngineWrapper::currentTrackChanged);
    connect(core, &KcCoreEngine::signalPlaybackStateChanged, this,
            &KcSafeEngineWrapper::onChannelStateChanged);
    connect(core, &KcCoreEngine::signalProgressChanged, this, &KiSafeEngineWrapper::trackProgressChanged);
}

// Splits the one state signal into three. A state outside the three cases emits nothing.
void KcSafeEngineWrapper::onChannelStateChanged(int state)
{
    switch (state) {
    case StateStopped:
        Q_EMIT playbackStopped();
        break;
    case StatePlaying:
        Q_EMIT playbackStarted();
        break;
    case StatePaused:
        Q_EMIT playbackPaused();
        break;
    }
}

Item KcSafeEngineWrapper::currentItem()
{
    // The playlist methods from here on add no checks of their own, renamePlaylist() excepted: how
    // an unknown id or a bad index is treated is up to the manager, and its result is returned as
    // it is.
    return playlists()->currentItem();
}

int KcSafeEngineWrapper::currentIndex()
{
    return playlists()->currentIndex();
}

QList<Item> KcSafeEngineWrapper::items(ulong playlistId)
{
    return playlists()->items(playlistId);
}

int KcSafeEngineWrapper::itemCount(ulong playlistId)
{
    return playlists()->itemCount(playlistId);
}

Item KcSafeEngineWrapper::item(ulong playlistId, int index)
{
    return playlists()->item(playlistId, index);
}

int KcSafeEngineWrapper::indexOf(ulong playlistId, Item item)
{
    return playlists()->indexOf(playlistId, item);
}

bool KcSafeEngineWrapper::setActivePlaylist(ulong playlistId)
{
    return playlists()->setActivePlaylist(playlistId);
}

ulong KcSafeEngineWrapper::activePlaylist()
{
    return playlists()->activePlaylist();
}

bool KcSafeEngineWrapper::setSelectedPlaylist(ulong playlistId)
{
    return playlists()->setSelectedPlaylist(playlistId);
}

ulong KcSafeEngineWrapper::selectedPlaylist()
{
    return playlists()->selectedPlaylist();
}

ulong KcSafeEngineWrapper::createPlaylist(QString name)
{
    // An add-on chooses only the name; the other two arguments are the same for each playlist made
    // this way.
    return playlists()->createPlaylist(name, 1, false);
}

bool KcSafeEngineWrapper::clearPlaylist(ulong playlistId)
{
    return playlists()->clearPlaylist(playlistId);
}

bool KcSafeEngineWrapper::removePlaylist(ulong playlistId)
{
    return playlists()->removePlaylist(playlistId);
}

// Leaves without a report when the id is NoPlaylist or unknown to the manager, or when the name is
// empty.
void KcSafeEngineWrapper::renamePlaylist(ulong playlistId, QString name)
{
    // Through the manager, so that the name is stored and announced.
    if (playlistId == sdk::playlist::NoPlaylist || name.isEmpty() || !playlists()->playlist(playlistId))
        return;
    playlists()->renamePlaylist(playlistId, name);
}

bool KcSafeEngineWrapper::removeItem(ulong playlistId, int index)
{
    return playlists()->removeItem(playlistId, index);
}

bool KcSafeEngineWrapper::removeItems(ulong playlistId, QList<int> indexes)
{
    return playlists()->removeItems(playlistId, indexes);
}

bool KcSafeEngineWrapper::addFile(ulong playlistId, QString file)
{
    return playlists()->addFile(playlistId, file);
}

bool KcSafeEngineWrapper::addFiles(ulong playlistId, QStringList files)
{
    return playlists()->addFiles(playlistId, files);
}

bool KcSafeEngineWrapper::addMiscMenuAction(const QUuid &addonId, QAction *action)
{
    // The menu methods pass the add-on's id along with the action or menu, so the plug-in manager
    // is told whose entry it is.
    return KcPluginManager::instance()->addMiscMenuAction(addonId, action);
}

QAction *KcSafeEngineWrapper::addMiscMenu(const QUuid &addonId, QMenu *menu)
{
    return KcPluginManager::instance()->addMiscMenu(addonId, menu);
}

bool KcSafeEngineWrapper::removeMiscMenuAction(const QUuid &addonId, QAction *action)
{
    return KcPluginManager::instance()->removeMiscMenuAction(addonId, action);
}

bool KcSafeEngineWrapper::addTrayMenuAction(const QUuid &addonId, QAction *action)
{
    return KcPluginManager::instance()->addTrayMenuAction(addonId, action);
}

bool KcSafeEngineWrapper::removeTrayMenuAction(const QUuid &addonId, QAction *action)
{
    return KcPluginManager::instance()->removeTrayMenuAction(addonId, action);
}

bool KcSafeEngineWrapper::isPlayerWindowVisible()
{
    return isShown(KcGuiEngine::instance()->window(Gui::WindowPlayer));
}

void KcSafeEngineWrapper::setPlayerWindowVisible(bool visible)
{
    show(KcGuiEngine::instance()->window(Gui::WindowPlayer), visible);
}

bool KcSafeEngineWrapper::isPlaylistWindowVisible()
{
    return isShown(KcGuiEngine::instance()->window(Gui::WindowPlaylist));
}

void KcSafeEngineWrapper::setPlaylistWindowVisible(bool visible)
{
    show(KcGuiEngine::instance()->window(Gui::WindowPlaylist), visible);
}

bool KcSafeEngineWrapper::isQuickInfoWindowVisible()
{
    return isShown(KcGuiEngine::instance()->window(Gui::WindowQuickInfo));
}

void KcSafeEngineWrapper::setQuickInfoWindowVisible(bool visible)
{
    show(KcGuiEngine::instance()->window(Gui::WindowQuickInfo), visible);
}

int KcSafeEngineWrapper::volume()
{
    KaSoundEnginePlugin *engine = soundEngine();
    // Turns the engine's fraction into whole percent and cuts the rest: 0.756 gives 75. The 0
    // given without an engine looks the same as a muted one.
    return engine ? int(engine->volume() * 100) : 0;
}

void KcSafeEngineWrapper::setVolume(int percent)
{
    // The user's way: stored, so that the next start and settings apply
    // keep it, and shown on the slider.
    if (soundEngine())
        KcGuiEngine::instance()->setVolume(percent);
}

int KcSafeEngineWrapper::playbackState()
{
    KaSoundEnginePlugin *engine = soundEngine();
    // The engine's number is returned untranslated, so its states have to use the same values as
    // StateStopped, StatePlaying and StatePaused. No engine reads as stopped.
    return engine ? engine->state() : int(StateStopped);
}

bool KcSafeEngineWrapper::playNext()
{
    // The core engine's own slots are used, not the sound engine directly, so a call from an
    // add-on takes the core engine's path for changing tracks.
    return KcCoreEngine::instance()->slotPlayNext();
}

bool KcSafeEngineWrapper::playPrevious()
{
    return KcCoreEngine::instance()->slotPlayPrev();
}

void KcSafeEngineWrapper::playTrack(Item item)
{
    KcCoreEngine::instance()->slotPlayTrack(item);
}

void KcSafeEngineWrapper::stop()
{
    KcCoreEngine::instance()->slotStop();
}
