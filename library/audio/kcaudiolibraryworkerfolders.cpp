// KcAudioLibraryWorker: an addition's walk through its folders, which
// gathers the files it reads.
#include "library/audio/kcaudiolibraryworker.h"

#include "library/audio/kcfoldernames.h"
#include "library/audio/kcsystemfolders.h"
#include "library/kclibrarylog.h"
#include "sdk/kclocalfilename.h"

#include <QDir>

#include <cstdlib>
#include <memory>

namespace library::audio
{

namespace
{

// The folder with links resolved, read as bytes; empty when it is not a
// folder.
QString canonicalFolder(const QString &folder)
{
    const std::unique_ptr<char, decltype(&std::free)> real(
        ::realpath(KcLocalFileName::encode(folder).constData(), nullptr), &std::free);
    if (!real)
        return QString();
    const QString canonical = KcLocalFileName::decode(real.get());
    return KcLocalFileName::isDir(canonical) ? canonical : QString();
}

} // namespace

void KcAudioLibraryWorker::searchFolders(const QStringList &list)
{
    for (const QString &folder : list) {
        check();
        // The names are read and stat()ed as bytes, so that a name that is
        // not UTF-8 is found and reached too.
        const QString canonical = canonicalFolder(folder);
        if (canonical.isEmpty() || visitedFolders.contains(canonical))
            continue;
        visitedFolders.insert(canonical);
        QString base = QDir(folder).absolutePath();
        if (!base.endsWith(u'/'))
            base += u'/';
        searchFolder(base, canonical);
    }
}

void KcAudioLibraryWorker::searchFolder(const QString &base, const QString &canonical)
{
    // Known by what it is, whatever path or link led here: a link to / in a
    // music folder leads through the whole system.
    if (KcSystemFolders::containsFolder(canonical)) {
        qCDebug(lcLibrary).noquote() << "KcAudioLibraryWorker::searchFolder: a system folder is not searched:"
                                     << base;
        return;
    }
    for (const KcFolderNames::Entry &entry : KcFolderNames::entries(canonical)) {
        check();
        if (entry.name.startsWith(u'.'))
            continue; // hidden, as QDir leaves them out
        // In a block of its length, which the track made of it keeps
        // (appending to a copy of base would leave room to grow).
        QString path;
        path.reserve(base.size() + entry.name.size());
        path.append(base).append(entry.name);
        switch (entry.kind) {
        case KcFolderNames::Folder: {
            // No link on the way: its canonical path is its parent's and its name.
            if (!recursive)
                break;
            // Also in a block of its length: grown by appending, the names
            // kept here would take the next larger block, each among the
            // paths that stay, and leave a hole there once the walk ends.
            const bool slash = !canonical.endsWith(u'/');
            QString child;
            child.reserve(canonical.size() + (slash ? 1 : 0) + entry.name.size());
            child.append(canonical);
            if (slash)
                child.append(u'/');
            child.append(entry.name);
            if (visitedFolders.contains(child))
                break;
            visitedFolders.insert(child);
            searchFolder(path + u'/', child);
            break;
        }
        case KcFolderNames::File:
            files.append(path);
            break;
        case KcFolderNames::Unknown:
            // A link (followed) or a name the folder did not type.
            if (KcLocalFileName::isDir(path)) {
                if (recursive)
                    searchFolders(QStringList{path});
            } else if (KcLocalFileName::isFile(path)) {
                // Devices, pipes and sockets are never offered.
                files.append(path);
            }
            break;
        }
    }
}

} // namespace library::audio
