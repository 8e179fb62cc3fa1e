#ifndef KCUNANSWEREDFILES_H
#define KCUNANSWEREDFILES_H

#include <QString>
#include <QStringList>

#include <mutex>

namespace library::audio
{

// Looks at the files of an addition before they are read, on the file-system
// pool (KcFileSystemPool::runWithin), and waits for the answer for
// KcFileSystemPool::AnswerTime at most: a file on a disk or network share
// that stopped answering is passed over, and the addition goes on with the
// rest. The look stays behind in the pool, which a quit never waits for;
// later files of that share are not looked at again (the pool answers at
// once while its look is stuck). Notes the files that did not answer, in
// the order found, for the addition to tell.
//
// Threads: any worker thread, several at a time (never the GUI thread); the
// notes are guarded by a mutex of their own, held for no file-system call.
class KcUnansweredFiles
{
public:
    enum class Answer { File, NotFile, Silent };

    // Whether path names a regular file; Silent (and noted) when the look
    // did not answer in time.
    Answer look(const QString &path);
    // The files that did not answer, in the order found.
    QStringList files() const;

private:
    mutable std::mutex mutex;
    QStringList silent;
};

} // namespace library::audio

#endif // KCUNANSWEREDFILES_H
