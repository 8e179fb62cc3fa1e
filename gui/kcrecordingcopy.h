#ifndef KCRECORDINGCOPY_H
#define KCRECORDINGCOPY_H

#include <QString>
#include <QThread>

#include <memory>

class QTemporaryFile;

// Copies a finished recording (over 600 MB an hour) from its temporary file
// to where the user saved it, on a thread of its own, so that the windows
// stay responsive. The target is written beside itself and put in place only
// once the copy is complete: a file there is replaced by a whole recording
// or not at all.
//
// Owns the temporary file from construction: it goes with the object after
// a copy that succeeded, and stays on the disk after one that failed. Made,
// started and destroyed on the GUI thread; the destructor waits for the
// copy, which is not stopped (a stopped copy would lose the recording).
class KcRecordingCopy : public QThread
{
    Q_OBJECT
public:
    KcRecordingCopy(QTemporaryFile *recording, const QString &target, QObject *parent = nullptr);
    ~KcRecordingCopy() override;

    const QString &target() const { return targetName; }
    // Where the recording stays when the copy failed.
    QString recordingName() const;

Q_SIGNALS:
    // Once, from the copying thread: error is empty when the copy is
    // complete, else why it failed.
    void copied(QString error);

protected:
    void run() override;

private:
    std::unique_ptr<QTemporaryFile> recording;
    const QString targetName;
};

#endif // KCRECORDINGCOPY_H
