/*
 * Ties one library encoder to one open file device. start() ends an earlier recording, lets the
 * library write to the path of the new device, and only then records the device and stream as
 * current. stop() forgets them and ends the encoder on the stream it is given. Failures during a
 * recording arrive through the encoder's notification and leave by the connector.
 */
#include "plugins/bassengine/kcbasscapture.h"

#include "platform/audio/dsp/kcaudioencode.h"
#include "plugins/bassengine/kcbassenginelog.h"

#include <QFile>

#include <cerrno>

namespace
{
void logBassError()
{
    qCWarning(lcBassEngine).noquote()
        << QStringLiteral("KcBassCapture::stop: BASS Error. Code = %1").arg(BASS_ErrorGetCode());
}

// user is the engine's connector, which outlives its encoders.
void onEncoderFailure(DWORD, DWORD, void *user)
{
    Q_EMIT static_cast<KcSoundEngineConnector *>(user)->captureFailed(qt_error_string(errno));
}
} // namespace

bool KcBassCapture::start(QIODevice *device, HSTREAM stream, bool bassInitialised)
{
    if (!bassInitialised)
        return false;
    if (captureDevice) {
        if (captureDevice->isOpen())
            captureDevice->close();
        // Stopped on the stream it was started on, which need not be the stream passed to this
        // call.
        BASS_Encode_StopEx(m_encodedStream, 1);
        captureDevice = nullptr;
        m_encodedStream = 0;
    }
    auto *file = qobject_cast<QFile *>(device);
    if (!file || !file->isOpen())
        return false;
    const DWORD encoder = BASS_Encode_Start(stream, file->fileName().toLocal8Bit().constData(),
                                            BASS_ENCODE_PCM | BASS_ENCODE_AUTOFREE, nullptr, nullptr);
    if (!encoder) {
        // Both error codes are taken before anything else is called, since building or writing the
        // log message could overwrite them. errno explains the failure only when the library
        // reports that the file could not be created.
        const int reason = errno;
        const int code = BASS_ErrorGetCode();
        qCWarning(lcBassEngine).noquote()
            << QStringLiteral("KcBassCapture::start: cannot record into %1: %2")
                   .arg(file->fileName(), code == BASS_ERROR_CREATE
                                              ? qt_error_string(reason)
                                              : QStringLiteral("sound library error %1").arg(code));
        return false;
    }
    BASS_Encode_SetNotify(encoder, onEncoderFailure, m_connector);
    // Set only after the encoder exists, so isCapturing() stays false after a failed start.
    captureDevice = device;
    m_encodedStream = stream;
    return true;
}

bool KcBassCapture::stop(HSTREAM stream)
{
    if (!captureDevice)
        return false;
    // Cleared before the library is asked, so the recording counts as ended whatever the answer
    // is.
    captureDevice = nullptr;
    m_encodedStream = 0;
    // The encoder ends with its stream: after a stop or the stream's end
    // there is nothing left to stop (false), and that is no error to log.
    const BOOL stopped = BASS_Encode_StopEx(stream, 1);
    if (!stopped) {
        if (stream != 0 && BASS_ErrorGetCode() != BASS_ERROR_HANDLE)
            logBassError();
        return false;
    }
    return true;
}
