// KcPlaylistManager: the playlist files among an addition's files, read on
// the file-system pool and handed back whole: their entries take their
// places in the addition, their streams become stations, and what they
// leave out is told.
#include "library/playlist/kcplaylistmanager.h"

#include "common/kcfilesystempool.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/kclibrarylog.h"
#include "library/playlist/kcplaylistfile.h"

#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace playlist
{

void KcPlaylistManager::readPlaylistFiles(ulong playlistId, KcJobId job, const QStringList &files)
{
    // The library lives as long as the process; its decoder may be asked
    // from any thread.
    const auto decode = [library = library::audio::KcAudioLibrary::instance()](const char *text, int length) {
        return library->decode(text, length);
    };
    const QString key = *std::find_if(files.cbegin(), files.cend(), &KcPlaylistFile::isPlaylistFile);
    listsAwaited.append(job);
    // Lists on a disk or share that does not answer are passed over in the
    // time an addition's first look at a folder is given, and the addition
    // goes on without them.
    QTimer::singleShot(KcFileSystemPool::WakeAnswerTime, this,
                       [this, playlistId, job, files] { playlistFilesSilent(playlistId, job, files); });
    KcFileSystemPool::instance().start(
        key, [lists = listsRead->handOver(), this, playlistId, job, files, decode] {
            QList<KcPlaylistFileReader::Result> reads;
            reads.reserve(files.size());
            for (const QString &file : files) {
                reads.append(KcPlaylistFile::isPlaylistFile(file) ? KcPlaylistFileReader::read(file, decode)
                                                                  : KcPlaylistFileReader::Result{});
            }
            const QStringList local = withListedFiles(files, reads);
            lists.post([this, playlistId, job, files, reads, local] {
                playlistFilesRead(playlistId, job, files, reads, local);
            });
        });
}

QStringList KcPlaylistManager::withListedFiles(const QStringList &files,
                                               QList<KcPlaylistFileReader::Result> &reads)
{
    QStringList local;
    for (qsizetype index = 0; index < files.size(); ++index) {
        const QString &file = files.at(index);
        if (!KcPlaylistFile::isPlaylistFile(file)) {
            local << file;
            continue;
        }
        QList<KcPlaylistFile::Entry> &entries = reads[index].entries;
        if (entries.isEmpty())
            qCWarning(lcLibrary).noquote()
                << "KcPlaylistManager::withListedFiles: no entry read from" << file;
        for (const KcPlaylistFile::Entry &entry : std::as_const(entries)) {
            if (!entry.stream)
                local << entry.location;
        }
        entries.removeIf([](const KcPlaylistFile::Entry &entry) { return !entry.stream; });
    }
    return local;
}

void KcPlaylistManager::playlistFilesRead(ulong playlistId, KcJobId job, const QStringList &files,
                                          const QList<KcPlaylistFileReader::Result> &reads,
                                          const QStringList &local)
{
    // An addition whose playlist was cleared or removed meanwhile ended
    // then: nothing of its lists is added or told. Lists passed over as
    // silent went without their entries.
    if (!listsAwaited.removeOne(job) || !playlistJobs.isQueued(job))
        return;
    for (qsizetype index = 0; index < files.size(); ++index) {
        if (!KcPlaylistFile::isPlaylistFile(files.at(index)))
            continue;
        tellLeftOut(playlistId, job, files.at(index), reads.at(index));
        // A listed station counts as an added item, as a listed file does:
        // an Open plays the first one that arrives.
        for (const KcPlaylistFile::Entry &station : reads.at(index).entries) {
            if (addStation(playlistId, station.title, station.location))
                Q_EMIT playlistItemAdded(playlistId, playlistItems.value(playlistId).constLast());
        }
    }
    playlistJobs.ready(job, addition(local));
}

void KcPlaylistManager::playlistFilesSilent(ulong playlistId, KcJobId job, const QStringList &files)
{
    if (!listsAwaited.removeOne(job) || !playlistJobs.isQueued(job))
        return;
    QStringList lists;
    QStringList others;
    for (const QString &file : files)
        (KcPlaylistFile::isPlaylistFile(file) ? lists : others) << file;
    qCWarning(lcLibrary).noquote() << "KcPlaylistManager::playlistFilesSilent: no answer from"
                                   << lists.join(QStringLiteral(", "));
    Q_EMIT playlistFilesUnanswered(playlistId, job, int(lists.size()), lists.constFirst());
    Q_EMIT additionUnanswered(playlistId, job);
    playlistJobs.ready(job, addition(others));
}

void KcPlaylistManager::tellLeftOut(ulong playlistId, KcJobId job, const QString &file,
                                    const KcPlaylistFileReader::Result &read)
{
    using LeftOut = KcPlaylistFileReader::LeftOut;
    const QString name = QFileInfo(file).fileName();
    if (read.failure == KcPlaylistFile::Failure::TooLarge) {
        Q_EMIT playlistFileNotice(playlistId, job,
                                  tr("Cannot open %1: playlist files larger than %2 MiB are not read")
                                      .arg(name, QString::number(KcPlaylistFile::maxSizeMiB)));
        return;
    }
    const int count = read.leftOutCount();
    if (count == 0)
        return;
    QStringList reasons;
    for (auto it = read.leftOut.cbegin(); it != read.leftOut.cend(); ++it) {
        switch (it.key()) {
        case LeftOut::Address:
            reasons << tr("addresses other than local files and http(s) or ftp streams");
            break;
        case LeftOut::SystemFile:
            reasons << tr("device and system files");
            break;
        case LeftOut::Nested:
            reasons
                << tr("lists opened already, or more than %1 lists deep").arg(KcPlaylistFileReader::maxDepth);
            break;
        case LeftOut::TooLarge:
            reasons << tr("lists larger than %1 MiB").arg(KcPlaylistFile::maxSizeMiB);
            break;
        case LeftOut::Unreadable:
            reasons << tr("lists that cannot be read");
            break;
        }
    }
    const QString why = reasons.join(QStringLiteral("; "));
    qCWarning(lcLibrary).noquote() << QStringLiteral(
                                          "KcPlaylistManager::tellLeftOut: entries left out of %2: %1, %3")
                                          .arg(QString::number(count), file, why);
    Q_EMIT playlistFileNotice(playlistId, job,
                              count == 1
                                  ? tr("One entry of %1 was left out: %2").arg(name, why)
                                  : tr("%n entries of %1 were left out: %2", nullptr, count).arg(name, why));
}

} // namespace playlist
