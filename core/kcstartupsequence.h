#ifndef KCSTARTUPSEQUENCE_H
#define KCSTARTUPSEQUENCE_H

#include <QCoreApplication>
#include <QSharedPointer>
#include <QString>

namespace kdb
{
class KcDatabase;
}

class KiFileAssociations;
class KiGuiEngine;
class KiModalBoxes;
class KiSkinCatalogue;

// The order in which the player brings its subsystems up and takes them
// down. buildInterface() runs from the database to the interface,
// startPlayback() from playback to the add-ons, shutdown() from the quit
// processor. The subsystems above the core are reached through the
// interfaces the program hands in; it keeps them alive for the whole
// process. GUI thread, before and after the event loop.
class KcStartupSequence
{
    Q_DECLARE_TR_FUNCTIONS(KcStartupSequence)
public:
    // Exit codes of a start-up that cannot go on.
    enum Failure { NoInterface = 1, NoDatabase = 3 };

    struct Subsystems {
        KiGuiEngine *gui;
        KiSkinCatalogue *skins;
        KiFileAssociations *associations;
        KiModalBoxes *boxes;
    };

    explicit KcStartupSequence(const Subsystems &subsystems);

    // Database, stores, engines, plug-ins, playlists and interface, with
    // dataPath the per-user data folder. 0 when the interface is up;
    // otherwise the exit code (the user has been told).
    int buildInterface(const QString &dataPath);
    // Playback (settings applied, command line taken, relative paths from
    // launchDirectory), first-run hot keys, the sound-engine check, add-ons,
    // file associations and equalizer; then the memory the start freed is
    // given back (KcHeap::trimAside).
    void startPlayback(bool firstRun, const QString &launchDirectory);
    // Who asked for the quit: the user (the player's own Quit), or a
    // termination signal (a logout, a shutdown, kill), which nobody answers.
    enum class Quit { ByUser, BySignal };

    // Disposes of the subsystems in shutdown order: the skins at once, the
    // others deferred (they go before the event loop returns). Library jobs
    // are stopped first; when one does not end within 300 ms the settings
    // are saved, the instance is given up and the process ends at once
    // with exit code 0 (KcInstanceExit).
    // First, what could not be saved (the failures not resolved: a
    // playlist, the library, a settings change the disk did not take) is
    // named in the log and, on a quit by the user, in a box the user closes.
    void shutdown(Quit quit);
    // After the shutdown, once the event loop has returned: gives up the
    // instance lock and socket, so that nothing that holds the process from
    // now on holds the next start; and when a thread of the process waits
    // in the kernel for a disk or share that does not answer, ends the
    // process with exitCode (KcInstanceExit). Otherwise returns.
    void endQuit(int exitCode);

private:
    void tellUnsaved(Quit quit);

    const Subsystems upper;
    QWeakPointer<kdb::KcDatabase> openDatabase; // for the end of the quit
};

#endif // KCSTARTUPSEQUENCE_H
