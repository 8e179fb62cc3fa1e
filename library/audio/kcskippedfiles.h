#ifndef KCSKIPPEDFILES_H
#define KCSKIPPEDFILES_H

#include <QObject>
#include <QString>

namespace library::audio
{

// Tells of the files named as audio that an addition passed over while it
// read others (not audio, or damaged), and of those that did not answer,
// beside the library's own signals, whose order callers
// of its meta-object rely on. Owned by the library; emitted on the GUI
// thread, before the addition's additionFinished.
class KcSkippedFiles : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    // count files of the addition threadId were not read; first is the
    // first of them, as it was given.
    void filesSkipped(int count, QString first, Qt::HANDLE threadId);
    // count files of the addition threadId did not answer in time (their
    // disk or network share stopped answering) and were passed over; first
    // is the first of them.
    void filesUnanswered(int count, QString first, Qt::HANDLE threadId);
};

} // namespace library::audio

#endif // KCSKIPPEDFILES_H
