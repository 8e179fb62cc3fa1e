#include "library/audio/kcaudiolibraryworker.h"

#include "common/kcbackgroundpriority.h"
#include "common/kexthreadinterruption.h"
#include "library/audio/kcadditionwriter.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/audio/kcaudiotrack.h"
#include "library/audio/kcaudiotrackvalues.h"
#include "library/audio/kcfoldernames.h"
#include "library/audio/kclookupmemo.h"
#include "library/audio/kcrefusalsummary.h"
#include "library/audio/kctrackreadahead.h"
#include "sdk/kclocalfilename.h"
#include "sdk/library/ketracktype.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMetaClassInfo>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <numeric>
#include <utility>

using namespace sdk::library::audio;

namespace library::audio
{

namespace
{

// Tag and cover jobs hand their tracks back in batches of this size.
constexpr int batchSize = 10;
// A save job stores this many tracks in one transaction; a transaction the
// database rolled back twice is stored again in batches of batchSize, so
// that one bad track costs its neighbours in the small batch only.
constexpr int saveBatchSize = 500;
// An addition reads at most this many files ahead of the one it reports. A
// file that takes long (a reader preempted on a busy machine, a slow disk)
// holds up every report after it: a window of a few hundred files keeps the
// other readers busy meanwhile, at the cost of a few kilobytes of slots.
constexpr int readAheadFiles = 1024;
// An addition stores at most this many tracks in one transaction.
constexpr int additionBatchSize = 2000;

// Files are read on a few threads: the reading waits for the disk and the
// tag parser more than for anything shared. The job's own thread and the
// GUI thread, which takes the reports, keep a core each.
int readAheadThreads()
{
    return qBound(2, QThread::idealThreadCount() - 2, 6);
}

// Runs one provider call; an exception it lets out costs only the file at
// hand, and a warning names the provider and the file.
template <class Call>
void guarded(const char *operation, const QString &provider, const QString &file, Call call)
{
    try {
        call();
    } catch (...) {
        qWarning().noquote().nospace()
            << "KcAudioLibraryWorker::" << operation << ": the provider \"" << provider << "\" failed"
            << (file.isEmpty() ? QString() : QStringLiteral(" on ") + file);
    }
}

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

bool isComplete(const QSharedPointer<KiAudioTrack> &track)
{
    return track->length() != 0 && track->sampleRate() != 0 && track->bitRate() != 0 &&
           track->channels() != 0;
}

} // namespace

KcAudioLibraryWorker::KcAudioLibraryWorker(const QStringList &givenFolders, bool givenRecursive)
    : folders(givenFolders), recursive(givenRecursive), library(KcAudioLibrary::instance())
{
}

KcAudioLibraryWorker::KcAudioLibraryWorker(const QStringList &givenFiles)
    : files(givenFiles), library(KcAudioLibrary::instance())
{
}

KcAudioLibraryWorker::KcAudioLibraryWorker(const KdAudioTracks &givenTracks, int givenOperation)
    : operation(givenOperation), library(KcAudioLibrary::instance())
{
    addTracks(givenTracks);
}

void KcAudioLibraryWorker::addTracks(const KdAudioTracks &given)
{
    if (operation != UpdateTagsPartial && operation != UpdateTagsFull && operation != UpdateCovers) {
        // The first list is shared, not copied: an addition's save job takes
        // all of its tracks on the GUI thread.
        if (tracks.isEmpty())
            tracks = given;
        else
            tracks.append(given);
        return;
    }
    for (const QSharedPointer<KiAudioTrack> &track : given) {
        const QSharedPointer<KiAudioTrack> copy = KcAudioTrackValues::copy(track, operation == UpdateCovers);
        tracks.append(copy);
        originals.insert(copy.data(), track);
    }
}

void KcAudioLibraryWorker::passStoredTracks(KcAudioLibraryWorker *save)
{
    QMutexLocker locker(&storedMutex);
    save->storedTracks = std::exchange(storedTracks, {});
}

void KcAudioLibraryWorker::interrupt()
{
    interruption.ref();
    // Providers reading a file look at this one.
    requestInterruption();
    QMutexLocker locker(&readAheadMutex);
    if (currentReadAhead)
        currentReadAhead->interrupt();
}

void KcAudioLibraryWorker::check()
{
    if (interruption.loadAcquire() != 0)
        throw KexThreadInterruption();
}

KcAudioLibraryWorker::~KcAudioLibraryWorker()
{
    joined();
}

void KcAudioLibraryWorker::run()
{
    KcBackgroundPriority::enter("KcAudioLibraryWorker::run");
    runJob();
    // A tag or cover job's copies go here, not with the worker on the GUI
    // thread: a large job holds many of them. Its originals are the GUI
    // thread's tracks and go with the worker.
    if (!originals.isEmpty())
        tracks = KdAudioTracks();
    ended.storeRelease(1);
}

void KcAudioLibraryWorker::runJob()
{
    switch (operation) {
    case Add:
        addJob();
        break;
    case Save:
        saveJob();
        break;
    case UpdateTagsPartial:
        updateTagsJob(false);
        break;
    case UpdateCovers:
        updateCoversJob();
        break;
    case UpdateTagsFull:
        updateTagsJob(true);
        break;
    default:
        break;
    }
}

// Providers ------------------------------------------------------------------

void KcAudioLibraryWorker::prepareProviders()
{
    QList<KiPlugin *> plugins = library->acquireTrackProviders(&withdrawal);
    providers.clear();
    for (KiPlugin *plugin : std::as_const(plugins)) {
        Provider provider;
        provider.plugin = dynamic_cast<KiAudioTrackProviderPlugin *>(plugin);
        if (const QObject *object = dynamic_cast<QObject *>(plugin)) {
            const QMetaObject *meta = object->metaObject();
            const int info = meta->indexOfClassInfo("coversWithTracks");
            provider.coversWithTracks = info >= 0 && qstrcmp(meta->classInfo(info).value(), "true") == 0;
        }
        if (provider.plugin) {
            provider.name = plugin->name();
            guarded("isContainerProvider", provider.name, QString(),
                    [&] { provider.container = provider.plugin->isContainerProvider(); });
            guarded("supportedFormats", provider.name, QString(), [&] {
                for (const QPair<QString, QString> &format : provider.plugin->supportedFormats())
                    provider.suffixes.append(format.first.mid(2));
            });
        }
        providers.append(provider);
    }
    // Containers first, then the providers with fewer patterns.
    QList<int> order(providers.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const Provider &first = providers.at(a);
        const Provider &second = providers.at(b);
        if (first.container != second.container)
            return first.container;
        return !first.container && first.suffixes.size() < second.suffixes.size();
    });
    QList<Provider> sorted;
    QList<KiPlugin *> sortedPlugins;
    for (int index : std::as_const(order)) {
        sorted.append(providers.at(index));
        sortedPlugins.append(plugins.at(index));
    }
    providers = sorted;
    for (const Provider &provider : std::as_const(providers)) {
        if (provider.plugin)
            guarded("setTrackCreator", provider.name, QString(),
                    [&] { provider.plugin->setTrackCreator(library, sortedPlugins); });
    }
}

void KcAudioLibraryWorker::finishProviders()
{
    for (const Provider &provider : std::as_const(providers)) {
        if (provider.plugin)
            guarded("finishProcessing", provider.name, QString(),
                    [&] { provider.plugin->finishProcessing(); });
    }
    providers.clear();
    library->releaseTrackProviders(&withdrawal);
}

bool KcAudioLibraryWorker::matches(const Provider &provider, const QString &file)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    for (const QString &pattern : provider.suffixes) {
        check();
        if (pattern == suffix)
            return true;
    }
    return false;
}

// Add job --------------------------------------------------------------------

void KcAudioLibraryWorker::addJob()
{
    // Files named directly are offered only when they are regular files, as
    // the files found in folders are.
    files.removeIf([](const QString &file) { return !KcLocalFileName::isFile(file); });
    if (!folders.isEmpty()) {
        Q_EMIT progress(100, 0, tr("Search for files..."), handle());
        try {
            searchFolders(folders);
        } catch (const KexThreadInterruption &) {
            return;
        }
        // Needed against loops only while the walk goes on.
        visitedFolders = {};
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

void KcAudioLibraryWorker::readFiles()
{
    const int total = int(files.size());
    const kdb::KcDatabase::Unmapped unmapped(library->db);
    // Providers that read here (of containers) make tracks of this thread's
    // own, as the readers ahead do (KcAudioLibrary::createTrack).
    KcLookupMemo::here();
    // The tracks are stored while the reading goes on, and reported once
    // stored. A failing disk fails every batch: the first failure is logged,
    // and the save job that follows tries the batches again and tells what
    // it could not store.
    bool warned = false;
    KcAdditionWriter writer(
        [target = library, &warned](const KdAudioTracks &made) {
            const std::optional<kdb::KexDbException> failure =
                target->tryToSaveTracks(made, KcAudioLibrary::Written::FileValues);
            if (failure && !std::exchange(warned, true))
                failure->warn("KcAudioLibraryWorker::readFiles");
            target->noteSave(!failure, failure);
            return !failure;
        },
        [this](QList<KcAdditionWriter::Report> some) { report(std::move(some)); }, additionBatchSize);
    KdAudioTracks containerTracks;
    QSet<QString> knownFiles;
    QSet<QString> processed;
    QSet<QString> taken;
    // Tracks of the providers before the last one, by their file's place in
    // the list: they are reported when the last provider passes that place,
    // so that the tracks arrive in the order the files were given.
    std::map<qsizetype, KdAudioTracks> held;
    const auto prepare = [this](const KdAudioTracks &made) {
        for (const QSharedPointer<KiAudioTrack> &track : made) {
            check();
            // The library's createTrack has looked at the file already.
            const int type = track->type();
            if (type == TrackTypeStream || ((type == TrackTypeFile || type == TrackTypeFileOther) &&
                                            !track->exists() && KcLocalFileName::exists(track->file())))
                track->setExists(true);
            if (track->thread() == QThread::currentThread())
                track->moveToThread(library->thread());
            // A reader gave it relations of its own (see below).
            if (const auto own = qSharedPointerDynamicCast<KcAudioTrack>(track))
                own->shareRelations();
        }
    };
    for (qsizetype p = 0; p < providers.size() && !withdrawn(); ++p) {
        check();
        const Provider &provider = providers.at(p);
        if (!provider.plugin)
            continue;
        const bool last = p == providers.size() - 1;
        // A provider of single files reads them ahead on a few threads.
        const QList<qsizetype> reads =
            provider.container ? QList<qsizetype>() : filesToRead(provider, knownFiles);
        std::unique_ptr<KcTrackReadAhead> ahead;
        if (!reads.isEmpty()) {
            QStringList paths;
            paths.reserve(reads.size());
            for (qsizetype index : reads)
                paths.append(QDir::toNativeSeparators(files.at(index)));
            // A reader takes no lock for the relations of the tracks it
            // makes (this thread shares them), and looks the tracks of a run
            // of files up at once.
            ahead = std::make_unique<KcTrackReadAhead>(
                paths,
                [plugin = provider.plugin, name = provider.name, target = library](const QString &path) {
                    const KcTrackRelations::Unshared unshared;
                    KdAudioTracks made;
                    guarded("createTracks", name, path, [&] { made = plugin->createTracks(path); });
                    target->takeStored(&made);
                    return made;
                },
                library->thread(), readAheadThreads(), readAheadFiles,
                [target = library](const QStringList &run) { target->lookUpTracks(run); });
        }
        // A stop from now on wakes the wait for the read-ahead; it is let
        // go of before the read-ahead joins its readers.
        const auto shareReadAhead = [this](KcTrackReadAhead *shared) {
            QMutexLocker locker(&readAheadMutex);
            currentReadAhead = shared;
        };
        shareReadAhead(ahead.get());
        const auto unshare = qScopeGuard([&] { shareReadAhead(nullptr); });
        qsizetype nextRead = 0;
        for (qsizetype index = 0; index < files.size(); ++index) {
            const QString path = QDir::toNativeSeparators(files.at(index));
            check();
            if (withdrawn())
                break;
            KdAudioTracks current;
            KdAudioTracks readAhead;
            if (nextRead < reads.size() && reads.at(nextRead) == index) {
                readAhead = ahead->take();
                ++nextRead;
            }
            const QString suffix = QFileInfo(path).suffix().toLower();
            for (const QString &pattern : provider.suffixes) {
                check();
                if (pattern != suffix)
                    continue;
                if (!provider.container && knownFiles.contains(path))
                    continue;
                KdAudioTracks made;
                if (ahead) {
                    made = std::move(readAhead);
                } else {
                    guarded("createTracks", provider.name, path,
                            [&] { made = provider.plugin->createTracks(path); });
                    library->takeStored(&made);
                }
                for (const QSharedPointer<KiAudioTrack> &track : std::as_const(made)) {
                    if (!track)
                        continue;
                    if (const auto own = qSharedPointerDynamicCast<KcAudioTrack>(track))
                        own->setCoverRead(provider.coversWithTracks);
                    if (provider.container ? KcLocalFileName::exists(track->file()) : track->length() != 0) {
                        current.append(track);
                        knownFiles.insert(track->file());
                    }
                }
                if (provider.container)
                    containerTracks.append(current);
                break;
            }
            if (!current.isEmpty())
                taken.insert(path);
            if (!last) {
                if (!processed.contains(path) && !current.isEmpty()) {
                    processed.insert(path);
                    prepare(current);
                    held[index] = std::move(current);
                }
                continue;
            }
            processed.insert(path);
            prepare(current);
            if (const auto earlier = held.find(index); earlier != held.end()) {
                current = earlier->second + current;
                held.erase(earlier);
            }
            writer.add({std::move(current), total, int(processed.size())});
        }
    }
    // The last provider stopped early or was none: what is held goes out
    // still, in its order.
    for (auto &entry : held)
        writer.add({std::move(entry.second), total, int(processed.size())});
    {
        QSet<const void *> stored = writer.finish();
        QMutexLocker locker(&storedMutex);
        storedTracks = std::move(stored);
    }
    // A reader stopped half-way answers nothing: that is no verdict on the
    // file's format.
    check();
    if (!withdrawn()) {
        KcRefusalSummary unread;
        for (const QString &file : std::as_const(files)) {
            const QString path = QDir::toNativeSeparators(file);
            if (!taken.contains(path) && !knownFiles.contains(path))
                unread.add(path);
        }
        if (unread.count()) {
            qWarning().noquote() << QStringLiteral(
                                        "KcAudioLibraryWorker::readFiles: %1 of %2 files not added, "
                                        "not a supported format or unreadable: %3")
                                        .arg(unread.count())
                                        .arg(files.size())
                                        .arg(unread.names());
            if (unread.count() < files.size())
                Q_EMIT filesSkipped(unread.count(), unread.firstName(), handle());
        }
    }
    Q_EMIT progress(total, total, tr("Reading..."), handle());
    finishProviders();
    Q_EMIT additionFinished(handle());
    if (!containerTracks.isEmpty())
        Q_EMIT playlistTracksNeedToBeUpdate(containerTracks, handle());
}

QList<qsizetype> KcAudioLibraryWorker::filesToRead(const Provider &provider, const QSet<QString> &known) const
{
    // Each path once, and none that tracks already name.
    QList<qsizetype> reads;
    QSet<QString> listed;
    for (qsizetype index = 0; index < files.size(); ++index) {
        const QString path = QDir::toNativeSeparators(files.at(index));
        if (known.contains(path) || listed.contains(path) ||
            !provider.suffixes.contains(QFileInfo(path).suffix().toLower()))
            continue;
        listed.insert(path);
        reads.append(index);
    }
    return reads;
}

// Track jobs -----------------------------------------------------------------

void KcAudioLibraryWorker::saveJob()
{
    const int total = int(tracks.size());
    KdAudioTracks batch;
    int lost = 0;
    QString firstLost;
    bool failing = false;
    const auto save = [this, &failing](const KdAudioTracks &part) { return saveSurely(part, &failing); };
    const QSet<const void *> stored = [this] {
        QMutexLocker locker(&storedMutex);
        return std::exchange(storedTracks, {});
    }();
    // The positions of the batch's tracks in the job's list: a rolled-back
    // batch is tried again in the small batches of those positions.
    QList<int> positions;
    int reported = 0;
    try {
        for (int i = 0; i < total; ++i) {
            check();
            // What the addition stored already is not written again.
            if (!stored.contains(tracks.at(i).data())) {
                batch.append(tracks.at(i));
                positions.append(i);
            }
            if (batch.size() == saveBatchSize || i == total - 1) {
                if (!batch.isEmpty() && !save(batch)) {
                    for (qsizetype from = 0, to = 0; from < batch.size(); from = to) {
                        check();
                        while (to < batch.size() &&
                               positions.at(to) / batchSize == positions.at(from) / batchSize)
                            ++to;
                        const KdAudioTracks part = batch.mid(from, to - from);
                        if (save(part))
                            continue;
                        if (!lost)
                            firstLost = part.first()->file();
                        lost += int(part.size());
                    }
                }
                QList<Report> saved;
                while (reported <= i)
                    saved.append({{}, total, ++reported});
                report(std::move(saved));
                batch.clear();
                positions.clear();
            }
        }
    } catch (const KexThreadInterruption &) {
        return;
    }
    // A job that lost tracks is never announced as saved; the library ends
    // its chain without it.
    if (lost) {
        qWarning().noquote() << QStringLiteral(
                                    "KcAudioLibraryWorker::saveJob: %1 of %2 tracks were not stored "
                                    "after a second try, the first of them %3")
                                    .arg(lost)
                                    .arg(total)
                                    .arg(firstLost);
        library->saveFailures()->lost(lost, firstLost);
        return;
    }
    Q_EMIT saveFinished(handle());
}

bool KcAudioLibraryWorker::saveSurely(const KdAudioTracks &part, bool *failing)
{
    constexpr int firstPauseMs = 250;
    constexpr int lastPauseMs = 4000;
    // Data the database refuses is tried once more; a disk that fails
    // (full, read-only) is waited for, logged and told once per spell.
    int refusals = 0;
    for (int pauseMs = firstPauseMs;; pauseMs = qMin(2 * pauseMs, lastPauseMs)) {
        const std::optional<kdb::KexDbException> failure =
            library->tryToSaveTracks(part, KcAudioLibrary::Written::FileValues);
        if (!failure) {
            if (std::exchange(*failing, false))
                Q_EMIT saveRecovered(handle());
            return true;
        }
        if (failure->cause() == kdb::KeDbCause::Refused) {
            failure->warn("KcAudioLibrary::saveTracks");
            if (++refusals == 2)
                return false;
            continue;
        }
        if (!std::exchange(*failing, true)) {
            failure->warn("KcAudioLibraryWorker::saveJob");
            Q_EMIT saveFailed(failure->cause(), handle());
        }
        pause(pauseMs);
    }
}

void KcAudioLibraryWorker::pause(int ms)
{
    constexpr int stepMs = 20;
    for (QDeadlineTimer end(ms); !end.hasExpired();) {
        check();
        QThread::msleep(qMin<qint64>(stepMs, qMax<qint64>(end.remainingTime(), 1)));
    }
    check();
}

void KcAudioLibraryWorker::completeFromReader(const QSharedPointer<KiAudioTrack> &track)
{
    if (isComplete(track))
        return;
    QMutexLocker locker(&library->tagReaderMutex);
    KiAudioTagReader *tagReader = library->reader;
    if (!tagReader)
        return;
    tagReader->setFileName(track->file());
    if (track->length() == 0)
        track->setLength(tagReader->length());
    if (track->sampleRate() == 0)
        track->setSampleRate(tagReader->sampleRate());
    if (track->channels() == 0)
        track->setChannels(tagReader->channels());
    if (track->bitRate() == 0)
        track->setBitRate(tagReader->bitRate());
    if (track->bitRate() == 0 && track->length() > 0)
        track->setBitRate(int(std::trunc(qint64(track->fileSize()) * 8 / 1024.0 / track->length())));
    tagReader->close();
}

void KcAudioLibraryWorker::handOver(const KdAudioTracks &copies)
{
    if (copies.isEmpty())
        return;
    KdAudioTracks own;
    for (const QSharedPointer<KiAudioTrack> &copy : copies)
        own.append(originals.value(copy.data()));
    KcAudioLibrary *target = library;
    const bool covers = operation == UpdateCovers;
    const Qt::HANDLE job = handle();
    handOverTarget.post([target, job, own, copies, covers] {
        if (KcAudioLibrary::isStopped(job))
            return;
        if (covers)
            target->applyCovers(own, copies);
        else
            target->applyTrackValues(own, copies);
    });
}

void KcAudioLibraryWorker::report(QList<Report> some)
{
    if (some.isEmpty())
        return;
    bool first = false;
    {
        QMutexLocker locker(&reportMutex);
        first = reports.isEmpty();
        reports.append(std::move(some));
    }
    // Posted without the lock, which the GUI thread takes: a thread of the
    // job left waiting for the processor halfway through never holds it up.
    // A call that finds the reports taken by the one before has none.
    if (first)
        handOverTarget.post([this] { deliverReports(); });
}

void KcAudioLibraryWorker::deliverReports()
{
    // Whatever the job signals after a report is queued behind this call.
    QList<Report> taken;
    {
        QMutexLocker locker(&reportMutex);
        taken.swap(reports);
    }
    const QString comment = operation == Save ? tr("Saving...") : tr("Reading...");
    for (Report &each : taken) {
        Q_EMIT progress(each.total, each.processed, comment, handle());
        if (!each.tracks.isEmpty())
            Q_EMIT newTracksAvailable(std::exchange(each.tracks, {}), handle());
    }
}

void KcAudioLibraryWorker::updateTagsJob(bool full)
{
    const int total = int(tracks.size());
    Q_EMIT progress(total, 0, tr("Updating..."), handle());
    prepareProviders();
    KdAudioTracks read;
    try {
        for (int i = 0; i < total; ++i) {
            check();
            if (withdrawn()) {
                handOver(read);
                break;
            }
            const QSharedPointer<KiAudioTrack> &track = tracks.at(i);
            for (const Provider &provider : std::as_const(providers)) {
                check();
                if (!provider.plugin || (full && provider.container) || !matches(provider, track->file()))
                    continue;
                if (full) {
                    auto fresh = QSharedPointer<KcAudioTrack>::create();
                    fresh->setFile(track->file());
                    guarded("readTrackInfo", provider.name, track->file(),
                            [&] { provider.plugin->readTrackInfo(fresh); });
                    completeFromReader(fresh);
                    KcAudioTrackValues::merge(fresh, track);
                } else {
                    guarded("readTrackInfo", provider.name, track->file(),
                            [&] { provider.plugin->readTrackInfo(track); });
                }
                if (isComplete(track))
                    break;
            }
            if (track->length() == 0)
                completeFromReader(track);
            if (track->length() != 0)
                read.append(track);
            if (read.size() == batchSize || i == total - 1) {
                handOver(read);
                read.clear();
            }
            Q_EMIT progress(total, i + 1, tr("Updating..."), handle());
        }
    } catch (const KexThreadInterruption &) {
        finishProviders();
        return;
    }
    finishProviders();
    Q_EMIT updateTagsFinished(handle());
}

void KcAudioLibraryWorker::updateCoversJob()
{
    const int total = int(tracks.size());
    Q_EMIT progress(total, 0, tr("Update covers..."), handle());
    prepareProviders();
    KdAudioTracks order = tracks;
    std::sort(order.begin(), order.end(),
              [](const QSharedPointer<KiAudioTrack> &a, const QSharedPointer<KiAudioTrack> &b) {
                  return a->file() < b->file();
              });
    QSharedPointer<KiAudioTrack> previous;
    KdAudioTracks updated;
    try {
        for (int i = 0; i < total; ++i) {
            check();
            if (withdrawn()) {
                handOver(updated);
                break;
            }
            const QSharedPointer<KiAudioTrack> &track = order.at(i);
            for (const Provider &provider : std::as_const(providers)) {
                check();
                if (!provider.plugin || !track->album() || !matches(provider, track->file()))
                    continue;
                if (previous && previous->file() == track->file()) {
                    track->album()->setCover(previous->album()->cover());
                    updated.append(track);
                    break;
                }
                bool found = false;
                guarded("readCover", provider.name, track->file(),
                        [&] { found = provider.plugin->readCover(track); });
                if (found) {
                    previous = track;
                    updated.append(track);
                    break;
                }
            }
            if (updated.size() >= batchSize || i == total - 1) {
                handOver(updated);
                updated.clear();
            }
            Q_EMIT progress(total, i + 1, tr("Update covers..."), handle());
        }
    } catch (const KexThreadInterruption &) {
        finishProviders();
        return;
    }
    finishProviders();
    Q_EMIT updateCoversFinished(handle());
}

} // namespace library::audio
