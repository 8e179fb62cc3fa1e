#ifndef KCCREATESTREAMTHREAD_H
#define KCCREATESTREAMTHREAD_H

#include "platform/audio/net/kcaudionet.h"

#include <QThread>

class KcSoundEngineConnector;

// Opens one location in the audio library on a thread of its own, so that a
// slow file system or server never blocks the GUI thread. Internet addresses
// (KcStreamAddress: "http://", "https://", "ftp://") are announced with the
// connector's connecting() first. The result comes as signalStreamCreated
// (stream handle, isUrl) or signalError(library error code, read on this
// thread). The engine tags each thread with the generation of the open() that
// started it and ignores results of older generations; an interruption
// requested before the station is asked for ends the thread without a result.
class KcCreateStreamThread : public QThread
{
    Q_OBJECT
public:
    KcCreateStreamThread(const QString &location, KcSoundEngineConnector *connector,
                         QObject *parent = nullptr);

    quint64 generation() const { return m_generation; }
    void setGeneration(quint64 generation) { m_generation = generation; }
    // Once signalError came for an internet address: why the station failed,
    // and the status of an HTTP error answer.
    KcUrlFailure failure() const { return m_failure; }
    int httpStatus() const { return m_httpStatus; }

Q_SIGNALS:
    void signalStreamCreated(Qt::HANDLE stream, bool isUrl);
    void signalError(int errorCode);

protected:
    void run() override;

private:
    QString url;
    KcSoundEngineConnector *connector; // not owned; may be null
    quint64 m_generation = 0;
    KcUrlFailure m_failure = KcUrlFailure::None;
    int m_httpStatus = 0;
};

#endif // KCCREATESTREAMTHREAD_H
