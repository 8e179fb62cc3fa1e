// KcAudioLibrary: set-up: the one instance, its database, the text decoder,
// the source of track providers and the tag reader.
#include "library/audio/kcaudiolibrary.h"

#include "library/audio/kclivetracks.h"
#include "library/audio/kctrackwriter.h"
#include "library/kclibraryentity.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QTimer>

using namespace sdk::library::audio;

namespace library::audio
{

namespace
{

KcAudioLibrary *self = nullptr;

} // namespace

// Static, so setDatabase can be called before the instance exists.
QSharedPointer<kdb::KcDatabase> KcAudioLibrary::db;

KcAudioLibrary *KcAudioLibrary::instance(QObject *parent)
{
    if (!self)
        self = new KcAudioLibrary(parent);
    else
        self->setParent(parent);
    return self;
}

KcAudioLibrary::KcAudioLibrary(QObject *parent)
    : QObject(parent), failures(new KcSaveFailures(this)), skipped(new KcSkippedFiles(this))
{
    // The list is registered under both spellings because the signals and slots name it in
    // different ways, and Qt looks up the arguments of a queued call by type name.
    qRegisterMetaType<KdAudioTracks>("QList<QSharedPointer<sdk::library::audio::KiAudioTrack>>");
    qRegisterMetaType<KdAudioTracks>("sdk::library::audio::KdAudioTracks");
    qRegisterMetaType<Qt::HANDLE>("Qt::HANDLE");
    connect(&updateTimer, SIGNAL(timeout()), this, SLOT(onUpdateTimerTimeout()));
    KcLibraryEntity::setHashWatcher(this);
    updateTimer.start(5000);
    trackWriter = new KcTrackWriter(this);
    // Each start of this timer runs cleanSlice once; a further slice needs another start.
    cleaningTimer.setSingleShot(true);
    connect(&cleaningTimer, &QTimer::timeout, this, &KcAudioLibrary::cleanSlice);
    // Without an application object nothing is connected, and stopping the jobs is then up to the
    // caller.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] { stopAllThreads(); });
}

void KcAudioLibrary::setDatabase(const QSharedPointer<kdb::KcDatabase> &database)
{
    // Live tracks are found by id, and an id from the old database may belong to another track in
    // the new one. Setting the same database again keeps them.
    if (database != db)
        KcLiveTracks::instance().clear();
    db = database;
}

void KcAudioLibrary::setTextDecoder(const TextDecoder &decoder)
{
    textDecoder = decoder;
}

void KcAudioLibrary::setTrackProviders(const ProviderAcquire &acquire, const ProviderRelease &release)
{
    providerAcquire = acquire;
    providerRelease = release;
}

void KcAudioLibrary::setTagReader(KiAudioTagReader *tagReader)
{
    QMutexLocker locker(&tagReaderMutex);
    reader = tagReader;
}

KiAudioTagReader *KcAudioLibrary::tagReader() const
{
    QMutexLocker locker(&tagReaderMutex);
    return reader;
}

QList<KiPlugin *> KcAudioLibrary::acquireTrackProviders(QAtomicInt *stop)
{
    return providerAcquire ? providerAcquire(stop) : QList<KiPlugin *>();
}

// Does nothing without a source, just as acquireTrackProviders then answers an empty list, so a
// job can call the pair without checking.
void KcAudioLibrary::releaseTrackProviders(QAtomicInt *stop)
{
    if (providerRelease)
        providerRelease(stop);
}

} // namespace library::audio
