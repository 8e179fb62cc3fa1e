#ifndef KCSTARTUPSEQUENCE_H
#define KCSTARTUPSEQUENCE_H

#include <QCoreApplication>
#include <QString>

// The order in which the player brings its subsystems up and takes them
// down. buildInterface() runs from the database to the interface,
// startPlayback() from playback to the add-ons, shutdown() from the quit
// processor. GUI thread, before and after the event loop.
class KcStartupSequence
{
    Q_DECLARE_TR_FUNCTIONS(KcStartupSequence)
public:
    // Exit codes of a start-up that cannot go on.
    enum Failure { NoInterface = 1, NoDatabase = 3 };

    // Database, stores, engines, plug-ins, playlists and interface, with
    // dataPath the per-user data folder. 0 when the interface is up;
    // otherwise the exit code (the user has been told).
    static int buildInterface(const QString &dataPath);
    // Playback (settings applied, command line taken, relative paths from
    // launchDirectory), first-run hot keys, the sound-engine check, add-ons,
    // file associations and equalizer.
    static void startPlayback(bool firstRun, const QString &launchDirectory);
    // Disposes of the subsystems in shutdown order: the skin manager at
    // once, the others deferred (they go before the event loop returns).
    static void shutdown();
};

#endif // KCSTARTUPSEQUENCE_H
