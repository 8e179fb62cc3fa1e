// KcAudioLibraryWorker: the addition job, which reads its files through
// the providers (ahead, on threads of a KcTrackReadAhead), stores their
// tracks while it reads on (KcAdditionWriter) and reports them in order.
#include "library/audio/kcaudiolibraryworker.h"

#include "common/kexthreadinterruption.h"
#include "library/audio/kcadditionwriter.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/audio/kcaudiolibraryworkershared.h"
#include "library/audio/kcaudiotrack.h"
#include "library/audio/kclookupmemo.h"
#include "library/audio/kcrefusalsummary.h"
#include "library/audio/kctrackreadahead.h"
#include "library/audio/kctrackrelations.h"
#include "library/kclibrarylog.h"
#include "sdk/kclocalfilename.h"
#include "sdk/library/ketracktype.h"

#include <QBitArray>
#include <QFileInfo>
#include <QMutexLocker>
#include <QScopeGuard>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <utility>

using namespace sdk::library::audio;

namespace library::audio
{

using kcworker::guarded;

namespace
{

// An addition reads at most this many files ahead of the one it reports. A
// file that takes long (a reader preempted on a busy machine, a slow disk)
// holds up every report after it: a window of a few hundred files keeps the
// other readers busy meanwhile, at the cost of a few kilobytes of slots.
constexpr int readAheadFiles = 1024;
// An addition stores at most this many tracks in one transaction.
constexpr int additionBatchSize = 2000;

// What a report weighs as the GUI thread takes it (deliverReports): its
// tracks, one at least.
qsizetype weightOf(const KdAudioTracks &tracks)
{
    return std::max<qsizetype>(1, tracks.size());
}

// Files are read on a few threads: the reading waits for the disk and the
// tag parser more than for anything shared. The job's own thread and the
// GUI thread, which takes the reports, keep a core each.
int readAheadThreads()
{
    return qBound(2, QThread::idealThreadCount() - 2, 6);
}

QSet<QString> toSet(const QStringList &list)
{
    return QSet<QString>(list.cbegin(), list.cend());
}

} // namespace

void KcAudioLibraryWorker::addJob()
{
    try {
        keepRegularFiles();
    } catch (const KexThreadInterruption &) {
        return;
    }
    // Each file once (a walk finds each once too): the reading knows a file
    // by its place in the list.
    files.removeDuplicates();
    if (!folders.isEmpty()) {
        Q_EMIT progress(100, 0, tr("Search for files..."), handle());
        try {
            searchFolders(folders);
        } catch (const KexThreadInterruption &) {
            return;
        }
        // Needed against loops only while the walk goes on.
        visitedFolders = {};
        // Kept to the end of the addition: without the room it grew.
        files.squeeze();
        Q_EMIT progress(100, 100, tr("Search for files..."), handle());
    }
    Q_EMIT progress(int(files.size()), 0, tr("Reading..."), handle());
    prepareProviders();
    try {
        readFiles();
    } catch (const KexThreadInterruption &) {
        finishProviders();
        return;
    }
}

// What an addition keeps from one provider's pass over the files to the
// next, and hands to its last steps.
struct KcAudioLibraryWorker::Reading {
    explicit Reading(KcAudioLibraryWorker *worker);

    const int total;
    // The tracks are stored while the reading goes on, and reported once
    // stored. A failing disk fails every batch: the first failure is
    // logged, and the save job that follows tries the batches again and
    // tells what it could not store.
    bool warned = false;
    KcAdditionWriter writer;
    // Tracks of container providers, for the playlists that show them.
    KdAudioTracks containerTracks;
    // Whether a track made so far names the file at index (path), by the
    // file's place in the list, where each file is once: a bit a file
    // rather than a set of 100,000 paths.
    bool known(qsizetype index, const QString &path) const
    {
        return knownAt.testBit(index) || knownElsewhere.contains(path);
    }
    // A track made of the file at index (path) names file.
    void know(qsizetype index, const QString &path, const QString &file)
    {
        if (file == path)
            knownAt.setBit(index);
        else
            knownElsewhere.insert(file);
    }
    // The files of the list that tracks name by their own paths, and the
    // files that tracks name otherwise (a list of tracks in other files).
    QBitArray knownAt;
    QSet<QString> knownElsewhere;
    // The files passed on, held or reported, by their places, and how many.
    QBitArray processedAt;
    int processed = 0;
    // The files of the list that made tracks and that none of them names
    // (a list of tracks in other files): the others are known.
    QSet<QString> taken;
    // The files passed over because they did not answer, in the list's
    // order; no later provider reads them.
    QStringList silent;
    // Tracks of the providers before the last one, by their file's place in
    // the list: they are reported when the last provider passes that place,
    // so that the tracks arrive in the order the files were given.
    std::map<qsizetype, KdAudioTracks> held;
};

KcAudioLibraryWorker::Reading::Reading(KcAudioLibraryWorker *worker)
    : total(int(worker->files.size())),
      writer(
          [target = worker->library, this](const KdAudioTracks &made) {
              const std::optional<kdb::KexDbException> failure =
                  target->tryToSaveTracks(made, KcAudioLibrary::Written::FileValues);
              if (failure && !std::exchange(warned, true))
                  failure->warn("KcAudioLibraryWorker::readFiles");
              target->noteSave(!failure, failure);
              if (failure)
                  return false;
              // Stored, and held by nobody else until they are handed on:
              // nothing looks them up by their hash text, which is made
              // again should it be asked for, so that an addition does not
              // hold a hash for every track it holds.
              for (const QSharedPointer<KiAudioTrack> &track : made) {
                  if (auto *own = dynamic_cast<KcAudioTrack *>(track.data()); own && own->id() != 0)
                      own->releaseHash();
              }
              return true;
          },
          [worker](QList<KcAdditionWriter::Report> some) { worker->report(std::move(some)); },
          additionBatchSize),
      knownAt(worker->files.size()), processedAt(worker->files.size())
{
}

void KcAudioLibraryWorker::readFiles()
{
    const kdb::KcDatabase::Unmapped unmapped(library->db);
    // Providers that read here (of containers) make tracks of this thread's
    // own, as the readers ahead do (KcAudioLibrary::createTrack).
    KcLookupMemo::here();
    Reading reading(this);
    // The quit settles the writer from now on; it is let go of before the
    // reading ends, which stops the writer.
    const auto shareWriter = [this](KcAdditionWriter *shared) {
        QMutexLocker locker(&writerMutex);
        currentWriter = shared;
    };
    shareWriter(&reading.writer);
    const auto unshare = qScopeGuard([&] { shareWriter(nullptr); });
    // What the walk and the look at the files given passed over comes first.
    reading.silent = shareWatch.silent();
    for (qsizetype p = 0; p < providers.size() && !withdrawn(); ++p) {
        check();
        if (providers.at(p).plugin)
            readWith(providers.at(p), p == providers.size() - 1, reading);
    }
    // The last provider stopped early or was none: what is held goes out
    // still, in its order.
    for (auto &entry : reading.held) {
        reportPressure.admit(weightOf(entry.second));
        reading.writer.add({std::move(entry.second), reading.total, reading.processed});
    }
    {
        QSet<const void *> stored = reading.writer.finish();
        QMutexLocker locker(&storedMutex);
        storedTracks = std::move(stored);
    }
    // A reader stopped half-way answers nothing: that is no verdict on the
    // file's format.
    check();
    if (!withdrawn())
        reportUnread(reading);
    // Read no more: the list goes now, not with the worker after the jobs
    // that follow the addition.
    files = QStringList();
    // In order with the files' reports, which may still wait for the GUI
    // thread.
    reportPressure.admit(1);
    report({{{}, reading.total, reading.total}});
    finishProviders();
    Q_EMIT additionFinished(handle());
    if (!reading.containerTracks.isEmpty())
        Q_EMIT playlistTracksNeedToBeUpdate(reading.containerTracks, handle());
}

void KcAudioLibraryWorker::readWith(const Provider &provider, bool last, Reading &reading)
{
    // A provider of single files reads them ahead on a few threads.
    const QList<qsizetype> reads = provider.container ? QList<qsizetype>() : filesToRead(provider, reading);
    const std::unique_ptr<KcTrackReadAhead> ahead = startReadAhead(provider, reads);
    // A stop from now on wakes the wait for the read-ahead; it is let go of
    // before the read-ahead joins its readers.
    const auto shareReadAhead = [this](KcTrackReadAhead *shared) {
        QMutexLocker locker(&readAheadMutex);
        currentReadAhead = shared;
    };
    shareReadAhead(ahead.get());
    const auto unshare = qScopeGuard([&] { shareReadAhead(nullptr); });
    qsizetype nextRead = 0;
    for (qsizetype index = 0; index < files.size(); ++index) {
        const QString path = files.at(index);
        check();
        if (withdrawn())
            break;
        KdAudioTracks readAhead;
        if (nextRead < reads.size() && reads.at(nextRead) == index) {
            readAhead = ahead->take();
            ++nextRead;
        }
        KdAudioTracks current =
            tracksOf(provider, index, path, ahead != nullptr, std::move(readAhead), reading);
        passOn(index, std::move(current), last, reading);
    }
    if (ahead)
        reading.silent += ahead->unanswered();
}

std::unique_ptr<KcTrackReadAhead> KcAudioLibraryWorker::startReadAhead(const Provider &provider,
                                                                       const QList<qsizetype> &reads) const
{
    if (reads.isEmpty())
        return nullptr;
    // A pass that reads every file shares the list instead of copying it.
    QStringList paths;
    if (reads.size() == files.size()) {
        paths = files;
    } else {
        paths.reserve(reads.size());
        for (qsizetype index : reads)
            paths.append(files.at(index));
    }
    // A reader takes no lock for the relations of the tracks it makes (the
    // job's thread shares them, see prepareTracks), and looks the tracks of
    // a run of files up at once. The reading holds the providers: a reader
    // given up inside one keeps it loaded until its read comes back.
    return std::make_unique<KcTrackReadAhead>(
        paths,
        [plugin = provider.plugin, name = provider.name, target = library,
         hold = providerHold](const QString &path) {
            const KcTrackRelations::Unshared unshared;
            KdAudioTracks made;
            guarded("createTracks", name, path, [&] { made = plugin->createTracks(path); });
            target->takeStored(&made);
            return made;
        },
        library->thread(), readAheadThreads(), readAheadFiles,
        [target = library](const QStringList &run) { target->lookUpTracks(run); });
}

KdAudioTracks KcAudioLibraryWorker::tracksOf(const Provider &provider, qsizetype index, const QString &path,
                                             bool ahead, KdAudioTracks readAhead, Reading &reading)
{
    KdAudioTracks current;
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const QString &pattern : provider.suffixes) {
        check();
        if (pattern != suffix)
            continue;
        if (!provider.container && reading.known(index, path))
            continue;
        KdAudioTracks made;
        if (ahead) {
            made = std::move(readAhead);
        } else {
            guarded("createTracks", provider.name, path, [&] { made = provider.plugin->createTracks(path); });
            library->takeStored(&made);
        }
        for (const QSharedPointer<KiAudioTrack> &track : std::as_const(made)) {
            if (!track)
                continue;
            if (const auto own = qSharedPointerDynamicCast<KcAudioTrack>(track))
                own->setCoverRead(provider.coversWithTracks);
            if (provider.container ? KcLocalFileName::exists(track->file()) : track->length() != 0) {
                current.append(track);
                reading.know(index, path, track->file());
            }
        }
        if (provider.container)
            reading.containerTracks.append(current);
        break;
    }
    // A file that names itself in its tracks is known already.
    if (!current.isEmpty() && !reading.known(index, path))
        reading.taken.insert(path);
    return current;
}

void KcAudioLibraryWorker::passOn(qsizetype index, KdAudioTracks current, bool last, Reading &reading)
{
    if (!last) {
        if (!reading.processedAt.testBit(index) && !current.isEmpty()) {
            reading.processedAt.setBit(index);
            ++reading.processed;
            prepareTracks(current);
            reading.held[index] = std::move(current);
        }
        return;
    }
    if (!reading.processedAt.testBit(index)) {
        reading.processedAt.setBit(index);
        ++reading.processed;
    }
    prepareTracks(current);
    if (const auto earlier = reading.held.find(index); earlier != reading.held.end()) {
        current = earlier->second + current;
        reading.held.erase(earlier);
    }
    reportPressure.admit(weightOf(current));
    reading.writer.add({std::move(current), reading.total, reading.processed});
}

void KcAudioLibraryWorker::prepareTracks(const KdAudioTracks &made)
{
    for (const QSharedPointer<KiAudioTrack> &track : made) {
        check();
        // The library's createTrack has looked at the file already.
        const int type = track->type();
        if (type == TrackTypeStream || ((type == TrackTypeFile || type == TrackTypeFileOther) &&
                                        !track->exists() && KcLocalFileName::exists(track->file())))
            track->setExists(true);
        if (track->thread() == QThread::currentThread())
            track->moveToThread(library->thread());
        // A reader gave it relations of its own (see startReadAhead).
        if (const auto own = qSharedPointerDynamicCast<KcAudioTrack>(track))
            own->shareRelations();
    }
}

void KcAudioLibraryWorker::reportUnread(const Reading &reading)
{
    // Only a file named as audio that was not read failed, for the user:
    // pictures, cue sheets, logs, lists and notes belong beside the music.
    // The log names every file not read.
    QSet<QString> audioSuffixes;
    for (const Provider &provider : std::as_const(providers))
        audioSuffixes.unite(QSet<QString>(provider.suffixes.cbegin(), provider.suffixes.cend()));
    const QSet<QString> silent = toSet(reading.silent);
    KcRefusalSummary unread;
    KcRefusalSummary failed;
    for (qsizetype index = 0; index < files.size(); ++index) {
        const QString path = files.at(index);
        if (reading.taken.contains(path) || reading.known(index, path) || silent.contains(path))
            continue;
        unread.add(path);
        if (audioSuffixes.contains(QFileInfo(path).suffix().toLower()))
            failed.add(path);
    }
    // Pictures and notes beside an album are routine; a file of an audio
    // format that could not be read is worth a warning.
    const QString notAdded = QStringLiteral("KcAudioLibraryWorker::readFiles: %1 of %2 files not added, "
                                            "not a supported format or unreadable: %3")
                                 .arg(unread.count())
                                 .arg(files.size())
                                 .arg(unread.names());
    if (failed.count())
        qCWarning(lcLibrary).noquote() << notAdded;
    else if (unread.count())
        qCDebug(lcLibrary).noquote() << notAdded;
    if (failed.count() && unread.count() < files.size())
        Q_EMIT filesSkipped(failed.count(), failed.firstName(), handle());
    if (!reading.silent.isEmpty()) {
        KcRefusalSummary unanswered;
        for (const QString &path : std::as_const(reading.silent))
            unanswered.add(path);
        qCWarning(lcLibrary).noquote()
            << QStringLiteral(
                   "KcAudioLibraryWorker::readFiles: %1 files not added, their disk or network share "
                   "does not answer: %2")
                   .arg(unanswered.count())
                   .arg(unanswered.names());
        Q_EMIT filesUnanswered(unanswered.count(), reading.silent.first(), handle());
    }
}

QList<qsizetype> KcAudioLibraryWorker::filesToRead(const Provider &provider, const Reading &reading) const
{
    // None that tracks already name, and none that did not answer.
    const QSet<QString> silent = toSet(reading.silent);
    QList<qsizetype> reads;
    for (qsizetype index = 0; index < files.size(); ++index) {
        const QString path = files.at(index);
        if (reading.known(index, path) || silent.contains(path) ||
            !provider.suffixes.contains(QFileInfo(path).suffix().toLower()))
            continue;
        reads.append(index);
    }
    return reads;
}

} // namespace library::audio
