#ifndef KCGUIENGINE_H
#define KCGUIENGINE_H

#include "core/kcsettingsobject.h"

#include <QUuid>

#include <memory>

class KcAudioPlayerSkin;
class KcPlaylistWidget;
class QMenu;
class QWidget;

// The player's interface: the hidden parent of the skinned windows (the
// window a second start brings to the front), the player, playlist and
// quick-information windows built from the current skin, the misc and tray
// menus that add-ons extend, and the hot keys. Follows the core engine's
// playback signals. One per process, created on first use. GUI thread only.
class KcGuiEngine : public KcSettingsObject
{
    Q_OBJECT
public:
    static KcGuiEngine *instance();
    ~KcGuiEngine() override;

    // Connects the core engine's playback signals; once, at start-up.
    void initConnections();
    // Creates the hot keys and menus and loads the current skin. Without a
    // skin: an error box and false.
    bool createGui();

    QMenu *miscMenu = nullptr;
    QMenu *trayMenu = nullptr;
    QWidget *playerWindow = nullptr;
    QWidget *playlistWindow = nullptr;
    QWidget *quickInfoWindow = nullptr;

public Q_SLOTS:
    // Puts the hot keys back to their defaults; with apply they take effect.
    void setDefaultHotkeys(bool apply);
    void slotChannelStateChanged(int state);
    void onSelectVisualization(QUuid visualizationId);

private Q_SLOTS:
    void slotPlayNewTrack();
    void slotBufferingProgress(int progress);
    void slotConnecting();
    void slotError(QString errorText);

protected:
    void applySettings(int parts) override;

private:
    KcGuiEngine();
    void createMenus();
    bool loadSkin();

    QWidget *parentWindow;
    QWidget *visualizationWidget = nullptr;
    KcPlaylistWidget *playlistWidget = nullptr;
    std::unique_ptr<KcAudioPlayerSkin> skin;
};

#endif // KCGUIENGINE_H
