#ifndef KCINSTANCECLAIM_H
#define KCINSTANCECLAIM_H

#include <QString>

// Who runs: an advisory lock (flock) on a claim file that is made once and
// never removed nor written. Taking it needs no room on the disk once the
// file exists, and the kernel lets go of it when its process ends however
// it ends (a kill -9 leaves no stale claim). A lock that QLockFile holds on
// the same file counts as held: QLockFile flocks its file too.
// Not thread-safe; one object per file and process.
class KcInstanceClaim
{
public:
    enum class State {
        Taken,       // this object holds it
        HeldByOther, // a live process holds it
        Failed,      // the file cannot be made or opened
    };

    explicit KcInstanceClaim(const QString &file);
    ~KcInstanceClaim();
    KcInstanceClaim(const KcInstanceClaim &) = delete;
    KcInstanceClaim &operator=(const KcInstanceClaim &) = delete;

    // Tries once, without waiting. Taken again when already held.
    State tryTake();
    // Lets go (nothing when not held).
    void release();
    bool isTaken() const { return handle >= 0; }
    // Why the last tryTake() failed.
    QString failure() const { return failureText; }
    // Whether a live process holds a lock on the file at path; false when
    // there is no such file. Takes nothing.
    static bool isHeld(const QString &path);

    const QString path;

private:
    int handle = -1;
    QString failureText;
};

#endif // KCINSTANCECLAIM_H
