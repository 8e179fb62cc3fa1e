#ifndef KCLEGACYINSTANCE_H
#define KCLEGACYINSTANCE_H

#include <QString>

#include <memory>

class QLockFile;

// Where the player's previous release kept its instance lock and socket, so
// that it and this release, started in either order, make one player: the
// running one of this release holds that lock too and listens there, and a
// start of this release that finds the lock held by a live process hands
// over to the socket there. The place: $XDG_RUNTIME_DIR when it names a
// folder, else "kestrella-<uid>" in the temporary folder (made 0700 when
// missing); a lock file written by QLockFile ("<id>-<uid>.lock") and a
// socket "<id>-<uid>.socket" beside it, or, when that path is longer than
// 100 bytes, a socket of the bare name in the temporary folder.
//
// Used only when the folder is this user's and closed to others (0700): a
// place someone else could have made or written in is ignored. A socket in
// the shared temporary folder is talked to (the sender checks who serves
// it) but never served. Not thread-safe; GUI thread.
class KcLegacyInstance
{
public:
    // Null when the place cannot be used (the reason is logged at debug
    // level).
    static std::unique_ptr<KcLegacyInstance> locate(const QString &id);
    ~KcLegacyInstance();

    enum class State { Taken, HeldByOther, Failed };
    // Tries once, without waiting. A lock left by a process that ended and
    // that cannot be removed (a full disk) is Failed, not HeldByOther.
    State take();
    bool isTaken() const;
    // Whether a live process other than this object holds the lock.
    bool isHeldByOther() const;

    // Where the previous release listens.
    QString socketName() const { return socket; }
    // Whether this release may listen at socketName(): a private folder.
    bool servesSocket() const { return socket.startsWith(QLatin1Char('/')); }

private:
    KcLegacyInstance(const QString &lockPath, const QString &socket);

    const QString lockPath;
    const QString socket;
    std::unique_ptr<QLockFile> lock;
};

#endif // KCLEGACYINSTANCE_H
