#ifndef KCSAVEFAILURES_H
#define KCSAVEFAILURES_H

#include "library/db/kexdbexception.h"

#include <QAtomicInt>
#include <QObject>
#include <QString>

namespace library::audio
{

// Tells when the library loses tracks: remembers the cause of the latest
// save that failed, announces each loss with the user's message, and the
// first save that succeeds after a loss was announced. Any thread; the
// signals are emitted on the calling thread.
class KcSaveFailures : public QObject
{
    Q_OBJECT
public:
    explicit KcSaveFailures(QObject *parent = nullptr);

    // A save failed with error.
    void failed(const kdb::KexDbException &error);
    // count tracks, the first of them first, were not stored after their
    // second try: signalSaveFailed with the latest cause, unless the file
    // was found damaged (the database's damage observer tells that once).
    void lost(qsizetype count, const QString &first);
    // A save succeeded: signalSaveRecovered once after an announced loss.
    void saved();

Q_SIGNALS:
    // text is the user's message, naming what was not stored and why.
    void signalSaveFailed(QString text);
    // The library is written again.
    void signalSaveRecovered();
    // The save job threadId cannot store tracks for the disk (full,
    // read-only, failing): they wait for the next try. Once per spell.
    void jobSaveFailed(kdb::KeDbCause cause, Qt::HANDLE threadId);
    // The save job stored tracks again after jobSaveFailed.
    void jobSaveRecovered(Qt::HANDLE threadId);

private:
    QAtomicInt m_cause{int(kdb::KeDbCause::Refused)};
    QAtomicInt m_told{0};
};

} // namespace library::audio

#endif // KCSAVEFAILURES_H
