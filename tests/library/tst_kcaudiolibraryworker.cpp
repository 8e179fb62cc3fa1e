// The library jobs on their worker threads, driven through the library with
// in-process track providers: provider order and patterns, the addition
// chain, tag and cover jobs on copies, completion of technical values, and
// stopping jobs.
#include "common/kchashfilesstorage.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/audio/kcaudiolibraryworker.h"
#include "library/audio/kcaudiotrackvalues.h"
#include "library/audio/kctrackrelations.h"
#include "library/kclibraryschema.h"
#include "sdk/kclocalfilename.h"
#include "sdk/keplugintype.h"
#include "tests/fixtures/blanktagreader.h"
#include "tests/fixtures/fakepluginbase.h"
#include "tests/fixtures/kcdeadmount.h"
#include "tests/fixtures/kcdyingmount.h"
#include "tests/fixtures/kcfulldisk.h"
#include "tests/fixtures/kctesttime.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace library::audio;
using namespace sdk::library::audio;
using kdb::KcDatabase;
using kdb::KcTransaction;

namespace
{

// A track provider for the given patterns. By default every file gives one
// track (tracksPerFile) of length 1 whose album ("Album" by "Artist") is shared; readCover
// makes the file's bytes the album's cover, and createTracks sets the
// embedded picture, when given, as it. Records what it was asked.

// Jobs run at the background class: on a loaded machine a chain takes far longer
// than QSignalSpy's default five seconds, and longer still when sanitized.
const int kJobWaitMs = kctest::waitMs(60000);

class FakeProvider : public FakePluginBase<KiAudioTrackProviderPlugin>
{
public:
    explicit FakeProvider(const QStringList &givenPatterns, bool isContainer = false)
        : FakePluginBase(PluginTypeTrackProvider, QUuid::createUuid(), QStringLiteral("fake"), QString()),
          patterns(givenPatterns), container(isContainer)
    {
    }
    // A test that failed while a job still ran leaves it running: the job
    // ends before the provider it uses goes.
    ~FakeProvider() override { KcAudioLibrary::instance()->stopAllThreads(); }

    bool reservedFlag() override { return false; }
    bool isContainerProvider() override { return container; }
    QList<QPair<QString, QString>> supportedFormats() override
    {
        QList<QPair<QString, QString>> formats;
        for (const QString &pattern : patterns)
            formats.append({pattern, QStringLiteral("Fake")});
        return formats;
    }
    void setTrackCreator(KiAudioTrackCreator *c, const QList<KiPlugin *> &) override { creator = c; }
    void finishProcessing() override
    {
        noteClass();
        finished.ref();
    }
    QList<int> reservedList(int, int) override { return {}; }
    KdAudioTracks createTracks(const QString &file) override
    {
        record(file);
        noteClass();
        if (reading)
            reading(file);
        if (stuck.contains(file))
            QFileInfo::exists(stuckOn + QStringLiteral("/") + QFileInfo(file).fileName());
        if (delayMs)
            QThread::msleep(delayMs);
        if (file.endsWith(QLatin1String("bad.ape")))
            throw std::runtime_error("damaged file");
        KdAudioTracks made;
        for (int start = 0; start < tracksPerFile; ++start) {
            const QSharedPointer<KiAudioTrack> track = creator.load()->createTrack(file, start);
            track->setLength(length);
            if (!title.isEmpty())
                track->setTitle(title);
            const QSharedPointer<KiAudioArtist> artist = creator.load()->artist(QStringLiteral("Artist"));
            track->setArtist(artist);
            track->setAlbum(creator.load()->album(artist, QStringLiteral("Album")));
            if (!embedded.isEmpty())
                track->album()->setCover(creator.load()->bitmap(embedded));
            made.append(track);
        }
        return made;
    }
    void readTrackInfo(QSharedPointer<KiAudioTrack> track) override
    {
        noteClass();
        QMutexLocker locker(&mutex);
        seen.insert(track.data());
        if (info)
            info(track);
    }
    bool readCover(QSharedPointer<KiAudioTrack> track) override
    {
        {
            QMutexLocker locker(&mutex);
            seen.insert(track.data());
        }
        QFile file(track->file());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        track->album()->setCover(creator.load()->bitmap(file.readAll()));
        return true;
    }
    bool reservedTrackOperation(QSharedPointer<KiAudioTrack>) override { return false; }
    bool reservedOperation(int, int) override { return false; }

    QStringList readFiles()
    {
        QMutexLocker locker(&mutex);
        return read;
    }
    // The tracks whose tags or cover a job read through this provider.
    QSet<const KiAudioTrack *> seenTracks()
    {
        QMutexLocker locker(&mutex);
        return seen;
    }

    const QStringList patterns;
    const bool container;
    int delayMs = 0;
    // Tracks made of each file, one after another in it.
    int tracksPerFile = 1;
    QString title; // of every track made, when given
    int length = 1;
    QByteArray embedded;
    // Called on the reading thread as a file's reading begins.
    std::function<void(const QString &file)> reading;
    // Files whose read waits in the kernel, as when their share stops
    // answering under the reading: it looks at a file in the folder stuckOn
    // (on a mount that does not answer) first.
    QSet<QString> stuck;
    QString stuckOn;
    std::function<void(const QSharedPointer<KiAudioTrack> &)> info;
    QAtomicInt finished;
    // Calls made on a thread not at the background class, or weighing as
    // much as a thread at the normal class.
    QAtomicInt foreground;

private:
    void noteClass()
    {
        if (sched_getscheduler(0) != SCHED_BATCH || ::getpriority(PRIO_PROCESS, id_t(::gettid())) <= 0)
            foreground.ref();
    }
    void record(const QString &file)
    {
        QMutexLocker locker(&mutex);
        read.append(QFileInfo(file).fileName());
    }

    // Set by every job, from its own thread.
    std::atomic<KiAudioTrackCreator *> creator{nullptr};
    QMutex mutex;
    QStringList read;
    QSet<const KiAudioTrack *> seen;
};

// A provider that sets a file's cover while it makes the file's tracks, as
// the tag provider does: no cover job reads them again.
class CoverProvider : public QObject, public FakeProvider
{
    Q_OBJECT
    Q_CLASSINFO("coversWithTracks", "true")
public:
    using FakeProvider::FakeProvider;
};

// A tag reader that knows only a length, the same for every file.
class LengthTagReader final : public BlankTagReader
{
public:
    void setFileName(const QString &file) override
    {
        BlankTagReader::setFileName(file);
        ++opened;
    }
    int length() override { return lengthValue; }

    int lengthValue = 0;
    std::atomic<int> opened{0};
};

// A tag reader whose file never answers until the test lets it go.
class StuckTagReader final : public BlankTagReader
{
public:
    void setFileName(const QString &file) override
    {
        BlankTagReader::setFileName(file);
        entered.release();
        gate.acquire();
    }

    QSemaphore entered;
    QSemaphore gate;
};

// Counts the queued calls that this thread's event loop delivers, while
// counting is on.
class QueuedCalls : public QObject
{
public:
    QueuedCalls() { QCoreApplication::instance()->installEventFilter(this); }
    ~QueuedCalls() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (counting && event->type() == QEvent::MetaCall)
            ++count;
        return false;
    }
    bool counting = true;
    int count = 0;
};

// The warnings of the library's jobs, collected on any thread.
QMutex jobWarningsMutex;
QStringList jobWarnings;
QtMessageHandler previousHandler = nullptr;

void collectJobWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && (message.startsWith(QLatin1String("KcAudioLibraryWorker::")) ||
                                 message.startsWith(QLatin1String("KcTrackWriter::")))) {
        QMutexLocker locker(&jobWarningsMutex);
        jobWarnings.append(message);
    }
    previousHandler(type, context, message);
}

int count(const QSharedPointer<KcDatabase> &db, const QByteArray &sql)
{
    KcTransaction transaction(db, KcTransaction::Mode::Read);
    const auto statement = transaction.connection().prepare(sql);
    const int value = statement->step() ? statement->integer(0) : -1;
    transaction.commit();
    return value;
}

// Whether a file descriptor of this process refers to file.
bool openedByThisProcess(const QString &file)
{
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString &name : descriptors.entryList(QDir::Files | QDir::System))
        if (QFile::symLinkTarget(descriptors.filePath(name)) == file)
            return true;
    return false;
}

// Runs the test function of this program again in the namespace of the
// mirror, with KC_DYING_MOUNT naming it; true when it passed there. output
// gets what it printed. A process whose threads wait on the dead mirror
// cannot end: once the run has told its totals, the mirror is revived.
bool runInsideMirror(KcDyingMount &mirror, int timeoutMs, QByteArray *output)
{
    const QString function = QString::fromLatin1(QTest::currentTestFunction());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KC_DYING_MOUNT"), mirror.path());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    QStringList command = mirror.enter();
    command << QCoreApplication::applicationFilePath() << function;
    child.start(command.takeFirst(), command);
    const QDeadlineTimer deadline(timeoutMs);
    while (!output->contains("Totals: ") && !deadline.hasExpired() && child.state() != QProcess::NotRunning) {
        child.waitForReadyRead(int(qBound(qint64(1), deadline.remainingTime(), qint64(1000))));
        *output += child.readAll();
    }
    mirror.revive();
    const bool ended = child.waitForFinished(kctest::waitMs(10000));
    if (!ended)
        child.kill();
    child.waitForFinished();
    *output += child.readAll();
    return ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
           output->contains("PASS   : TestKcAudioLibraryWorker::" + function.toUtf8() + "()");
}

QList<Qt::HANDLE> handles(const QSignalSpy &spy, int argument = 0)
{
    QList<Qt::HANDLE> result;
    for (const QList<QVariant> &call : spy)
        result.append(call.at(argument).value<Qt::HANDLE>());
    return result;
}

} // namespace

class TestKcAudioLibraryWorker : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QSharedPointer<KcDatabase> db;
    KcAudioLibrary *library = nullptr;
    QList<KiPlugin *> providers;
    LengthTagReader reader;

    // Files named names in a new folder, each holding its own path unless
    // content is given; answers their paths.
    QStringList makeFiles(const QString &folder, const QStringList &names, const QByteArray &content = {})
    {
        QDir(dir.path()).mkpath(folder);
        QStringList paths;
        for (const QString &name : names) {
            const QString path = dir.filePath(folder + QLatin1Char('/') + name);
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(content.isEmpty() ? path.toUtf8() : content);
            paths.append(path);
        }
        return paths;
    }

    // The provider source: remembers the stop request of the job that
    // holds the providers last.
    QAtomicPointer<QAtomicInt> heldStop;
    // The holders of the providers now.
    QAtomicInt holders;
    QList<KiPlugin *> acquire(QAtomicInt *stop)
    {
        heldStop.storeRelease(stop);
        holders.ref();
        return providers;
    }

    // Adds files and waits for the chain's end; answers the tracks reported.
    KdAudioTracks addAndWait(const QStringList &files)
    {
        QSignalSpy reported(library, &KcAudioLibrary::newTracksAvailable);
        QSignalSpy covers(library, &KcAudioLibrary::updateCoversFinished);
        library->addFiles(files);
        KdAudioTracks tracks;
        if (!covers.wait(kJobWaitMs))
            return tracks;
        for (const QList<QVariant> &call : std::as_const(reported))
            tracks.append(call.first().value<KdAudioTracks>());
        return tracks;
    }

    // Has the database refuse every new track as a full disk would.
    void refuseNewTracks()
    {
        KcTransaction transaction(db);
        transaction.connection()
            .prepare("CREATE TRIGGER full BEFORE INSERT ON \"KcAudioTrack\" "
                     "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")
            ->step();
        transaction.commit();
    }

    void use(const QList<FakeProvider *> &list)
    {
        providers.clear();
        for (FakeProvider *provider : list)
            providers.append(provider);
    }

    // count files read by ape at 20 ms a file, the only provider in use: an
    // addition of them runs long enough to be stopped or withdrawn midway.
    QStringList slowFiles(FakeProvider &ape, const QString &folder, int count)
    {
        ape.delayMs = 20;
        use({&ape});
        QStringList names;
        for (int i = 0; i < count; ++i)
            names.append(QStringLiteral("%1.ape").arg(i));
        return makeFiles(folder, names);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        core::KcHashFilesStorage::instance()->setRoot(dir.filePath(QStringLiteral("files")));
        library = KcAudioLibrary::instance();
        library->setTrackProviders([this](QAtomicInt *stop) { return acquire(stop); },
                                   [this](QAtomicInt *) { holders.deref(); });
        library->setTagReader(&reader);
    }

    void init()
    {
        db = KcDatabase::open(dir.filePath(
            QStringLiteral("%1-%2.data").arg(QTest::currentTestFunction(), QTest::currentDataTag())));
        library::KcLibrarySchema::prepare(db);
        KcAudioLibrary::setDatabase(db);
        providers.clear();
    }

    void cleanup()
    {
        library->stopAllThreads();
        // The ended jobs' threads go now, with the tracks they hold, not
        // while the next test counts what its own job made.
        QCoreApplication::processEvents();
        // The next test has a database of its own: no cached entity may
        // carry an id of this one.
        QMetaObject::invokeMethod(library, "onUpdateTimerTimeout");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void emptyAddition()
    {
        QSignalSpy progress(library, &KcAudioLibrary::progress);
        QSignalSpy end(library, &KcAudioLibrary::signalEndOfProcessing);
        QSignalSpy added(library, &KcAudioLibrary::additionFinished);
        const Qt::HANDLE handle = library->addFiles({});
        QVERIFY(end.wait(kJobWaitMs));
        QCOMPARE(handles(end), QList<Qt::HANDLE>{handle});
        QCOMPARE(added.count(), 0);
        QCOMPARE(progress.count(), 2);
        for (const QList<QVariant> &call : progress) {
            QCOMPARE(call.at(0).toInt(), 0);
            QCOMPARE(call.at(1).toInt(), 0);
            QCOMPARE(call.at(2).toString(), QStringLiteral("Reading..."));
        }
    }

    // The provider with fewer patterns reads first; suffixes compare in
    // lower case; a file named twice is read once; a provider that throws
    // costs one file.
    void providerOrder()
    {
        FakeProvider three({QStringLiteral("*.x"), QStringLiteral("*.ape"), QStringLiteral("*.y")});
        FakeProvider one({QStringLiteral("*.ape")});
        use({&three, &one});
        QStringList files =
            makeFiles(QStringLiteral("order"),
                      {QStringLiteral("a.ape"), QStringLiteral("B.APE"), QStringLiteral("a.ape2"),
                       QStringLiteral("c.x"), QStringLiteral("bad.ape")});
        files.append(files.first());
        const QRegularExpression failure(QStringLiteral(
            "^KcAudioLibraryWorker::createTracks: the provider \"fake\" failed on .*/bad\\.ape$"));
        QTest::ignoreMessage(QtWarningMsg, failure);
        QTest::ignoreMessage(QtWarningMsg, failure);
        QSignalSpy reported(library, &KcAudioLibrary::newTracksAvailable);
        QSignalSpy added(library, &KcAudioLibrary::additionFinished);
        library->addFiles(files);
        QVERIFY(added.wait(kJobWaitMs));
        // Files are read on several threads: which provider read what counts,
        // not in which order.
        QStringList byOne = one.readFiles();
        QStringList byThree = three.readFiles();
        byOne.sort();
        byThree.sort();
        QCOMPARE(byOne, (QStringList{"B.APE", "a.ape", "bad.ape"}));
        QCOMPARE(byThree, (QStringList{"bad.ape", "c.x"}));
        QCOMPARE(reported.count(), 3);
        QCOMPARE(one.finished.loadRelaxed(), 1);
        QCOMPARE(three.finished.loadRelaxed(), 1);
    }

    // The tracks reach the playlist in the order the files were given,
    // though the provider with fewer patterns reads its files first.
    void reportsKeepTheOrderOfAddition_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("APE second") << QStringList{"1.mp3", "2.ape"};
        QTest::newRow("APE between") << QStringList{"1.flac", "2.ape", "3.mp3", "4.ape", "5.flac"};
        QTest::newRow("APE only") << QStringList{"1.ape", "2.ape"};
    }
    void reportsKeepTheOrderOfAddition()
    {
        QFETCH(QStringList, names);
        FakeProvider general({QStringLiteral("*.mp3"), QStringLiteral("*.flac"), QStringLiteral("*.ape")});
        FakeProvider ape({QStringLiteral("*.ape")});
        use({&general, &ape});
        const QStringList files = makeFiles(QStringLiteral("order-") + QTest::currentDataTag(), names);
        QSignalSpy reported(library, &KcAudioLibrary::newTracksAvailable);
        QSignalSpy added(library, &KcAudioLibrary::additionFinished);
        library->addFiles(files);
        QVERIFY(added.wait(kJobWaitMs));
        QStringList order;
        for (const QList<QVariant> &call : std::as_const(reported))
            for (const QSharedPointer<KiAudioTrack> &track : call.at(0).value<KdAudioTracks>())
                order.append(QFileInfo(track->file()).fileName());
        QCOMPARE(order, names);
    }

    // Files read while the GUI thread is busy reach it together: a few
    // queued calls for the whole job, not one or two per file, and still
    // one report per file, in the list's order, before the addition's end.
    void waitingReportsArriveTogether()
    {
        FakeProvider ape({QStringLiteral("*.ape")});
        use({&ape});
        QStringList names;
        for (int i = 0; i < 40; ++i)
            names.append(QStringLiteral("%1.ape").arg(i, 2, 10, QLatin1Char('0')));
        const QStringList files = makeFiles(QStringLiteral("together"), names);
        QSignalSpy reported(library, &KcAudioLibrary::newTracksAvailable);
        QSignalSpy progress(library, &KcAudioLibrary::progress);
        QSignalSpy added(library, &KcAudioLibrary::additionFinished);
        QueuedCalls calls;
        connect(library, &KcAudioLibrary::additionFinished, &calls, [&calls] { calls.counting = false; });
        auto *job = static_cast<QThread *>(library->addFiles(files));
        QVERIFY(job->wait(kJobWaitMs));
        QVERIFY(added.wait(kJobWaitMs));

        QVERIFY2(calls.count < names.size() / 2, qPrintable(QString::number(calls.count)));
        QStringList order;
        for (const QList<QVariant> &call : reported)
            order.append(QFileInfo(call.at(0).value<KdAudioTracks>().first()->file()).fileName());
        QCOMPARE(order, names);
        // Each file's progress too, counting up to all of them.
        QList<int> done;
        for (const QList<QVariant> &call : progress)
            done.append(call.at(1).toInt());
        QVERIFY(done.size() > 40);
        QVERIFY(std::is_sorted(done.cbegin(), done.cend()));
        QCOMPARE(done.last(), 40);
    }

    // A GUI thread that takes no reports for a while holds the addition back
    // once a few thousand tracks' reports wait for it; once it takes them
    // the job goes on, and every track arrives, in the files' order.
    void additionWaitsForTheGuiThread()
    {
        FakeProvider ape({QStringLiteral("*.ape")});
        ape.tracksPerFile = 1000;
        use({&ape});
        // One file more than the bound lets out before the job waits.
        const qsizetype fileCount = KcReportBackPressure::Most / ape.tracksPerFile + 1;
        QStringList names;
        for (qsizetype i = 0; i < fileCount; ++i)
            names.append(QStringLiteral("%1.ape").arg(i));
        const QStringList files = makeFiles(QStringLiteral("held"), names);
        QSignalSpy reported(library, &KcAudioLibrary::newTracksAvailable);
        QSignalSpy added(library, &KcAudioLibrary::additionFinished);
        const auto *job = static_cast<const KcAudioLibraryWorker *>(library->addFiles(files));
        // No event is handled here until the job waits: no report is taken.
        const QDeadlineTimer deadline(kJobWaitMs);
        while (!job->backPressure().waiting() && !deadline.hasExpired())
            QThread::msleep(1);
        QVERIFY(job->backPressure().waiting());
        QVERIFY(added.wait(kJobWaitMs));
        QStringList order;
        qsizetype tracks = 0;
        for (const QList<QVariant> &call : std::as_const(reported)) {
            for (const QSharedPointer<KiAudioTrack> &track : call.at(0).value<KdAudioTracks>()) {
                const QString name = QFileInfo(track->file()).fileName();
                if (order.isEmpty() || order.last() != name)
                    order.append(name);
                ++tracks;
            }
        }
        QCOMPARE(tracks, fileCount * ape.tracksPerFile);
        QCOMPARE(order, names);
    }

    // Addition, save and cover jobs follow one another; the tracks, their
    // shared album and its cover are stored once: the addition stores each
    // track before it reports it, and the save job writes none again.
    void additionChain()
    {
        FakeProvider ape({QStringLiteral("*.ape")});
        use({&ape});
        QStringList names;
        for (int i = 0; i < 25; ++i)
            names.append(QStringLiteral("%1.ape").arg(i, 2, 10, QLatin1Char('0')));
        makeFiles(QStringLiteral("chain"), names);
        QSignalSpy reported(library, &KcAudioLibrary::newTracksAvailable);
        QSignalSpy added(library, &KcAudioLibrary::additionFinished);
        QSignalSpy saveStarted(library, &KcAudioLibrary::saveStarted);
        QSignalSpy saved(library, &KcAudioLibrary::saveFinished);
        QSignalSpy updateStarted(library, &KcAudioLibrary::updateStarted);
        QSignalSpy covers(library, &KcAudioLibrary::updateCoversFinished);
        QSignalSpy progress(library, &KcAudioLibrary::progress);
        {
            KcTransaction transaction(db);
            transaction.connection().prepare("CREATE TABLE \"updates\" (\"id\" INTEGER)")->step();
            transaction.connection()
                .prepare("CREATE TRIGGER counted AFTER UPDATE ON \"KcAudioTrack\" "
                         "BEGIN INSERT INTO \"updates\" VALUES (NEW.\"id\"); END")
                ->step();
            transaction.commit();
        }
        int unstoredReported = 0;
        int updatedBySave = -1;
        QObject receiver;
        connect(
            library, &KcAudioLibrary::newTracksAvailable, &receiver,
            [&](const KdAudioTracks &tracks) {
                unstoredReported += int(std::count_if(tracks.cbegin(), tracks.cend(),
                                                      [](const auto &track) { return track->id() == 0; }));
            },
            Qt::DirectConnection);
        connect(
            library, &KcAudioLibrary::saveFinished, &receiver,
            [&] { updatedBySave = count(db, "SELECT COUNT(*) FROM \"updates\""); }, Qt::DirectConnection);
        const Qt::HANDLE addition = library->addDirs({dir.filePath(QStringLiteral("chain"))}, true);
        QVERIFY(covers.wait(kJobWaitMs));
        QCOMPARE(unstoredReported, 0);
        QCOMPARE(updatedBySave, 0);

        QCOMPARE(reported.count(), 25);
        QCOMPARE(handles(added), QList<Qt::HANDLE>{addition});
        QCOMPARE(handles(saveStarted), QList<Qt::HANDLE>{addition});
        const Qt::HANDLE save = saveStarted.first().at(1).value<Qt::HANDLE>();
        QCOMPARE(handles(saved), QList<Qt::HANDLE>{save});
        QCOMPARE(handles(updateStarted), QList<Qt::HANDLE>{save});
        QCOMPARE(handles(covers), QList<Qt::HANDLE>{updateStarted.first().at(1).value<Qt::HANDLE>()});
        // The save reports each track once, in order.
        QList<int> saving;
        for (const QList<QVariant> &call : progress) {
            if (call.at(2).toString() == QLatin1String("Saving..."))
                saving.append(call.at(3).value<Qt::HANDLE>() == save ? call.at(1).toInt() : -1);
        }
        QList<int> each(25);
        std::iota(each.begin(), each.end(), 1);
        QCOMPARE(saving, each);

        const QSharedPointer<KiAudioTrack> track = reported.first().first().value<KdAudioTracks>().first();
        QVERIFY(track->id() != 0);
        QVERIFY(track->album()->cover());
        QVERIFY(!ape.seenTracks().contains(track.data()));
        QCOMPARE(track->thread(), library->thread());
        QCOMPARE(count(db, "SELECT COUNT(*) FROM \"KcAudioTrack\""), 25);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM \"KcAudioAlbum\" WHERE \"cover\" IS NOT NULL"), 1);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM \"KcAudioArtist\""), 1);

        // The same folder again finds every entity stored.
        QSignalSpy coversAgain(library, &KcAudioLibrary::updateCoversFinished);
        library->addDirs({dir.filePath(QStringLiteral("chain"))}, true);
        QVERIFY(coversAgain.wait(kJobWaitMs));
        QCOMPARE(count(db, "SELECT COUNT(*) FROM \"KcAudioTrack\""), 25);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM \"KcAudioAlbum\""), 1);
        QCOMPARE(count(db, "SELECT COUNT(*) - COUNT(DISTINCT \"hash\") FROM \"KcAudioBitmap\""), 0);
    }

    // A file added again, changed meanwhile (replaced at its path, or read
    // first while it was being copied): the track keeps what the user
    // edited and takes what describes the file, its new length and the new
    // picture it embeds among it, in the library and in the database.
    void reAddedTrackKeepsItsEditAndFollowsTheFile()
    {
        CoverProvider ape({QStringLiteral("*.ape")});
        ape.title = QStringLiteral("File Title");
        ape.length = 100;
        ape.embedded = QByteArrayLiteral("old cover");
        use({&ape});
        // The chain's last job still calls ape after it reported: it is
        // joined before ape goes.
        const auto joinJobs = qScopeGuard([this] { library->stopAllThreads(); });
        const QString file = makeFiles(QStringLiteral("again"), {QStringLiteral("a.ape")}).first();
        const QSharedPointer<KiAudioTrack> first = addAndWait({file}).value(0);
        QVERIFY(first);
        QCOMPARE(first->title(), QStringLiteral("File Title"));
        first->setTitle(QStringLiteral("Edited Title"));
        first->setArtist(library->artist(QStringLiteral("Edited Artist")));
        QVERIFY(library->saveTrack(first));
        // The cache lets go of it: the addition reads it back.
        QMetaObject::invokeMethod(library, "onUpdateTimerTimeout");
        QTRY_VERIFY(library->createTrack(file, 0).data() != first.data());

        ape.length = 300;
        ape.embedded = QByteArrayLiteral("new cover");
        const QSharedPointer<KiAudioTrack> again = addAndWait({file}).value(0);
        QVERIFY(again);
        QCOMPARE(again->id(), first->id());
        QCOMPARE(again->title(), QStringLiteral("Edited Title"));
        QCOMPARE(again->artist()->name(), QStringLiteral("Edited Artist"));
        QCOMPARE(again->length(), 300);
        QVERIFY(again->album()->cover());
        QCOMPARE(again->album()->cover()->hash(), library->bitmap(QByteArrayLiteral("new cover"))->hash());
        QVERIFY(again->exists());
        QCOMPARE(count(db, "SELECT COUNT(*) FROM \"KcAudioTrack\" WHERE \"title\" = 'Edited Title' "
                           "AND \"length\" = 300"),
                 1);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM \"KcAudioTrack\""), 1);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM \"KcAudioAlbum\" AS a JOIN \"KcAudioBitmap\" AS b "
                           "ON b.\"id\" = a.\"cover\" WHERE b.\"hash\" = '" +
                               again->album()->cover()->hash().toLatin1() + "'"),
                 1);
    }

    // What the interface saves of a track while an addition of its file
    // reads it (an edit, a play) stays: the addition had looked the track up
    // before, and writes only what describes the file.
    void editAndPlayDuringReAdd()
    {
        FakeProvider ape({QStringLiteral("*.ape")});
        ape.title = QStringLiteral("File Title");
        use({&ape});
        // The chain's last job still calls ape after it reported: it is
        // joined before ape goes.
        const auto joinJobs = qScopeGuard([this] { library->stopAllThreads(); });
        const QString file = makeFiles(QStringLiteral("during"), {QStringLiteral("a.ape")}).first();
        const QSharedPointer<KiAudioTrack> shown = addAndWait({file}).value(0);
        QVERIFY(shown);
        QSemaphore entered;
        QSemaphore gate;
        ape.reading = [&](const QString &) {
            entered.release();
            gate.acquire();
        };
        ape.length = 300;
        QSignalSpy covers(library, &KcAudioLibrary::updateCoversFinished);
        QSignalSpy reported(library, &KcAudioLibrary::newTracksAvailable);
        library->addFiles({file});
        QVERIFY(entered.tryAcquire(1, kJobWaitMs));
        shown->setTitle(QStringLiteral("Edited Title"));
        shown->setPlaysCount(1);
        QVERIFY(library->saveTrack(shown));
        gate.release();
        QVERIFY(covers.wait(kJobWaitMs));
        QCOMPARE(count(db, "SELECT COUNT(*) FROM \"KcAudioTrack\" WHERE \"title\" = 'Edited Title' "
                           "AND \"playsCount\" = 1 AND \"length\" = 300"),
                 1);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM \"KcAudioTrack\""), 1);
        QCOMPARE(shown->title(), QStringLiteral("Edited Title"));
        QCOMPARE(shown->playsCount(), 1);
    }

    // Tracks the interface shows are never written by a later addition of
    // their files from its threads: its readers read into tracks of their
    // own (the thread checker sees no race on the shown ones), and its
    // reports reach this thread as the shown tracks, which take what the
    // reading says of their files there.
    void reAddOfShownTracks()
    {
        FakeProvider ape({QStringLiteral("*.ape")});
        use({&ape});
        // The chain's last job still calls ape after it reported: it is
        // joined before ape goes.
        const auto joinJobs = qScopeGuard([this] { library->stopAllThreads(); });
        QStringList names;
        for (int i = 0; i < 40; ++i)
            names.append(QStringLiteral("%1.ape").arg(i));
        const QStringList files = makeFiles(QStringLiteral("shown"), names);
        QSignalSpy reported(library, &KcAudioLibrary::newTracksAvailable);
        QSignalSpy added(library, &KcAudioLibrary::additionFinished);
        QSignalSpy covers(library, &KcAudioLibrary::updateCoversFinished);
        // The second addition starts while the first one's chain still runs:
        // the library's caches keep the first one's tracks meanwhile.
        library->addFiles(files);
        QVERIFY(added.wait(kJobWaitMs));
        KdAudioTracks shown;
        for (const QList<QVariant> &call : std::as_const(reported))
            shown.append(call.first().value<KdAudioTracks>());
        QCOMPARE(shown.size(), files.size());
        reported.clear();
        ape.length = 2;
        library->addFiles(files);
        for (QDeadlineTimer end(kJobWaitMs); covers.count() < 2 && !end.hasExpired();) {
            for (const QSharedPointer<KiAudioTrack> &track : std::as_const(shown))
                track->setPlaysCount(track->playsCount() + 1);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        QCOMPARE(covers.count(), 2);
        QCOMPARE(reported.count(), files.size());
        for (const QList<QVariant> &call : std::as_const(reported)) {
            const QSharedPointer<KiAudioTrack> again = call.first().value<KdAudioTracks>().first();
            QCOMPARE(again->length(), 2);
            QVERIFY(shown.contains(again));
            QVERIFY(again->playsCount() > 0);
        }
        QCOMPARE(count(db, "SELECT COUNT(*) FROM \"KcAudioTrack\" WHERE \"length\" = 2"), int(files.size()));
    }

    // The tracks of an addition that have the same album, artist, composer
    // and genre share one set of them, however many readers made them.
    void additionSharesRelationSets()
    {
        FakeProvider ape({QStringLiteral("*.ape")});
        use({&ape});
        // The chain's last job still calls ape after it reported: it is
        // joined before ape goes.
        const auto joinJobs = qScopeGuard([this] { library->stopAllThreads(); });
        QStringList names;
        for (int i = 0; i < 60; ++i)
            names.append(QStringLiteral("%1.ape").arg(i));
        const QStringList files = makeFiles(QStringLiteral("sets"), names);
        QSignalSpy reported(library, &KcAudioLibrary::newTracksAvailable);
        QSignalSpy added(library, &KcAudioLibrary::additionFinished);
        const qsizetype before = KcTrackRelations::count();
        library->addFiles(files);
        // Counted before the cover job makes its copies, which have albums
        // of their own.
        QVERIFY(added.wait(kJobWaitMs));
        QCOMPARE(reported.count(), files.size());
        QCOMPARE(KcTrackRelations::count() - before, 1);
    }

    // The cover job of a large addition gets its copies a slice per turn of
    // the event loop: every added track once, across the slices' edges.
    void coverJobOfLargeAddition_data()
    {
        QTest::addColumn<int>("files");
        QTest::newRow("one slice") << 2000;
        QTest::newRow("two slices") << 2001;
    }

    void coverJobOfLargeAddition()
    {
        QFETCH(int, files);
        FakeProvider ape({QStringLiteral("*.ape")});
        use({&ape});
        QStringList names;
        for (int i = 0; i < files; ++i)
            names.append(QStringLiteral("%1.ape").arg(i));
        const QString folder = QStringLiteral("large%1").arg(files);
        // One cover for all: storing thousands of distinct pictures, each
        // flushed to the disk, is not what this looks at.
        makeFiles(folder, names, QByteArrayLiteral("cover"));
        QSignalSpy reported(library, &KcAudioLibrary::newTracksAvailable);
        QSignalSpy covers(library, &KcAudioLibrary::updateCoversFinished);
        library->addDirs({dir.filePath(folder)}, true);
        QVERIFY(covers.wait(kJobWaitMs));
        QCOMPARE(reported.count(), files);
        QCOMPARE(ape.seenTracks().size(), qsizetype(files));
        for (const QList<QVariant> &call : std::as_const(reported))
            QVERIFY(!ape.seenTracks().contains(call.first().value<KdAudioTracks>().first().data()));
    }

    // A cover job stopped before its copies were all made still ends its
    // thread (and is let go), having read nothing.
    void coverJobStoppedWhileFed()
    {
        FakeProvider ape({QStringLiteral("*.ape")});
        use({&ape});
        const QStringList files =
            makeFiles(QStringLiteral("stopfeed"), {QStringLiteral("a.ape"), QStringLiteral("b.ape")});
        QSignalSpy covers(library, &KcAudioLibrary::updateCoversFinished);
        // Counted on this thread: the job's thread emits finished.
        int ended = 0;
        const QMetaObject::Connection stop =
            connect(library, &KcAudioLibrary::updateStarted, this, [&](Qt::HANDLE, Qt::HANDLE handle) {
                QThread *job = static_cast<QThread *>(handle);
                connect(job, &QThread::finished, this, [&ended] { ++ended; });
                QVERIFY(library->stopThread(job));
            });
        library->addFiles(files);
        QTRY_COMPARE_WITH_TIMEOUT(ended, 1, kJobWaitMs);
        disconnect(stop);
        QCoreApplication::processEvents();
        QCOMPARE(covers.count(), 0);
        QVERIFY(ape.seenTracks().isEmpty());
    }

    void folderWithoutAudio()
    {
        FakeProvider ape({QStringLiteral("*.ape")});
        use({&ape});
        makeFiles(QStringLiteral("text"), {QStringLiteral("readme.txt")});
        QSignalSpy end(library, &KcAudioLibrary::signalEndOfProcessing);
        QSignalSpy saveStarted(library, &KcAudioLibrary::saveStarted);
        const Qt::HANDLE handle = library->addDirs(
            {dir.filePath(QStringLiteral("text")), dir.filePath(QStringLiteral("missing"))}, true);
        QVERIFY(end.wait(kJobWaitMs));
        QCOMPARE(handles(end), QList<Qt::HANDLE>{handle});
        QCOMPARE(saveStarted.count(), 0);
    }

    // An addition that reads some files and not others that claim to be
    // audio (damaged) says how many it skipped and names the first; one that
    // reads all, or none (its caller tells that), says nothing of the kind.
    // What belongs beside the music (pictures, cue sheets, logs, lists,
    // notes) is no failure.
    void mixedAdditionNamesTheFirstSkipped_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<QString>("first");
        QTest::newRow("mixed") << QStringList{"a.ape", "bad.ape", "cover.jpg", "the-bad.ape"} << 2
                               << "bad.ape";
        QTest::newRow("album folder")
            << QStringList{"01.ape",  "02.ape",    "cover.jpg", "back.png",  "album.cue",
                           "rip.log", "album.m3u", "notes.txt", "album.nfo", "README"}
            << 0 << "";
        QTest::newRow("all read") << QStringList{"a.ape", "b.ape"} << 0 << "";
        QTest::newRow("none read") << QStringList{"bad.ape", "notes.txt"} << 0 << "";
    }
    void mixedAdditionNamesTheFirstSkipped()
    {
        QFETCH(QStringList, names);
        QFETCH(int, skipped);
        QFETCH(QString, first);
        FakeProvider ape({QStringLiteral("*.ape")});
        use({&ape});
        const QString folder = QStringLiteral("mixed-") + QTest::currentDataTag();
        makeFiles(folder, names);
        QSignalSpy told(library->skippedFiles(), &KcSkippedFiles::filesSkipped);
        // The end of an addition that read something, or of one that read
        // nothing.
        QSignalSpy added(library, &KcAudioLibrary::additionFinished);
        QSignalSpy end(library, &KcAudioLibrary::signalEndOfProcessing);
        library->addDirs({dir.filePath(folder)}, true);
        QTRY_VERIFY_WITH_TIMEOUT(added.count() + end.count() > 0, kJobWaitMs);
        QCOMPARE(told.count(), skipped ? 1 : 0);
        if (skipped) {
            QCOMPARE(told.first().at(0).toInt(), skipped);
            QCOMPARE(QFileInfo(told.first().at(1).toString()).fileName(), first);
        }
    }

    // Reads that stop answering in the middle of an addition: one file
    // whose read hangs alone, and, later, every file from one on (its share
    // went away). Each is passed over after the path check's time (the
    // files after the share's second hang at once, their mount given up),
    // told once with the first, and the others are added in order.
    void filesThatStopAnsweringInTheMiddleOfAnAddition()
    {
        KC_RUN_INSIDE_DEAD_MOUNT(kJobWaitMs);
        const QString dead = KcDeadMount::insidePath();
        FakeProvider ape({QStringLiteral("*.ape")});
        use({&ape});
        QStringList names;
        for (int i = 0; i < 300; ++i)
            names.append(QStringLiteral("%1.ape").arg(i, 3, 10, QLatin1Char('0')));
        const QStringList files = makeFiles(QStringLiteral("share"), names);
        const QStringList silent = QStringList{files.at(100)} + files.mid(200);
        ape.stuck = QSet<QString>(silent.cbegin(), silent.cend());
        ape.stuckOn = dead;
        QSignalSpy told(library->skippedFiles(), &KcSkippedFiles::filesUnanswered);
        QSignalSpy skipped(library->skippedFiles(), &KcSkippedFiles::filesSkipped);
        const KdAudioTracks tracks = addAndWait(files);
        QStringList added;
        for (const QSharedPointer<KiAudioTrack> &track : tracks)
            added.append(track->file());
        QCOMPARE(added, files.mid(0, 100) + files.mid(101, 99));
        QCOMPARE(told.count(), 1);
        QCOMPARE(told.first().at(0).toInt(), silent.size());
        QCOMPARE(told.first().at(1).toString(), silent.first());
        QCOMPARE(skipped.count(), 0);
    }

    // A disk asleep when an addition begins, which answers its reads once it
    // has woken, 6 s later: its files are read, none passed over.
    void aDiskThatWakesIsRead()
    {
        FakeProvider ape({QStringLiteral("*.ape")});
        use({&ape});
        QStringList names;
        for (int i = 0; i < 20; ++i)
            names.append(QStringLiteral("%1.ape").arg(i));
        const QStringList files = makeFiles(QStringLiteral("asleep"), names);
        std::mutex mutex;
        std::optional<std::chrono::steady_clock::time_point> awake;
        ape.reading = [&](const QString &) {
            std::unique_lock locker(mutex);
            if (!awake)
                awake = std::chrono::steady_clock::now() + std::chrono::seconds(6);
            const auto until = *awake;
            locker.unlock();
            std::this_thread::sleep_until(until);
        };
        QSignalSpy told(library->skippedFiles(), &KcSkippedFiles::filesUnanswered);
        QCOMPARE(addAndWait(files).size(), files.size());
        QCOMPARE(told.count(), 0);
    }

    // A read given up inside a provider (its share stopped answering) holds
    // the providers past the end of its addition and of the jobs after it,
    // until it comes back out of the provider's code.
    void aReadGivenUpHoldsTheProviders()
    {
        FakeProvider ape({QStringLiteral("*.ape")});
        use({&ape});
        const QStringList files =
            makeFiles(QStringLiteral("held"), {QStringLiteral("a.ape"), QStringLiteral("b.ape")});
        QSemaphore gate;
        QAtomicInt inside;
        ape.reading = [&](const QString &file) {
            if (!file.endsWith(QLatin1String("b.ape")))
                return;
            inside.ref();
            gate.tryAcquire(1, kJobWaitMs);
            inside.deref();
        };
        // The provider goes with this test: the reads end before it does.
        const auto answer = qScopeGuard([&] {
            gate.release(2);
            QTRY_COMPARE_WITH_TIMEOUT(inside.loadAcquire(), 0, kJobWaitMs);
        });
        QSignalSpy told(library->skippedFiles(), &KcSkippedFiles::filesUnanswered);
        const KdAudioTracks tracks = addAndWait(files);
        QCOMPARE(tracks.size(), 1);
        QCOMPARE(told.count(), 1);
        QCOMPARE(told.first().at(1).toString(), files.at(1));
        // Every job of the chain has ended; the reads given up (the first
        // and its second try) are inside the provider.
        library->stopAllThreads();
        QVERIFY(inside.loadAcquire() > 0);
        QCOMPARE(holders.loadAcquire(), 1);
        gate.release(2);
        QTRY_COMPARE_WITH_TIMEOUT(holders.loadAcquire(), 0, kJobWaitMs);
    }

    // A folder on a share dead before the addition, and a link to it in a
    // local folder: the walk passes both over, the local files are read,
    // and the addition tells once what did not answer.
    void aShareDeadBeforeTheAdditionIsPassedOver()
    {
        KC_RUN_INSIDE_DEAD_MOUNT(kJobWaitMs);
        const QString dead = KcDeadMount::insidePath();
        FakeProvider ape({QStringLiteral("*.ape")});
        use({&ape});
        const QStringList local = makeFiles(QStringLiteral("walk"), {QStringLiteral("a.ape")}) +
                                  makeFiles(QStringLiteral("walk/sub"), {QStringLiteral("b.ape")});
        const QString link = dir.filePath(QStringLiteral("walk/nas"));
        QVERIFY(QFile::link(dead, link));
        const auto unlink = qScopeGuard([&link] { ::unlink(QFile::encodeName(link).constData()); });
        QSignalSpy told(library->skippedFiles(), &KcSkippedFiles::filesUnanswered);
        QSignalSpy reported(library, &KcAudioLibrary::newTracksAvailable);
        QSignalSpy covers(library, &KcAudioLibrary::updateCoversFinished);
        library->addDirs({dir.filePath(QStringLiteral("walk")), dead}, true);
        QVERIFY(covers.wait(kJobWaitMs));
        QStringList added;
        for (const QList<QVariant> &call : std::as_const(reported)) {
            for (const QSharedPointer<KiAudioTrack> &track : call.first().value<KdAudioTracks>())
                added.append(track->file());
        }
        QCOMPARE(added, local);
        QCOMPARE(told.count(), 1);
        QCOMPARE(told.first().at(0).toInt(), 2);
        QCOMPARE(told.first().at(1).toString(), link);
    }

    // A share that dies while its folders are listed: the folders listed
    // before are searched, the rest passed over, the local folder read,
    // and the addition tells once what did not answer.
    void aShareDyingInTheWalkIsPassedOver()
    {
        const QString mirror = qEnvironmentVariable("KC_DYING_MOUNT");
        if (mirror.isEmpty()) {
            // Folders with notes only (not read, so not opened): the share
            // dies at the sixth folder the walk opens.
            QTemporaryDir source;
            QVERIFY(source.isValid());
            for (int i = 0; i < 20; ++i) {
                const QString folder = source.filePath(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
                QVERIFY(QDir().mkpath(folder));
                QFile notes(folder + QStringLiteral("/notes.txt"));
                QVERIFY(notes.open(QIODevice::WriteOnly));
            }
            KcDyingMount dying(source.path(), {0, 6});
            if (!dying.isValid())
                QSKIP(qPrintable(QStringLiteral("no dying mount here: ") + dying.error()));
            QByteArray output;
            QVERIFY2(runInsideMirror(dying, kJobWaitMs, &output), output.constData());
            return;
        }
        FakeProvider ape({QStringLiteral("*.ape")});
        use({&ape});
        const QStringList local = makeFiles(QStringLiteral("home"), {QStringLiteral("a.ape")});
        QSignalSpy told(library->skippedFiles(), &KcSkippedFiles::filesUnanswered);
        QSignalSpy reported(library, &KcAudioLibrary::newTracksAvailable);
        QSignalSpy covers(library, &KcAudioLibrary::updateCoversFinished);
        library->addDirs({mirror, dir.filePath(QStringLiteral("home"))}, true);
        QVERIFY(covers.wait(kJobWaitMs));
        QCOMPARE(reported.count(), 1);
        QCOMPARE(reported.first().first().value<KdAudioTracks>().first()->file(), local.first());
        QCOMPARE(told.count(), 1);
        // The root and four folders answered: the fifth did not, nor any
        // after it.
        QCOMPARE(told.first().at(0).toInt(), 16);
        QCOMPARE(told.first().at(1).toString(), mirror + QStringLiteral("/04"));
    }

    // A link back to an enclosing folder is searched once; links to a file
    // and to a folder elsewhere are followed.
    void linkLoop()
    {
        FakeProvider ape({QStringLiteral("*.ape")});
        use({&ape});
        makeFiles(QStringLiteral("loop/a"), {QStringLiteral("one.ape")});
        makeFiles(QStringLiteral("elsewhere"), {QStringLiteral("two.ape")});
        QVERIFY(
            QFile::link(dir.filePath(QStringLiteral("loop")), dir.filePath(QStringLiteral("loop/a/back"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere/two.ape")),
                            dir.filePath(QStringLiteral("loop/a/linked.ape"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere")),
                            dir.filePath(QStringLiteral("loop/shortcut"))));
        QSignalSpy added(library, &KcAudioLibrary::additionFinished);
        library->addDirs({dir.filePath(QStringLiteral("loop"))}, true);
        QVERIFY(added.wait(kJobWaitMs));
        QStringList read = ape.readFiles();
        read.sort();
        QCOMPARE(read, (QStringList{"linked.ape", "one.ape", "two.ape"}));
    }

    // Links into the system's pseudo file systems are not followed, links
    // to music elsewhere are; the pseudo folders are known by what they are,
    // not by the path that leads to them.
    void linksIntoSystemFoldersAreNotFollowed()
    {
        FakeProvider ape({QStringLiteral("*.ape")});
        use({&ape});
        makeFiles(QStringLiteral("system/album"), {QStringLiteral("one.ape")});
        makeFiles(QStringLiteral("other"), {QStringLiteral("two.ape")});
        const QStringList targets{"/proc", "/sys", "/dev", "/proc/self", "/sys/kernel"};
        for (qsizetype i = 0; i < targets.size(); ++i)
            QVERIFY(QFile::link(targets[i], dir.filePath(QStringLiteral("system/album/link%1").arg(i))));
        QVERIFY(
            QFile::link(dir.filePath(QStringLiteral("other")), dir.filePath(QStringLiteral("system/other"))));
        QSignalSpy progress(library, &KcAudioLibrary::progress);
        QSignalSpy added(library, &KcAudioLibrary::additionFinished);
        library->addDirs({dir.filePath(QStringLiteral("system"))}, true);
        QVERIFY(added.wait(kJobWaitMs));
        QStringList read = ape.readFiles();
        read.sort();
        QCOMPARE(read, (QStringList{"one.ape", "two.ape"}));
        // No file of those folders was even offered.
        for (const QList<QVariant> &call : std::as_const(progress)) {
            if (call.at(2).toString() == QLatin1String("Reading..."))
                QCOMPARE(call.at(0).toInt(), 2);
        }
    }

    // A name whose bytes are not UTF-8 is read like the others, under a path
    // that gives its bytes back.
    void undecodableNameIsRead()
    {
        FakeProvider ape({QStringLiteral("*.ape")});
        use({&ape});
        makeFiles(QStringLiteral("latin1"), {QStringLiteral("good.ape")});
        const QByteArray raw = QFile::encodeName(dir.filePath(QStringLiteral("latin1"))) + "/caf\xe9.ape";
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
        QSignalSpy added(library, &KcAudioLibrary::additionFinished);
        library->addDirs({dir.filePath(QStringLiteral("latin1"))}, true);
        QVERIFY(added.wait(kJobWaitMs));
        QStringList read = ape.readFiles();
        read.sort();
        QCOMPARE(read, (QStringList{"caf" + KcLocalFileName::decode("\xe9") + ".ape", "good.ape"}));
        QCOMPARE(::unlink(raw.constData()), 0); // QTemporaryDir cannot list it
    }

    // Tag jobs read into copies; the values reach the library's track on
    // this thread and are stored. Missing bit rates come from size and
    // length in 64 bits. A stored track (its file found again after the
    // drive came back) keeps the user's edits and takes what describes the
    // file.
    void updateTags_data()
    {
        QTest::addColumn<int>("fileSize");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("bitRate");
        QTest::addColumn<bool>("stored");
        QTest::newRow("small") << 4000000 << 200 << 156 << false;
        QTest::newRow("over 512 MiB") << 1000000000 << 1000 << 7812 << false;
        QTest::newRow("stored and edited") << 4000000 << 200 << 156 << true;
    }

    void updateTags()
    {
        QFETCH(int, fileSize);
        QFETCH(int, length);
        QFETCH(int, bitRate);
        QFETCH(bool, stored);
        FakeProvider ape({QStringLiteral("*.ape")});
        ape.info = [&](const QSharedPointer<KiAudioTrack> &track) {
            track->setTitle(QStringLiteral("Read"));
            track->setFileSize(fileSize);
        };
        reader.lengthValue = length;
        use({&ape});
        const QString file =
            makeFiles(QStringLiteral("tags"), {QStringLiteral("%1.ape").arg(QTest::currentDataTag())})
                .first();
        const QSharedPointer<KiAudioTrack> track = library->createTrack(file, 0);
        track->setRating(4);
        if (stored) {
            track->setTitle(QStringLiteral("Edited"));
            QVERIFY(library->saveTrack(track));
        }
        QSignalSpy finished(library, &KcAudioLibrary::updateTagsFinished);
        const Qt::HANDLE handle = library->updateTrackTags(track);
        QVERIFY(finished.wait(kJobWaitMs));
        QCOMPARE(handles(finished), QList<Qt::HANDLE>{handle});
        QVERIFY(!ape.seenTracks().contains(track.data()));
        QCOMPARE(track->title(), stored ? QStringLiteral("Edited") : QStringLiteral("Read"));
        QCOMPARE(track->fileSize(), fileSize);
        QCOMPARE(track->length(), length);
        QCOMPARE(track->bitRate(), bitRate);
        QCOMPARE(track->rating(), 4);
        QVERIFY(track->id() != 0);
        // The save after the update may start a cover job that reads
        // through ape: it ends before ape goes.
        library->stopAllThreads();
    }

    // Every thread of a job (its own, the readers of an addition) runs at the
    // background class and weighs less than the GUI thread, but gets its share
    // of a busy processor, never at SCHED_IDLE, where a busy machine leaves it
    // standing. The thread that started the job keeps its class and weight.
    void jobThreadsRunInTheBackground()
    {
        const int ownClass = sched_getscheduler(0);
        const int ownNice = ::getpriority(PRIO_PROCESS, id_t(::gettid()));
        FakeProvider mp3({QStringLiteral("*.mp3")});
        use({&mp3});
        const QStringList files =
            makeFiles(QStringLiteral("background"), {"1.mp3", "2.mp3", "3.mp3", "4.mp3"});
        QSignalSpy added(library, &KcAudioLibrary::additionFinished);
        library->addFiles(files);
        QVERIFY(added.wait(kJobWaitMs));
        QSignalSpy updated(library, &KcAudioLibrary::updateTagsFinished);
        library->updateTrackTags(library->createTrack(files.first(), 0));
        QVERIFY(updated.wait(kJobWaitMs));
        // The save after the update starts a cover job that reads through
        // mp3 too: it ends here, before what the provider saw is counted.
        library->stopAllThreads();
        QCOMPARE(mp3.readFiles().size(), files.size());
        QVERIFY(!mp3.seenTracks().isEmpty());
        QCOMPARE(mp3.foreground.loadAcquire(), 0);
        QCOMPARE(sched_getscheduler(0), ownClass);
        QCOMPARE(::getpriority(PRIO_PROCESS, id_t(::gettid())), ownNice);
    }

    // A tag job lets go of the tag reader it was reading through once the
    // reader was replaced (the engine that owns it is switched off): the
    // later tracks never reach it.
    void replacedTagReaderIsLetGo()
    {
        FakeProvider ape({QStringLiteral("*.ape")});
        QSemaphore gate;
        ape.info = [&](const QSharedPointer<KiAudioTrack> &) { gate.acquire(); };
        use({&ape});
        LengthTagReader old;
        library->setTagReader(&old);
        KdAudioTracks tracks;
        for (const QString &file : makeFiles(QStringLiteral("reader"), {"a.ape", "b.ape", "c.ape"}))
            tracks.append(library->createTrack(file, 0));
        QSignalSpy finished(library, &KcAudioLibrary::updateTagsFinished);
        library->updateTracksTags(tracks);
        gate.release();
        QTRY_COMPARE_WITH_TIMEOUT(old.opened.load(), 1, kJobWaitMs);
        library->setTagReader(&reader);
        gate.release(10);
        QVERIFY(finished.wait(kJobWaitMs));
        QCOMPARE(old.opened.load(), 1);
        QCOMPARE(library->tagReader(), &reader);
    }

    // A read through the tag reader that never returns (a file on a mount
    // that stopped answering) holds nothing the GUI thread waits for: the
    // reader is swapped while the read still waits. A watchdog lets the
    // read go after a while, so that a swap that waits fails, not hangs.
    void swappingTheReaderDoesNotWaitForARead()
    {
        FakeProvider ape({QStringLiteral("*.ape")});
        use({&ape});
        StuckTagReader stuck;
        library->setTagReader(&stuck);
        KdAudioTracks tracks{library->createTrack(makeFiles(QStringLiteral("stuck"), {"a.ape"}).first(), 0)};
        QSignalSpy finished(library, &KcAudioLibrary::updateTagsFinished);
        library->updateTracksTags(tracks);
        QVERIFY(stuck.entered.tryAcquire(1, kJobWaitMs));
        QSemaphore swapped;
        std::atomic<bool> watchdogFired{false};
        std::thread watchdog([&] {
            if (!swapped.tryAcquire(1, kctest::waitMs(10000)))
                watchdogFired = true;
            stuck.gate.release();
        });
        QElapsedTimer elapsed;
        elapsed.start();
        library->setTagReader(&reader);
        const qint64 took = elapsed.elapsed();
        swapped.release();
        watchdog.join();
        QVERIFY2(!watchdogFired, qPrintable(QStringLiteral("the swap waited %1 ms for the read").arg(took)));
        QCOMPARE(library->tagReader(), &reader);
        QVERIFY(finished.wait(kJobWaitMs));
    }

    void merge_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("targetLength");
        QTest::addColumn<int>("sourceLength");
        QTest::addColumn<int>("length");
        QTest::newRow("from start") << 60000 << 0 << 300 << 240;
        QTest::newRow("longer source keeps") << 0 << 100 << 300 << 100;
        QTest::newRow("start past the end") << 400000 << 0 << 300 << 0;
    }

    void merge()
    {
        QFETCH(int, start);
        QFETCH(int, targetLength);
        QFETCH(int, sourceLength);
        QFETCH(int, length);
        auto target = QSharedPointer<KcAudioTrack>::create();
        target->setStart(start);
        target->setLength(targetLength);
        target->setTitle(QStringLiteral("Kept"));
        auto source = QSharedPointer<KcAudioTrack>::create();
        source->setLength(sourceLength);
        source->setTitle(QStringLiteral("Read"));
        source->setComment(QStringLiteral("Filled"));
        source->setChannels(2);
        KcAudioTrackValues::merge(source, target);
        QCOMPARE(target->length(), length);
        QCOMPARE(target->title(), QStringLiteral("Kept"));
        QCOMPARE(target->comment(), QStringLiteral("Filled"));
        QCOMPARE(target->channels(), 0);
    }

    void stopDuringReading()
    {
        FakeProvider ape({QStringLiteral("*.ape")});
        const QStringList files = slowFiles(ape, QStringLiteral("slow"), 500);
        QSignalSpy reported(library, &KcAudioLibrary::newTracksAvailable);
        QSignalSpy added(library, &KcAudioLibrary::additionFinished);
        QSignalSpy end(library, &KcAudioLibrary::signalEndOfProcessing);
        const Qt::HANDLE handle = library->addFiles(files);
        QVERIFY(reported.wait(kJobWaitMs));
        // Reports of the next files queue up meanwhile; the job sees the
        // stop and ends, and what it had reported before is dropped.
        QThread::msleep(100);
        QVERIFY(library->stopThread(static_cast<QThread *>(handle)));
        QTRY_COMPARE_WITH_TIMEOUT(ape.finished.loadRelaxed(), 1, kJobWaitMs);
        QVERIFY(ape.readFiles().size() < files.size());
        QSignalSpy late(library, &KcAudioLibrary::progress);
        const int reportedBefore = int(reported.count());
        QTest::qWait(100);
        QCOMPARE(late.count(), 0);
        QCOMPARE(reported.count(), reportedBefore);
        QCOMPARE(added.count() + end.count(), 0);
        QVERIFY(!library->stopThread(nullptr));
        QVERIFY(!library->stopThread(QThread::currentThread()));
    }

    // A stop while a reader is in a file that does not answer (a network
    // mount gone away) returns at once: the job is woken from its wait for
    // the file, and its thread alone waits for the reader.
    void stopDuringAHungRead()
    {
        FakeProvider ape({QStringLiteral("*.ape")});
        QSemaphore entered;
        QSemaphore gate;
        ape.reading = [&](const QString &) {
            entered.release();
            gate.acquire();
        };
        use({&ape});
        const QStringList files = makeFiles(QStringLiteral("hung"), {QStringLiteral("a.ape")});
        // The library deletes a job's thread once it ended.
        const QPointer<QThread> job = static_cast<QThread *>(library->addFiles(files));
        QVERIFY(entered.tryAcquire(1, kJobWaitMs));
        // The read answers once the stop has returned; should the stop wait
        // for the read after all, a watchdog answers it and says so.
        QSemaphore stopped;
        std::atomic<bool> watchdogFired{false};
        std::thread answer([&] {
            if (!stopped.tryAcquire(1, kctest::waitMs(10000)))
                watchdogFired = true;
            gate.release();
        });
        const auto release = qScopeGuard([&] {
            stopped.release();
            answer.join();
            library->stopAllThreads();
        });
        QVERIFY(library->stopThread(job));
        QVERIFY2(!watchdogFired, "the stop waited for the read");
        QVERIFY(!job->isFinished());
        stopped.release();
        QTRY_VERIFY_WITH_TIMEOUT(!job || job->isFinished(), kJobWaitMs);
        QCOMPARE(ape.finished.loadRelaxed(), 1);
    }

    // Every running job ends when the application quits.
    void stopAll()
    {
        FakeProvider ape({QStringLiteral("*.ape")});
        const QStringList files = slowFiles(ape, QStringLiteral("quit"), 200);
        const auto first = static_cast<QThread *>(library->addFiles(files));
        const auto second = static_cast<QThread *>(library->addDirs({dir.path()}, true));
        QTest::qWait(50);
        library->stopAllThreads();
        QVERIFY(ape.readFiles().size() < files.size());
        QVERIFY(first->isFinished());
        QVERIFY(second->isFinished());
    }

    // A save job that ended just before the stop has its report still on
    // the way: the stop ends the chain there, and no cover job starts.
    void stopAllEndsTheChain()
    {
        FakeProvider ape({QStringLiteral("*.ape")});
        use({&ape});
        const QStringList files =
            makeFiles(QStringLiteral("stopchain"), {QStringLiteral("a.ape"), QStringLiteral("b.ape")});
        QSignalSpy saveStarted(library, &KcAudioLibrary::saveStarted);
        QSignalSpy saved(library, &KcAudioLibrary::saveFinished);
        QSignalSpy updateStarted(library, &KcAudioLibrary::updateStarted);
        // The save job's first progress reaches this thread before its end
        // does: waiting there for the job, then stopping, leaves its end on
        // the way.
        bool stopped = false;
        const QMetaObject::Connection stopAtSaving = connect(
            library, &KcAudioLibrary::progress, this,
            [&](int, int, const QString &comment, Qt::HANDLE job) {
                if (stopped || comment != QLatin1String("Saving..."))
                    return;
                stopped = true;
                QVERIFY(static_cast<QThread *>(job)->wait(kJobWaitMs));
                library->stopAllThreads();
            },
            Qt::DirectConnection);
        const auto disconnect = qScopeGuard([&] { QObject::disconnect(stopAtSaving); });
        library->addFiles(files);
        QVERIFY(saveStarted.wait(kJobWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(stopped, kJobWaitMs);
        QCoreApplication::processEvents();
        QCOMPARE(saved.count(), 0);
        QCOMPARE(updateStarted.count(), 0);
    }

    // Providers withdrawn (one must be unloaded) in the middle of an
    // addition: reading ends there, and what was read is saved by the
    // chain as usual.
    void withdrawnProvidersEndTheReading()
    {
        FakeProvider ape({QStringLiteral("*.ape")});
        const QStringList files = slowFiles(ape, QStringLiteral("withdrawn"), 300);
        QSignalSpy reported(library, &KcAudioLibrary::newTracksAvailable);
        QSignalSpy added(library, &KcAudioLibrary::additionFinished);
        QSignalSpy covers(library, &KcAudioLibrary::updateCoversFinished);
        heldStop.storeRelease(nullptr);
        library->addFiles(files);
        QVERIFY(reported.wait(kJobWaitMs));
        QVERIFY(heldStop.loadAcquire());
        heldStop.loadAcquire()->ref();
        QVERIFY(added.wait(kJobWaitMs));
        QVERIFY(covers.wait(kJobWaitMs));
        QVERIFY(ape.readFiles().size() < files.size());
        QCOMPARE(count(db, "SELECT COUNT(*) FROM \"KcAudioTrack\""), int(reported.size()));
    }

    // A save the database refuses (here as if the disk were full) is logged
    // with the operation and SQLite's words and answers false; the track
    // keeps no id of a row that was never stored.
    void refusedSaveIsLoggedAndReported()
    {
        refuseNewTracks();
        const QSharedPointer<KiAudioTrack> track =
            library->createTrack(dir.filePath(QStringLiteral("full.ape")), 0);
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("^KcAudioLibrary::saveTrack: "
                                                            "database or disk is full \\(SQLite \\d+\\)$")));
        QVERIFY(!library->saveTrack(track));
        QCOMPARE(track->id(), 0u);
    }

    // A single track stored off the GUI thread is tried twice; the loss is
    // logged naming the file and the reason, and told (the caller that asks
    // for the answer gets false on its own thread besides, to take its
    // change back).
    void refusedStoreInThread_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::newRow("answered") << true;
        QTest::newRow("logged") << false;
    }

    void refusedStoreInThread()
    {
        QFETCH(bool, answered);
        // A store that succeeds ends the spell of losses earlier rows began.
        library->saveTrackInThread(library->createTrack(dir.filePath(QStringLiteral("before.ape")), 0));
        QVERIFY(library->stopAllThreads(QDeadlineTimer(kJobWaitMs)));
        refuseNewTracks();
        const QSharedPointer<KiAudioTrack> track =
            library->createTrack(dir.filePath(QStringLiteral("full.ape")), 0);
        QSignalSpy told(library->saveFailures(), &KcSaveFailures::signalSaveFailed);
        jobWarnings.clear();
        previousHandler = qInstallMessageHandler(collectJobWarnings);
        const auto restore = qScopeGuard([] { qInstallMessageHandler(previousHandler); });
        QList<bool> answers;
        QThread *answeredOn = nullptr;
        if (answered)
            library->saveTrackInThread(track, [&](bool stored) {
                answers << stored;
                answeredOn = QThread::currentThread();
            });
        else
            library->saveTrackInThread(track);
        library->stopAllThreads();
        QTest::qWait(0);
        QCOMPARE(answers, answered ? QList<bool>{false} : QList<bool>());
        if (answered)
            QCOMPARE(answeredOn, QThread::currentThread());
        const QStringList warnings = [] {
            QMutexLocker locker(&jobWarningsMutex);
            return jobWarnings;
        }();
        QCOMPARE(warnings.size(), 1);
        QCOMPARE(warnings.first(),
                 QStringLiteral("KcTrackWriter::store: the track %1 was not stored after a second try: "
                                "database or disk is full")
                     .arg(dir.filePath(QStringLiteral("full.ape"))));
        QCOMPARE(told.count(), 1);
        QCOMPARE(track->id(), 0u);
    }

    // A track no addition stored, played and then rated: the writer stores
    // it in one row, with the last values, and its id reaches the track on
    // this thread, which reads it meanwhile (as the views do) without a
    // lock.
    void aNewTrackStoredInThreadGetsItsIdHere()
    {
        const QString file = dir.filePath(QStringLiteral("unstored.ape"));
        const QSharedPointer<KiAudioTrack> track = library->createTrack(file, 0);
        QCOMPARE(track->id(), 0u);
        track->setPlaysCount(1);
        library->saveTrackInThread(track);
        track->setRating(4);
        bool answered = false;
        library->saveTrackInThread(track, [&](bool stored) { answered = stored; });
        quint32 seen = 0;
        QDeadlineTimer deadline(kJobWaitMs);
        while (!answered && !deadline.hasExpired()) {
            seen = track->id();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        QVERIFY(answered);
        QVERIFY(seen == 0 || seen == track->id());
        QVERIFY(track->id() != 0);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM \"KcAudioTrack\" WHERE \"file\" LIKE '%/unstored.ape'"), 1);
        QCOMPARE(count(db, QStringLiteral("SELECT \"rating\" FROM \"KcAudioTrack\" WHERE \"id\" = %1")
                               .arg(track->id())
                               .toUtf8()
                               .constData()),
                 4);
    }

    // Every store fails while the disk is full (a track is stored for each
    // one played): the first loss is logged and told, the others give one
    // line with their count and first files once a store succeeds again.
    void storesLostInARowGiveTwoLines()
    {
        // A store that succeeds ends what earlier tests left.
        library->saveTrackInThread(library->createTrack(dir.filePath(QStringLiteral("before.ape")), 0));
        QVERIFY(library->stopAllThreads(QDeadlineTimer(kJobWaitMs)));
        refuseNewTracks();
        QSignalSpy failed(library->saveFailures(), &KcSaveFailures::signalSaveFailed);
        QSignalSpy recovered(library->saveFailures(), &KcSaveFailures::signalSaveRecovered);
        jobWarnings.clear();
        previousHandler = qInstallMessageHandler(collectJobWarnings);
        const auto restore = qScopeGuard([] { qInstallMessageHandler(previousHandler); });
        for (int i = 0; i < 6; ++i)
            library->saveTrackInThread(
                library->createTrack(dir.filePath(QStringLiteral("%1.ape").arg(i)), 0));
        QVERIFY(library->stopAllThreads(QDeadlineTimer(kJobWaitMs)));
        {
            KcTransaction transaction(db);
            transaction.connection().prepare("DROP TRIGGER full")->step();
            transaction.commit();
        }
        library->saveTrackInThread(library->createTrack(dir.filePath(QStringLiteral("room.ape")), 0));
        QVERIFY(library->stopAllThreads(QDeadlineTimer(kJobWaitMs)));
        const QStringList warnings = [] {
            QMutexLocker locker(&jobWarningsMutex);
            return jobWarnings;
        }();
        QCOMPARE(warnings.size(), 2);
        QVERIFY2(warnings.at(0).startsWith(QStringLiteral("KcTrackWriter::store: the track %1 was not stored")
                                               .arg(dir.filePath(QStringLiteral("0.ape")))),
                 qPrintable(warnings.at(0)));
        QCOMPARE(warnings.at(1),
                 QStringLiteral("KcTrackWriter::store: 5 more tracks were not stored, the first "
                                "of them %1, %2, %3")
                     .arg(dir.filePath(QStringLiteral("1.ape")), dir.filePath(QStringLiteral("2.ape")),
                          dir.filePath(QStringLiteral("3.ape"))));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(recovered.count(), 1);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM \"KcAudioTrack\""), 2);
    }

    // The database turns read-only for the save job's second batch: that
    // batch is tried twice and the job reports it in one warning (after the
    // addition's one line on why its batch was not stored), stores
    // the rest, and is never announced as saved; its chain still ends.
    void lostBatchIsNotAnnouncedAsSaved()
    {
        {
            KcTransaction transaction(db);
            transaction.connection()
                .prepare("CREATE TRIGGER readonly BEFORE INSERT ON \"KcAudioTrack\" "
                         "WHEN NEW.\"file\" LIKE '%/lost1_.ape' "
                         "BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END")
                ->step();
            transaction.commit();
        }
        FakeProvider ape({QStringLiteral("*.ape")});
        use({&ape});
        QStringList names;
        for (int i = 0; i < 25; ++i)
            names.append(QStringLiteral("lost%1.ape").arg(i, 2, 10, QLatin1Char('0')));
        QSignalSpy saveStarted(library, &KcAudioLibrary::saveStarted);
        QSignalSpy saved(library, &KcAudioLibrary::saveFinished);
        QSignalSpy end(library, &KcAudioLibrary::signalEndOfProcessing);
        jobWarnings.clear();
        previousHandler = qInstallMessageHandler(collectJobWarnings);
        const auto restore = qScopeGuard([] { qInstallMessageHandler(previousHandler); });
        library->addFiles(makeFiles(QStringLiteral("lost"), names));
        QVERIFY(end.wait(kJobWaitMs));
        QCOMPARE(saveStarted.count(), 1);
        QCOMPARE(handles(end), QList<Qt::HANDLE>{saveStarted.first().at(1).value<Qt::HANDLE>()});
        QCOMPARE(saved.count(), 0);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM \"KcAudioTrack\""), 15);
        const QStringList warnings = [] {
            QMutexLocker locker(&jobWarningsMutex);
            return jobWarnings;
        }();
        // The addition's writer, which the save job follows, says why once.
        QCOMPARE(warnings.size(), 2);
        QVERIFY2(warnings.first().startsWith(
                     QLatin1String("KcAudioLibraryWorker::readFiles: attempt to write a readonly database")),
                 qPrintable(warnings.first()));
        QVERIFY2(
            warnings.last().startsWith(QLatin1String("KcAudioLibraryWorker::saveJob: 10 of 25 tracks were "
                                                     "not stored after a second try")),
            qPrintable(warnings.last()));
    }

    // The disk fills before an addition is stored: each batch and each
    // second try of the save job is refused. The user is told once, naming
    // the tracks and the full disk; what was stored before stays; the
    // playlists get the tracks unstored and never hear them announced as
    // saved. Once there is room again the next save says so.
    void fullDiskIsToldOnce()
    {
        FakeProvider ape({QStringLiteral("*.ape")});
        use({&ape});
        QSignalSpy covers(library, &KcAudioLibrary::updateCoversFinished);
        library->addFiles(
            makeFiles(QStringLiteral("before"), {QStringLiteral("a.ape"), QStringLiteral("b.ape")}));
        QVERIFY(covers.wait(kJobWaitMs));
        QCOMPARE(count(db, "SELECT COUNT(*) FROM \"KcAudioTrack\""), 2);

        QSignalSpy failed(library->saveFailures(), &KcSaveFailures::signalSaveFailed);
        QSignalSpy recovered(library->saveFailures(), &KcSaveFailures::signalSaveRecovered);
        QSignalSpy reported(library, &KcAudioLibrary::newTracksAvailable);
        QSignalSpy saved(library, &KcAudioLibrary::saveFinished);
        QStringList names;
        for (int i = 0; i < 12; ++i)
            names.append(QStringLiteral("full%1.ape").arg(i, 2, 10, QLatin1Char('0')));
        const QStringList files = makeFiles(QStringLiteral("full"), names);
        // A title longer than a page: every row needs a page of its own.
        ape.title = QString(5000, QLatin1Char('t'));
        QSignalSpy waiting(library->saveFailures(), &KcSaveFailures::jobSaveFailed);
        {
            const KcFullDisk full;
            db->releaseIdleConnections();
            library->addFiles(files);
            QVERIFY(waiting.wait(kJobWaitMs));
            // The job waits for room and tries again (after 250 ms, then
            // 500 ms): told once, nothing lost, nothing announced as saved.
            QTest::qWait(1000);
            QCOMPARE(waiting.count(), 1);
            QCOMPARE(waiting.first().at(0).value<kdb::KeDbCause>(), kdb::KeDbCause::DiskFull);
            QCOMPARE(failed.count(), 0);
            QCOMPARE(saved.count(), 0);
            QCOMPARE(count(db, "SELECT COUNT(*) FROM \"KcAudioTrack\""), 2);
            QVERIFY(library->stopAllThreads(QDeadlineTimer(kJobWaitMs)));
            db->releaseIdleConnections();
        }
        QCOMPARE(count(db, "SELECT COUNT(*) FROM \"KcAudioTrack\" WHERE \"file\" LIKE '%/before/_.ape'"), 2);
        QCOMPARE(recovered.count(), 0);
    }

    void saveInThread()
    {
        const QSharedPointer<KiAudioTrack> track =
            library->createTrack(dir.filePath(QStringLiteral("one.ape")), 0);
        library->saveTrackInThread(track);
        // The worker writes the id under the track's lock.
        const auto stored = [entity = qSharedPointerDynamicCast<library::KcLibraryEntity>(track)] {
            QMutexLocker locker(&entity->fieldsMutex());
            return entity->id() != 0;
        };
        QTRY_VERIFY(stored());
    }

    // A store's connection closes at the next tick without stores: a track
    // stored for each one played keeps neither a page cache nor a mapping
    // of the file.
    void storeInThreadLetsGoOfTheDatabase()
    {
        const QString file =
            QFileInfo(dir.filePath(QStringLiteral("%1-.data").arg(QTest::currentTestFunction())))
                .canonicalFilePath();
        const auto tick = [this] { QMetaObject::invokeMethod(library, "onUpdateTimerTimeout"); };
        tick(); // what earlier tests' jobs left is given back now
        library->saveTrackInThread(library->createTrack(dir.filePath(QStringLiteral("one.ape")), 0));
        QTRY_VERIFY_WITH_TIMEOUT(count(db, "SELECT COUNT(*) FROM \"KcAudioTrack\"") == 1, kJobWaitMs);
        QVERIFY(openedByThisProcess(file));
        QTRY_VERIFY_WITH_TIMEOUT((tick(), !openedByThisProcess(file)), kJobWaitMs);
    }

    // The GUI thread goes on changing a track while workers save it: every
    // save reads whole values, and the save started last stores the last.
    void saveInThreadWhileChanged()
    {
        const QSharedPointer<KiAudioTrack> track =
            library->createTrack(dir.filePath(QStringLiteral("busy.ape")), 0);
        for (int i = 0; i < 20; ++i)
            library->saveTrackInThread(track);
        const int last = 20000;
        for (int i = 1; i <= last; ++i) {
            track->setTitle(QStringLiteral("Title %1").arg(i));
            track->setPlaysCount(i);
        }
        library->saveTrackInThread(track);
        // Quitting waits for the saves under way.
        library->stopAllThreads();
        QCOMPARE(count(db, "SELECT COUNT(*) FROM \"KcAudioTrack\""), 1);
        QCOMPARE(count(db, "SELECT \"playsCount\" FROM \"KcAudioTrack\" WHERE \"title\" = 'Title 20000'"),
                 last);
    }

    void updateEmptyListFinishes()
    {
        QSignalSpy finished(library, &KcAudioLibrary::updateTagsFinished);
        library->updateTracksTags({});
        QVERIFY(finished.wait(kJobWaitMs));
    }

    // Last: the application's event loop ends here, and with it every job.
    void quitStopsJobs()
    {
        FakeProvider ape({QStringLiteral("*.ape")});
        const QStringList files = slowFiles(ape, QStringLiteral("exit"), 200);
        const QPointer<QThread> job = static_cast<QThread *>(library->addFiles(files));
        QTimer::singleShot(50, qApp, &QCoreApplication::quit);
        qApp->exec();
        QVERIFY(ape.readFiles().size() < files.size());
        QVERIFY(!job || job->isFinished());
    }
};

QTEST_MAIN(TestKcAudioLibraryWorker)
#include "tst_kcaudiolibraryworker.moc"
