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
    m_told.storeRelease(1);
    const QString why = kdb::describe(kdb::KeDbCause(m_cause.loadAcquire()));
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
