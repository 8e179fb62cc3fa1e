#ifndef KISAFEENGINEWRAPPER_H
#define KISAFEENGINEWRAPPER_H

#include <QList>
#include <QObject>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QUuid>

class QAction;
class QMenu;

namespace sdk::playlist
{
class KiPlaylistItem;
}

// What an add-on may do to the player: read and edit playlists, put actions
// into the misc and tray menus (recorded under the add-on's own id, so they
// go when it goes), show and hide the player, playlist and quick-info
// windows, read and set the volume, read the playback state, step, play an
// item and stop. Everything it hears comes as the signals below. The order
// of the operations is a contract with add-ons built separately.
//
// The player makes one facade per add-on, a child of the add-on's root
// object. GUI thread only.
class KiSafeEngineWrapper : public QObject
{
    Q_OBJECT
public:
    explicit KiSafeEngineWrapper(QObject *parent = nullptr);
    ~KiSafeEngineWrapper() override;

    virtual QSharedPointer<sdk::playlist::KiPlaylistItem> currentItem() = 0;
    virtual int currentIndex() = 0;
    virtual QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> items(ulong playlistId) = 0;
    virtual int itemCount(ulong playlistId) = 0;
    virtual QSharedPointer<sdk::playlist::KiPlaylistItem> item(ulong playlistId, int index) = 0;
    virtual int indexOf(ulong playlistId, QSharedPointer<sdk::playlist::KiPlaylistItem> item) = 0;

    virtual bool setActivePlaylist(ulong playlistId) = 0;
    virtual ulong activePlaylist() = 0;
    virtual bool setSelectedPlaylist(ulong playlistId) = 0;
    virtual ulong selectedPlaylist() = 0;

    // An audio playlist that is kept across restarts.
    virtual ulong createPlaylist(QString name) = 0;
    virtual bool clearPlaylist(ulong playlistId) = 0;
    virtual bool removePlaylist(ulong playlistId) = 0;
    // Stored and announced; nothing for id 0, an empty name or an unknown id.
    virtual void renamePlaylist(ulong playlistId, QString name) = 0;

    virtual bool removeItem(ulong playlistId, int index) = 0;
    virtual bool removeItems(ulong playlistId, QList<int> indexes) = 0;
    virtual bool addFile(ulong playlistId, QString file) = 0;
    virtual bool addFiles(ulong playlistId, QStringList files) = 0;

    virtual bool addMiscMenuAction(const QUuid &addonId, QAction *action) = 0;
    virtual QAction *addMiscMenu(const QUuid &addonId, QMenu *menu) = 0;
    virtual bool removeMiscMenuAction(const QUuid &addonId, QAction *action) = 0;
    virtual bool addTrayMenuAction(const QUuid &addonId, QAction *action) = 0;
    virtual bool removeTrayMenuAction(const QUuid &addonId, QAction *action) = 0;

    virtual bool isPlayerWindowVisible() = 0;
    virtual void setPlayerWindowVisible(bool visible) = 0;
    virtual bool isPlaylistWindowVisible() = 0;
    virtual void setPlaylistWindowVisible(bool visible) = 0;
    virtual bool isQuickInfoWindowVisible() = 0;
    virtual void setQuickInfoWindowVisible(bool visible) = 0;

    // Percent, cut toward zero; 0 without a sound engine.
    virtual int volume() = 0;
    // As the user's volume slider: the slider moves and the volume (0..100)
    // is stored. Nothing without a sound engine.
    virtual void setVolume(int percent) = 0;
    // 1 stopped, 2 playing, 3 paused, 4 stalled; 1 without a sound engine.
    virtual int playbackState() = 0;

    virtual bool playNext() = 0;
    virtual bool playPrevious() = 0;
    virtual void playTrack(QSharedPointer<sdk::playlist::KiPlaylistItem> item) = 0;
    virtual void stop() = 0;

Q_SIGNALS:
    void currentTrackChanged();
    void activePlaylistChanged();
    void selectedPlaylistChanged();
    void playlistDataChanged(ulong playlistId);
    void tracksChanged(ulong playlistId, QSet<int> tracks);
    void playbackPaused();
    void playbackStarted();
    void playbackStopped();
    void trackProgressChanged(int seconds);
};

#endif // KISAFEENGINEWRAPPER_H
