#ifndef KCSINGLEAPPLICATION_H
#define KCSINGLEAPPLICATION_H

// Stand-in for the single-instance application library the player used: one
// running instance per application id and user, over a claim on a file (who
// runs, KcInstanceClaim) and local sockets (messages to the running
// instance, KcMessageListener). Shared by the player and the update program.
// The rest of the program may use the public API below and nothing else.
//
// Per user: the claim file and the socket live in a folder no other user can
// make first or write in: $XDG_RUNTIME_DIR when it is a folder of this user's
// closed to others (0700), else the private folder "instance" of the data
// folder "$HOME/.Kestrella" (made 0700, tightened when found wider, its owner
// checked); their names hold the user id ("<id>-<uid>.claim",
// "<id>-<uid>.socket"). The claim is an flock on a file that is made once and
// never written, so it holds on a full disk, and the kernel lets go of it
// when its process ends, however it ends. A socket path too long for a
// socket address is reached through a descriptor of the folder
// ("/proc/self/fd/N/"), never moved to a shared folder.
//
// The previous release kept its lock and socket elsewhere
// (KcLegacyInstance): the running instance holds that lock too and listens
// there as well, and a start that finds it held by a live process hands
// over to the previous release's socket, so that the two releases make one
// player whichever started first.
//
// Both ends check the user of the process at the other end of the socket
// (SO_PEERCRED): a second start sends nothing to a process of another user,
// and the running instance takes no message from one.
//
// Messages are read and acknowledged on a thread of their own
// (KcMessageListener), so a second start is answered while the GUI thread
// is busy; messageReceived reaches the GUI thread queued, in order. Once
// the instance quits (QEvent::Quit, or aboutToQuit() for an exit() without
// it) messages are refused, not acknowledged: nobody would handle them. The
// sender then waits for the quitting instance's claim (waitToRun) and runs
// in its place; a sender that sees the claim let go while it tries to reach
// the socket is answered the same way.
//
// Failures: when no claim can be taken for another reason than a running
// instance (for example an unwritable folder, or an instance folder that
// belongs to someone else), the application runs as the primary instance
// without a message server, and a warning is printed. A second start that
// finds the socket served by another user sends nothing and says so.
// GUI thread only.

#include <QApplication>

#include <memory>

class KcInstanceClaim;
class KcLegacyInstance;
class KcMessageListener;

class KcSingleApplication : public QApplication
{
    Q_OBJECT
public:
    KcSingleApplication(const QString &id, int &argc, char **argv);
    ~KcSingleApplication() override;

    // How the running instance answered a message.
    enum class Delivery {
        Received,
        Refused,  // it quits
        NoAnswer, // nothing runs, nobody answered in time, or this is the running instance
        TooLarge, // longer than the running instance takes (MaxMessageBytes); nothing sent
    };
    // The most UTF-8 bytes a message may hold (64 MB); it travels in parts.
    static const qint64 MaxMessageBytes;

    // Another instance with this id runs for this user.
    bool isRunning() const;
    // Sends text to the running instance and waits up to timeout ms for its
    // answer. Refused also when the running instance let go of its claim
    // before it could be reached (it quit).
    Delivery sendMessage(const QString &message, int timeout = 5000);
    // After a refusal: waits up to timeout ms for the quitting instance to
    // let go of its claim, then takes it and becomes the running instance
    // (isRunning() false, messages received from now on). False when the
    // other instance still holds it then.
    bool waitToRun(int timeout);
    // Gives up this instance's claim at once, before the process ends: the
    // message server stops (its socket goes) and the claims are let go, so the
    // next start runs as the instance while this process is still ending.
    // For a quit that leaves threads the kernel holds (a read of a share
    // that went away), which keep the process and its descriptors alive.
    void releaseInstance();

Q_SIGNALS:
    // A message from another instance of this id; emitted on the GUI thread,
    // once its event loop runs.
    void messageReceived(const QString &message);

protected:
    bool event(QEvent *event) override;

private:
    enum class Claim { Ours, OtherRuns, None };
    // Takes this release's claim and the previous release's lock; OtherRuns
    // (holding neither, otherSocket set) when a live process holds one.
    Claim claimInstance();
    // Whether the process that made this start a second one still holds
    // its claim.
    bool otherHoldsClaim() const;
    void startServer();
    // From now on messages are refused.
    void refuseMessages();

    QString socketName;
    int folderHandle = -1; // the instance folder, when socketName goes through it
    std::unique_ptr<KcInstanceClaim> claim;
    std::unique_ptr<KcLegacyInstance> legacy;
    QString otherSocket;          // where the running instance listens
    bool otherIsPrevious = false; // it is the previous release
    bool otherRunning = false;
    KcMessageListener *listener = nullptr; // the message server's thread
};

#endif // KCSINGLEAPPLICATION_H
