#ifndef KCGUIENGINE_H
#define KCGUIENGINE_H

#include "core/kcfailurenotices.h"
#include "core/kcsettingsobject.h"
#include "widgets/guienums.h"

#include <QMap>
#include <QMultiMap>
#include <QPixmap>
#include <QRect>
#include <QSharedPointer>
#include <QSystemTrayIcon>
#include <QTime>
#include <QUuid>

#include <functional>

class KaSkinable;
class KcAudioPlayerSkin;
class KcBaseWindow;
class KcEqualizerWindow;
class KcMenu;
class KcParentWindow;
class KcPlayerSettings;
class KcPlayerWindow;
class KcPlaylistWindow;
class KcQuickInfoWindow;
class KcSkinElement;
class KcThrottle;
class KcTrayControlWindow;
class QAction;
class QMenu;
class QTemporaryFile;
class QTimer;
class QWidget;

namespace sdk::playlist
{
class KiPlaylistItem;
}

// The GUI thread never waits: not on disk or network I/O, not on a child
// process, not on a lock the audio thread holds while it decodes. Anything
// slower than a frame goes to a worker and comes back as a queued value.
//
// The player's whole interface: the hidden parent of the skinned windows,
// the five windows and every element widget built from the current skin,
// the menus, the tray icon and the hot keys. It relays the core engine, the
// playlists, the equalizer and the updates to the element widgets through
// its signals, and carries the slots the widgets, menus, tray icon and hot
// keys call. One per process, created on first use; construction builds no
// skinned window. GUI thread only.
//
// The implementation is split by concern: object and connections plus the
// application of settings (kcguiengine.cpp), windows from the skin
// (kcguiengineskin.cpp), the widget each element type makes
// (kcguienginebinding.cpp) and what each element id connects
// (kcguiengineelementtable.cpp), window visibility, state and dialogs
// (kcguienginewindows.cpp), menus and tray icon (kcguienginemenus.cpp),
// playback display and sound controls (kcguiengineplayback.cpp), playlist
// and file operations (kcguiengineplaylist.cpp) and hot keys
// (kcguienginehotkeys.cpp). Its pure helpers stand apart: the button
// tooltips (buttontooltips.h), the shown texts (guitexts.h), the tray
// icon's frames (trayframes.h), the player's hot keys (playerhotkeys.h),
// the file dialogs' folder (kcdialogfolder.h), the throttle of the
// playlist totals (kcthrottle.h) and the watch of the screens
// (kcscreenwatch.h).
class KcGuiEngine : public KcSettingsObject
{
    Q_OBJECT
public:
    static KcGuiEngine *instance();
    // The engine when one exists, else null; never creates it.
    static KcGuiEngine *existing();
    ~KcGuiEngine() override;

    // Connects the core engine, playlists, equalizer and updates; once.
    void initConnections();
    // Creates the hot keys, menus and tray icon, then applies every setting,
    // which builds and shows the windows of the current skin. Without a skin:
    // the "Error!" box and false.
    bool createGui();

    // Window 1 player .. 5 tray control; null for any other number or when
    // the window does not exist.
    KcBaseWindow *window(int number) const;
    // The newest widget made for the skin element id, or null.
    KaSkinable *skinWidget(int id) const;
    const QMultiMap<int, KaSkinable *> &skinWidgets() const { return widgetsById; }
    KcParentWindow *hiddenParentWindow() const { return parentWindow; }
    // The action stored under key ("menuPlayer_action1"), or null.
    QAction *action(const QString &key) const { return actions.value(key); }
    QStringList actionKeys() const { return actions.keys(); }
    // The menus add-ons put their actions into; the engine owns them.
    QMenu *addonMiscMenu() const;
    QMenu *addonTrayMenu() const;

    // Brings every skinned window back inside screens (the screens' work
    // areas, the primary's first), shown or not: the player moves by one
    // offset together with the shown windows docked or united to it, so
    // that the group stays whole, by the rule that places the windows at
    // the start; a free window moves alone. Run whenever the screens change
    // while the player runs (KcScreenWatch).
    void keepWindowsInside(const QList<QRect> &screens);

    // The sizes of the windows that open as one group on the first start.
    struct GroupSizes {
        QSize player, equalizer, playlist;
    };
    // Default placement of window number (of size) on workArea. The player,
    // the equalizer and the playlist form one docked group centred on the
    // work area: the equalizer under the player, the playlist under the
    // equalizer (under the player without one), all on the player's left
    // edge, the playlist as wide as the player and shortened when the group
    // would not fit. The quick-info window sits at the work area's bottom
    // right corner, the tray control window in its centre. A number outside
    // 1..5 gives a null rectangle.
    static QRect defaultPlacement(int number, const QRect &workArea, const GroupSizes &group,
                                  const QSize &size);
    // window moved up or down just clear of avoid (the tray icon) when the
    // two meet: above it when avoid lies in the lower half of area, else
    // below it; kept inside area. Unchanged when they do not meet.
    static QRect clearOf(const QRect &window, const QRect &avoid, const QRect &area);
    // Where a window of size stands in for the player at player: on the
    // player's top-left corner, moved just inside area where it would leave
    // it.
    static QRect inPlaceOf(const QSize &size, const QRect &player, const QRect &area);
    // stored when it meets one of screens, else fallback; a null stored
    // rectangle counts as absent.
    static QRect onScreen(const QRect &stored, const QRect &fallback, const QList<QRect> &screens);
    // The playlist view's second-line alpha for a transparency in percent.
    static int secondLineAlpha(int transparency);
    // The playlist view's row flags.
    static int rowFlags(bool secondLine, bool time, bool rating, bool switcher);

Q_SIGNALS:
    void signalShowCrepLineInfo(QString text);
    void signalSetCrepLineText(QString text);
    void signalSetTrackTime(QTime time);
    void signalMute(bool mute);
    void signalCreepLineResumeMove();
    void signalSetBitrate(int bitrate);
    void signalSetFileSize(float size);
    void signalSetFrequency(int frequency);
    void signalSetMaxProgress(int maximum);
    void signalSetPlaybackStatus(int group, int frame);
    void signalScrollTabsToLeft();
    void signalScrollTabsToRight();
    void signalRemoveSelectedTracks();
    void signalSetPlaylistFilter(QString filter);
    void signalMoveToCurrentTrack();
    void signalSelectTracks(int mode);
    void signalEqPeakChanged(int band, int value);
    void signalEqualizerEnabled(bool enabled);
    void signalSetEqDisplayValue(int band, int value);
    void signalVolumeUp();
    void signalVolumeDown();
    void signalSetTracksTime(QString text);
    void signalSetTracksSize(QString text);
    void signalSetTracksCount(QString text);
    void signalSetArtistInfo(QString text);
    void signalSetAlbumInfo(QString text);
    void signalSetYearInfo(QString text);
    void signalSetTrackTimeInfo(QString text);
    void signalSetTitleInfo(QString text);
    void signalSetLinkToFileInfo(QString text);
    void signalSetTrackInfo(QString text);
    void signalSetRatingInfo(int rating);
    void signalSetCoverInfo(QPixmap cover);
    void signalVolumeChanged(int volume);
    void signalBalanceChanged(int balance);
    void signalPlaybackPlay();
    void signalPlaybackPause();
    void signalSortPlaylist(int role);
    void signalSetCopyEnabled(bool enabled);
    void signalSetShowInfoEnabled(bool enabled);
    void signalSetRemoveTrackEnabled(bool enabled);
    void signalSetRemoveFileEnabled(bool enabled);
    void signalSetCaptureEnabled(bool enabled);
    void signalSetCaptureButtonState(bool toggled);
    void signalSetShuffleButtonState(bool toggled);
    void signalSetRepeatButtonState(bool toggled);
    void signalCreeplineSetDirection(Gui::MoveDirection direction);
    void signalSliderSetSensability(qreal coef);
    void signalPlaylistSetSecondLineAlpha(int alpha);
    void signalSetEqualizerDisplayPreamp(int value);
    void signalSetPreampSliderValue(int value);
    void signalSetActivePlaylistToTabWidget(ulong id);
    void signalSetSelectedPlaylistToTabWidget(ulong id);

public Q_SLOTS:
    // Puts the hot keys back to their defaults; with apply they take effect.
    void setDefaultHotkeys(bool apply);
    // Sets the volume (0..100) as the user's volume slider does: the slider
    // moves, the volume is stored and the sound follows. For add-ons.
    void setVolume(int percent);

private Q_SLOTS:
    void initTrayControl(int controlType);
    void slotPlaylistVisibleChanged();
    void slotBtnCloseClicked();
    void slotBtnMinimizeClicked();
    void slotBtnMinimizeRightClicked();
    void slotBtnEqualizerClicked();
    void slotBtnStayOnTopToggled(bool checked);
    void slotWindowStateChanged(Gui::Window window, Gui::WindowState state);
    void slotWindowGeometryChanged(Gui::Window window, QRect geometry);
    void slotOpenFiles();
    void slotFinishPreviewPosition();
    void slotPreviewPosition(int value);
    void slotPlayNewTrack();
    void onButtonPlayNextTrack();
    void onButtonPlayPreviousTrack();
    void onButtonPlayTrack();
    void onButtonPauseTrack();
    void slotVolumeChanged(int value);
    void slotBalanceChanged(int value);
    void slotChannelStateChanged(int state);
    void slotEqSliderMoved(int pos);
    void slotEqSliderMouseMoved(int pos);
    void slotExit();
    void slotTrayActivated(QSystemTrayIcon::ActivationReason reason);
    void onTrayTimerTimeout();
    void slotPlayerSettings();
    void slotEqSpeedChanged(int value);
    void slotEqTempoChanged(int value);
    void slotEqPitchChanged(int value);
    void slotEqFlangerChanged(int value);
    void slotEqEchoChanged(int value);
    void slotEqReverbChanged(int value);
    void slotEqPreampChanged(int value);
    void slotEqPreampMouseMoved(int value);
    void slotPlayerChangeVisible();
    void slotMinimizeToTray(bool minimize);
    void onHideRestore();
    void slotVisibleChanged(Gui::Window window, bool visible);
    void slotActionAddFiles(bool clear = false, int action = 0);
    void slotActionAddFolder();
    void slotActionAddPlaylist();
    void onAddRadio();
    void slotActionRemoveAll();
    void slotSelectAllTracks();
    void slotDeselectAllTracks();
    void slotInvertPlaylistSelection();
    void slotEqPeakChanged(int id, int value);
    void slotEqPeakMouseMoved(int id, int value);
    void slotEqUpdatePeaks();
    void onSelectedPlaylistChanged(ulong playlistId);
    void onSwitchButtonClick();
    void onSelectVisualization(QUuid visualizationId);
    void onChangeEqualizerEnabled(bool enabled);
    void onShowPlaylistSettings();
    void onShowEqualizerSettings();
    void onShowPlayerMenu();
    void onSortActionTriggered(QAction *action);
    void onRemoveCurrentTrackFromFileSystem();
    void onRemoveCurrentTrackFromPlaylist();
    void onShowCurrentTrackInfo();
    void onShowTrackInfo(QSharedPointer<sdk::playlist::KiPlaylistItem> item);
    void slotOpenPresets();
    void onShowAboutKestrella();
    void onAddToQuickFilter();
    void onFilterActionTriggered();
    void onChangeRecordState(bool enabled);
    void onCaptureFailed(const QString &reason);
    void onTerminationRequested();
    void onChangeCurrentTrackRating(int rating);
    void onRefreshTrackInfo();
    void onRefreshCreeplineInfo();
    void onMute(bool mute);
    void onChangeRepeat(bool enabled);
    void onChangeShuffle(bool enabled);
    void onBufferingProgress(int percent);
    void onConnecting();
    void onError(QString error);
    void onFailureNotice(KcFailureNotices::Kind kind, const QString &text);
    void onNewVersionAvailable(QString lastVersion);
    void onTrayMessageClicked();
    void onPrevPlaylistButtonClicked();
    void onNextPlaylistButtonClicked();
    void onDisplayPreampChanged(int value);
    void onPlaylistRemoved(ulong id);

protected:
    void applySettings(int parts) override;

private:
    explicit KcGuiEngine(QObject *parent = nullptr);

    // Windows from the skin (kcguiengineskin.cpp).
    bool initSkin(KcAudioPlayerSkin *newSkin);
    bool initContainers(KcBaseWindow *container);
    void loadSkinFonts();
    void unloadSkinFonts();
    void registerWidget(int id, KaSkinable *widget);
    // Removes every registry entry of a widget inside ancestor.
    void unregisterDescendants(QObject *ancestor);

    // Binding of the skin's elements (kcguienginebinding.cpp): the widget
    // each element type makes, then the element's row of the binding table
    // (kcguiengineelementtable.cpp).
    bool initElements(QObject *parent);
    QWidget *createElementWidget(KcSkinElement *element, QWidget *parent);
    QWidget *createButton(const KcSkinElement *element, QWidget *parent);
    QWidget *createSlider(int id, QWidget *parent);
    QWidget *createCreepLine(QWidget *parent);
    QWidget *createTabWidget(QWidget *parent);
    QWidget *createVisualization(QWidget *parent);
    QWidget *createEqualizerDisplay(QWidget *parent);
    QWidget *createPlaylist(QWidget *parent);
    QWidget *createListButton(QWidget *parent);
    // Keeps widget under the prefix and its address, for re-translation.
    void nameWidget(const char *prefix, QWidget *widget);
    void attachPlaylistScrollBar();
    void prepareSwitchButtons();

    // The end of a recording (kcguienginecapture.cpp): asks where to save
    // captureFile and hands it to a KcRecordingCopy, which copies it there
    // on a thread of its own; a failed copy is told when it ends.
    void saveRecording();

public:
    // What the engine does with the widget of one skin element id: connect
    // runs on the new widget before it takes its element, and only when
    // the element has the type (KeSkinElementType) the row was written for;
    // start gives the widget of any type its start values once it shows its
    // element, and false fails the binding. Either may be empty.
    struct ElementBinding {
        using Connect = std::function<void(KcGuiEngine *, QWidget *)>;
        using Start = std::function<bool(KcGuiEngine *, QWidget *)>;
        int id;
        int type;
        Connect connect;
        Start start;
    };

private:
    // The binding table's row for an element id, or null.
    static const ElementBinding *elementBinding(int id);
    static QList<ElementBinding> buttonBindings();
    static QList<ElementBinding> controlBindings();
    static QList<ElementBinding> displayBindings();

    // Play with nothing current (kcguiengineplaylist.cpp): the shown
    // playlist's selected or first item starts, or the display says why
    // nothing can.
    void playShownPlaylist();

    // Menus and tray icon (kcguienginemenus.cpp).
    void createMenus();
    void setMenuSkin(KcSkinElement *element);
    void retranslate();
    void createTrayIcon();
    void setTrayIcon(int frame);
    // Runs a tray click action: 1 to or from the tray, 2 next track,
    // 3 play/pause; others do nothing.
    void runTrayAction(int action);

    // Hot keys (kcguienginehotkeys.cpp).
    void registerHotkeys();
    void attachHotkeys();

    // Sound controls (kcguiengineplayback.cpp).
    // The quick-info window with the time and animation of the settings.
    void showQuickInfo();
    static int bandFrequency(int band);
    int equalizerSliderToIndex(int sliderId) const;
    void showBandToolTip(QWidget *widget, int band, int value);
    void showPreampToolTip(QWidget *widget, int value);

    // Window state (kcguienginewindows.cpp).
    void setStayOnTop(KcBaseWindow *skinWindow, bool onTop);
    QList<QWidget *> elementWidgets(int id) const;
    void clearSkin();
    // A tray-control window without a skin element counts as absent.
    bool trayControlHasElement() const;
    // The player or the tray-control window is on screen: shown, neither it
    // nor the hidden parent minimised.
    bool playerOnScreen() const;
    // The player or the tray control, whichever is up, to the front; out of
    // the tray first when neither is. A second start asks for this.
    void onActivationRequested();
    // The player or the tray control, whichever is shown, raised and made
    // the active window, the one that takes the keyboard: the windows come
    // back at the user's word (the tray, the task list, a second start). The
    // hidden parent takes no focus and is never asked.
    void activateFront();
    // Shows the playlist and equalizer windows as they were with the player.
    void showWithPlayer();
    // One batch of visibility settings, unless applying.
    void writeVisibility(const QList<QPair<void (KcPlayerSettings::*)(bool), bool>> &values);

    // Settings parts (kcguiengine.cpp).
    // The skin name as a skin whose elements can all be bound, or null; at
    // start-up the Default skin stands in for a missing or damaged one.
    // A refusal is logged in one warning naming the skin, its file and what
    // failed, and given in refusal.
    KcAudioPlayerSkin *loadSkin(const QString &name, bool startUp, QString *refusal);
    // Why candidate's elements cannot all be bound (the element and where
    // it stands); empty when they can.
    static QString unbindable(const KcAudioPlayerSkin *candidate);
    // A live switch that failed: the skin on screen stays stored and
    // marked, and a message box says why.
    void refuseSkinSwitch(const QString &refusal);
    void applySkinColorPart();
    void applyWindowsPart(bool firstApplication);
    // The player's docking group restored from the stored places (see
    // KcDockingGroup::restore): the windows that touched the player there
    // dock to it, relations that were missing or wrong are stored anew, and
    // the group goes back together with the sizes of this skin.
    void placeDockedGroup(const QList<QRect> &screens);
    // Stores the docked windows' state and master as they are now.
    void storeDockedRelations();
    // Writes the playlist's or the equalizer's state and, when it has one,
    // its master into the settings; any other window writes nothing.
    void storeRelation(const KcBaseWindow *skinWindow);
    // The player shows the playlist united below it (UniteBelow) when
    // shown is true and the playlist is united.
    void markPlaylistUnitedBelow(bool shown);
    void applyAdvancedInterfacePart();
    void applyAdvancedPlaylistPart();
    void fillPresetList();

    KcAudioPlayerSkin *skin = nullptr;
    QMultiMap<int, KaSkinable *> widgetsById;
    QList<int> fontIds;
    KcParentWindow *parentWindow = nullptr;
    KcPlayerWindow *playerWindow = nullptr;
    KcPlaylistWindow *playlistWindow = nullptr;
    KcEqualizerWindow *equalizerWindow = nullptr;
    KcQuickInfoWindow *quickInfoWindow = nullptr;
    KcTrayControlWindow *trayControlWindow = nullptr;
    QSystemTrayIcon *trayIcon = nullptr;
    QTimer *trayClickTimer = nullptr;
    QTemporaryFile *captureFile = nullptr;
    KcMenu *playerMenu = nullptr;
    KcMenu *trayMenu = nullptr;
    KcMenu *miscMenu = nullptr;
    KcMenu *equalizerMenu = nullptr;
    KcMenu *addMenu = nullptr;
    KcMenu *removeMenu = nullptr;
    KcMenu *sortMenu = nullptr;
    KcMenu *quickFilterMenu = nullptr;
    KcSkinElement *contextMenuElement = nullptr;
    bool changingWindows = false;
    bool playerAfterTrayVisible = false;
    bool playlistWithPlayerVisible = false;
    bool equalizerWithPlayerVisible = false;
    // Set when the application's quit begins, before Qt closes the windows
    // for it, so that their closing is no user's hiding.
    bool quitting = false;
    // Set when a termination signal ends the player (a logout): the boxes
    // it closes from then on give no user's answer.
    bool endedFromOutside = false;
    QMap<QString, QAction *> actions;
    QMap<QString, QWidget *> namedWidgets;
    // Computes the selected playlist's totals; made at the first change.
    KcThrottle *totalsThrottle = nullptr;
    // The item last rated, its rating as stored, and the number of the
    // latest rating asked for: only the latest answer is shown.
    QWeakPointer<sdk::playlist::KiPlaylistItem> ratedItem;
    int storedRating = 0;
    quint64 ratingRequest = 0;
    // The creeping line shows "Connecting..." or "Buffering": a stop ends
    // it, where it leaves an error message standing.
    bool progressMessageShown = false;
};

#endif // KCGUIENGINE_H
