#ifndef KCPATHCHECK_H
#define KCPATHCHECK_H

#include "common/kcfilesystempool.h"
#include "common/kchandovertarget.h"

#include <QObject>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

// Sorts paths named by the user (the command line, a second start) into
// folders, files and paths that name nothing, without touching the file
// system on the calling thread: each path is looked at by a job of the
// file-system pool (KcFileSystemPool), on the mount it really lies on. A
// path that has not answered after AnswerTime (a network share or a mount
// that stopped answering; the time a disk that sleeps takes to wake, and a
// second try, as an addition's looks are given) is given up as silent; its
// job stays behind in the pool, which a quit never waits for.
//
// A check is a child of its receiver, on the GUI thread, and deletes itself
// once answered; the jobs hand their answers over to it (KcHandOverTarget),
// and an answer that comes after the check went is dropped.
class KcPathCheck : public QObject
{
    Q_OBJECT
public:
    struct Result {
        QStringList folders;
        QStringList files;
        QStringList missing;
        QStringList silent; // did not answer within AnswerTime
    };
    using Done = std::function<void(const Result &)>;

    static constexpr std::chrono::milliseconds AnswerTime = KcFileSystemPool::WakeAnswerTime;

    // Looks at every absolute path and calls answer once, on this thread,
    // with the paths sorted in their order: when all answered, else after
    // AnswerTime. Nothing is called when receiver goes first.
    static void sort(const QStringList &absolutePaths, QObject *receiver, Done answer);
    // How long exists() waits for a path at most.
    static constexpr std::chrono::milliseconds ExistsTime = KcFileSystemPool::StallTime;
    // Whether path names a file or folder, looked at by a job of the pool
    // and waited for ExistsTime at most (a disk answers at once); none when
    // it has not answered by then, or at once while a look of its mount
    // has stalled. For a path about to be opened, on the GUI thread.
    static std::optional<bool> exists(const QString &path);

private:
    enum class Kind { Folder, File, Missing };

    KcPathCheck(const QStringList &absolutePaths, QObject *receiver, Done answer);
    void answered(int index, Kind kind);
    void finish();

    QStringList paths;
    std::vector<std::optional<Kind>> kinds; // empty while a path has not answered
    int open = 0;
    bool finished = false;
    Done done;
    KcHandOverTarget answers{this};
};

#endif // KCPATHCHECK_H
