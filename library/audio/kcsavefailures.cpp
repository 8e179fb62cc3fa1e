#include "library/audio/kcsavefailures.h"

namespace library::audio
{

KcSaveFailures::KcSaveFailures(QObject *parent) : QObject(parent) {}

void KcSaveFailures::failed(const kdb::KexDbException &error)
{
    const Cause cause = error.diskFull()   ? Cause::DiskFull
                        : error.readOnly() ? Cause::ReadOnly
                                           : Cause::Refused;
    m_cause.storeRelease(int(cause));
}

void KcSaveFailures::lost(qsizetype count, const QString &first)
{
    m_told.storeRelease(1);
    QString why;
    switch (Cause(m_cause.loadAcquire())) {
    case Cause::DiskFull:
        why = tr("the disk is full");
        break;
    case Cause::ReadOnly:
        why = tr("the database file may not be written");
        break;
    case Cause::Refused:
        why = tr("the database refused the change");
        break;
    }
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
