/*
 * Creates an audio stream from an internet address or a local path and reports it by signal. The
 * kind of location is decided once and sets the byte encoding, the library call and the isUrl flag
 * sent along.
 */
#include "plugins/bassengine/kccreatestreamthread.h"

#include "platform/audio/kcaudio.h"
#include "sdk/kasoundengineplugin.h"
#include "sdk/kclocalfilename.h"
#include "sdk/kcstreamaddress.h"

KcCreateStreamThread::KcCreateStreamThread(const QString &location, KcSoundEngineConnector *givenConnector,
                                           QObject *parent)
    : QThread(parent), url(location), connector(givenConnector)
{
}

void KcCreateStreamThread::run()
{
    const bool isUrl = KcStreamAddress::isAddress(url);
    const QByteArray location = isUrl ? url.toUtf8() : KcLocalFileName::encode(url);
    HSTREAM stream = 0;
    if (isUrl) {
        if (connector)
            Q_EMIT connector->connecting();
        // The last point where a request can stop the thread; one made during the connection
        // attempt still ends in a signal.
        if (isInterruptionRequested())
            return;
        stream = BASS_StreamCreateURL(location.constData(), 0,
                                      BASS_STREAM_BLOCK | BASS_STREAM_STATUS | BASS_STREAM_AUTOFREE, nullptr,
                                      nullptr);
        // Stored before signalError is emitted, so its receiver finds the reason set.
        if (!stream)
            m_failure = kcLastUrlFailure(&m_httpStatus);
    } else {
        stream = BASS_StreamCreateFile(0, location.constData(), 0, 0, BASS_STREAM_AUTOFREE);
    }
    if (stream)
        Q_EMIT signalStreamCreated(reinterpret_cast<Qt::HANDLE>(quintptr(stream)), isUrl);
    else
        Q_EMIT signalError(BASS_ErrorGetCode());
}
