#ifndef KEINTERFACESETTINGS_H
#define KEINTERFACESETTINGS_H

// The values of the int settings that choose what the player does at start,
// on a click of the tray icon, on its minimise and close buttons and with
// added or opened tracks. Stored as these numbers; any other stored value
// does nothing.

// "Windows"/"StartupMode".
enum KeStartupMode {
    StartupInTrayOrPlayer = 1, // the player when it was shown at the last quit, else the tray
    StartupInTray = 2,         // the player goes to the tray
    StartupRestoreWindows = 3, // every window as it was at the last quit
};

// "AdvancedInterface"/"TraySingleClickAction" and "TrayDoubleClickAction".
enum KeTrayClickAction {
    TrayClickShowHidePlayer = 1,
    TrayClickPlayNext = 2,
    TrayClickPlayPause = 3,
};

// "AdvancedInterface"/"MinimizeButtonAction".
enum KeMinimizeButtonAction {
    MinimizeToTaskbar = 1,
    MinimizeToTray = 2,
    MinimizeToTrayControlWindow = 3,
};

// "AdvancedInterface"/"CloseButtonAction".
enum KeCloseButtonAction {
    CloseExits = 1,
    CloseMinimizes = 2,
    CloseToTray = 3,
};

// "AdvancedPlaylist"/"TrackAdditionAction" and "TrackOpenAction".
enum KeTrackTargetAction {
    TargetSelectedPlaylist = 1,
    TargetNewTemporaryPlaylist = 2,
};

#endif // KEINTERFACESETTINGS_H
