#include "library/audio/kcsavefailures.h"

namespace library::audio
{

KcSaveFailures::KcSaveFailures(QObject *parent) : QObject(parent) {}

void KcSaveFailures::failed(const kdb::KexDbException &error)
{
    m_cause.storeRelease(int(error.cause()));
}

void KcSaveFailures::lost(qsizetype count, const QString &first)
{
    const auto cause = kdb::KeDbCause(m_cause.loadAcquire());
    // A damaged file is told once for all its refusals, by whoever holds the
    // database (KcDatabase::setDamageObserver); the loss was logged.
    if (cause == kdb::KeDbCause::Damaged)
        return;
    m_told.storeRelease(1);
    const QString why = kdb::describe(cause);
    Q_EMIT signalSaveFailed(
        count == 1
            ? tr("The library could not store the track %1: %2.").arg(first, why)
            : tr("The library could not store %n tracks, the first of them %1: %2.", nullptr, int(count))
                  .arg(first, why));
}

void KcSaveFailures::saved()
{
    if (m_told.testAndSetAcquire(1, 0))
        Q_EMIT signalSaveRecovered();
}

} // namespace library::audio
