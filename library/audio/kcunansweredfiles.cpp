#include "library/audio/kcunansweredfiles.h"

#include "common/kcfilesystempool.h"
#include "sdk/kclocalfilename.h"

#include <atomic>
#include <memory>

namespace library::audio
{

KcUnansweredFiles::Answer KcUnansweredFiles::look(const QString &path)
{
    // Owned by the look too: it may answer long after this has gone on.
    auto isFile = std::make_shared<std::atomic<bool>>(false);
    if (KcFileSystemPool::instance().runWithin(
            path, [path, isFile] { *isFile = KcLocalFileName::isFile(path); }, KcFileSystemPool::AnswerTime))
        return *isFile ? Answer::File : Answer::NotFile;
    const std::lock_guard locker(mutex);
    silent.append(path);
    return Answer::Silent;
}

QStringList KcUnansweredFiles::files() const
{
    const std::lock_guard locker(mutex);
    return silent;
}

} // namespace library::audio
