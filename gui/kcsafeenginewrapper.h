/*
 * Gives add-ons one interface to playlists, menu entries, windows, volume and playback, without
 * handing them the managers behind it. Apart from the constructor, the public methods all override
 * KiSafeEngineWrapper, and the signals emitted are inherited from there too, so an add-on needs to
 * know the base class only.
 */
#ifndef KCSAFEENGINEWRAPPER_H
#define KCSAFEENGINEWRAPPER_H

#include "sdk/kisafeenginewrapper.h"

// The player's add-on facade: forwards to the playlist manager, the plug-in
// manager, the GUI engine's windows, the core engine and the active sound
// engine, and relays the core engine's track, state and progress signals.
class KcSafeEngineWrapper : public KiSafeEngineWrapper
{
    Q_OBJECT
public:
    // Connects to the core engine at once; what that engine signalled earlier is not repeated, so
    // a late listener should ask currentItem() and playbackState().
    explicit KcSafeEngineWrapper(QObject *parent = nullptr);

    QSharedPointer<sdk::playlist::KiPlaylistItem> currentItem() override;
    int currentIndex() override;
    QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> items(ulong playlistId) override;
    int itemCount(ulong playlistId) override;
    QSharedPointer<sdk::playlist::KiPlaylistItem> item(ulong playlistId, int index) override;
    int indexOf(ulong playlistId, QSharedPointer<sdk::playlist::KiPlaylistItem> item) override;
    bool setActivePlaylist(ulong playlistId) override;
    ulong activePlaylist() override;
    bool setSelectedPlaylist(ulong playlistId) override;
    ulong selectedPlaylist() override;
    ulong createPlaylist(QString name) override;
    bool clearPlaylist(ulong playlistId) override;
    bool removePlaylist(ulong playlistId) override;
    // Has no result: a refused rename can be noticed only by reading the name again.
    void renamePlaylist(ulong playlistId, QString name) override;
    bool removeItem(ulong playlistId, int index) override;
    bool removeItems(ulong playlistId, QList<int> indexes) override;
    bool addFile(ulong playlistId, QString file) override;
    bool addFiles(ulong playlistId, QStringList files) override;
    bool addMiscMenuAction(const QUuid &addonId, QAction *action) override;
    QAction *addMiscMenu(const QUuid &addonId, QMenu *menu) override;
    bool removeMiscMenuAction(const QUuid &addonId, QAction *action) override;
    bool addTrayMenuAction(const QUuid &addonId, QAction *action) override;
    bool removeTrayMenuAction(const QUuid &addonId, QAction *action) override;
    // For the three windows, a missing one reads as not visible and setting it has no effect.
    bool isPlayerWindowVisible() override;
    void setPlayerWindowVisible(bool visible) override;
    bool isPlaylistWindowVisible() override;
    void setPlaylistWindowVisible(bool visible) override;
    bool isQuickInfoWindowVisible() override;
    void setQuickInfoWindowVisible(bool visible) override;
    // In whole percent, rounded down; 0 also when no sound engine is active.
    int volume() override;
    void setVolume(int percent) override;
    int playbackState() override;
    bool playNext() override;
    bool playPrevious() override;
    void playTrack(QSharedPointer<sdk::playlist::KiPlaylistItem> item) override;
    void stop() override;

private Q_SLOTS:
    // Takes the core engine's state number and emits the matching started, paused or stopped
    // signal.
    void onChannelStateChanged(int state);
};

#endif // KCSAFEENGINEWRAPPER_H
