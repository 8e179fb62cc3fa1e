// KcAudioLibraryWorker: an addition's look at the files it was given and its
// walk through its folders, which gather the files it reads, under the
// share watch.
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

// Files of one folder looked at in one look.
constexpr qsizetype namedFilesPerLook = 256;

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

QStringView folderOf(const QString &path)
{
    return QStringView(path).left(qMax(path.lastIndexOf(u'/'), qsizetype(0)));
}

} // namespace

void KcAudioLibraryWorker::keepRegularFiles()
{
    // Offered only when they are regular files, as the files found in
    // folders are.
    QStringList kept;
    kept.reserve(files.size());
    for (qsizetype first = 0; first < files.size();) {
        check();
        qsizetype end = first + 1;
        while (end < files.size() && end - first < namedFilesPerLook &&
               folderOf(files.at(end)) == folderOf(files.at(first)))
            ++end;
        const QStringList run = files.mid(first, end - first);
        const std::optional<QList<bool>> regular = shareWatch.look<QList<bool>>(
            run.first(),
            [run] {
                QList<bool> answers;
                answers.reserve(run.size());
                for (const QString &file : run)
                    answers.append(KcLocalFileName::isFile(file));
                return answers;
            },
            run);
        check();
        if (regular) {
            for (qsizetype i = 0; i < run.size(); ++i) {
                if (regular->at(i))
                    kept.append(run.at(i));
            }
        } else {
            qCWarning(lcLibrary).noquote()
                << "KcAudioLibraryWorker::keepRegularFiles: no answer from the folder of" << run.first();
        }
        first = end;
    }
    files = kept;
}

void KcAudioLibraryWorker::searchFolders(const QStringList &list)
{
    for (const QString &folder : list) {
        check();
        // The names are read and stat()ed as bytes, so that a name that is
        // not UTF-8 is found and reached too.
        const std::optional<QString> canonical =
            shareWatch.look<QString>(folder, [folder] { return canonicalFolder(folder); });
        check();
        if (!canonical || canonical->isEmpty() || visitedFolders.contains(*canonical))
            continue;
        visitedFolders.insert(*canonical);
        QString base = QDir(folder).absolutePath();
        if (!base.endsWith(u'/'))
            base += u'/';
        searchFolder(base, *canonical);
    }
}

void KcAudioLibraryWorker::searchFolder(const QString &base, const QString &canonical)
{
    // Known by what it is, whatever path or link led here: a link to / in a
    // music folder leads through the whole system. None for such a folder.
    using Names = std::optional<QList<KcFolderNames::Entry>>;
    const std::optional<Names> entries = shareWatch.look<Names>(canonical, [canonical]() -> Names {
        if (KcSystemFolders::containsFolder(canonical))
            return std::nullopt;
        return KcFolderNames::entries(canonical);
    });
    check();
    if (!entries)
        return;
    if (!*entries) {
        qCDebug(lcLibrary).noquote() << "KcAudioLibraryWorker::searchFolder: a system folder is not searched:"
                                     << base;
        return;
    }
    for (const KcFolderNames::Entry &entry : **entries) {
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
        case KcFolderNames::Unknown: {
            // A link (followed, to where it leads: a link to a share is
            // the share's) or a name the folder did not type.
            const std::optional<KcFolderNames::Kind> kind =
                shareWatch.look<KcFolderNames::Kind>(path, [path] {
                    return KcLocalFileName::isDir(path)    ? KcFolderNames::Folder
                           : KcLocalFileName::isFile(path) ? KcFolderNames::File
                                                           : KcFolderNames::Unknown;
                });
            check();
            if (kind == KcFolderNames::Folder) {
                if (recursive)
                    searchFolders(QStringList{path});
            } else if (kind == KcFolderNames::File) {
                // Devices, pipes and sockets are never offered.
                files.append(path);
            }
            break;
        }
        }
    }
}

} // namespace library::audio
