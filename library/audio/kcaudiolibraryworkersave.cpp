// KcAudioLibraryWorker: the save job, which stores its tracks in large
// transactions and waits out a failing disk.
#include "library/audio/kcaudiolibraryworker.h"

#include "common/kexthreadinterruption.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/audio/kcaudiolibraryworkershared.h"
#include "library/audio/kcsavefailures.h"
#include "library/kclibrarylog.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

#include <optional>
#include <utility>

using namespace sdk::library::audio;

namespace library::audio
{

using kcworker::batchSize;

namespace
{

// A save job stores this many tracks in one transaction; a transaction the
// database rolled back twice is stored again in batches of batchSize, so
// that one bad track costs its neighbours in the small batch only.
constexpr int saveBatchSize = 500;

} // namespace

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
    // Tells the tracks up to position `to` (not included) saved, one report
    // each.
    const auto tellSaved = [&](int to) {
        reportPressure.admit(to - reported);
        QList<Report> saved;
        saved.reserve(to - reported);
        while (reported < to)
            saved.append({{}, total, ++reported});
        report(std::move(saved));
    };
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
                tellSaved(i + 1);
                batch.clear();
                positions.clear();
            } else if (const int settled = batch.isEmpty() ? i + 1 : positions.first();
                       settled - reported >= saveBatchSize) {
                // The tracks before the batch's first are saved or were
                // stored by the addition: a long run of those is told as it
                // is passed, not all at the end in one list.
                tellSaved(settled);
            }
        }
    } catch (const KexThreadInterruption &) {
        return;
    }
    // A job that lost tracks is never announced as saved; the library ends
    // its chain without it.
    if (lost) {
        qCWarning(lcLibrary).noquote()
            << QStringLiteral("KcAudioLibraryWorker::saveJob: %1 of %2 tracks were not stored "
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
            failure->warn("KcAudioLibrary::tryToSaveTracks");
            if (++refusals == 2)
                return false;
            continue;
        }
        if (!std::exchange(*failing, true)) {
            failure->warn("KcAudioLibraryWorker::saveSurely");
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

} // namespace library::audio
