#include "plugins/bassengine/kcbasscapture.h"

#include "platform/audio/dsp/kcaudioencode.h"

#include <QDebug>
#include <QFile>

namespace
{
void logBassError()
{
    qDebug().noquote() << QStringLiteral("BASS Error. Code = %1").arg(BASS_ErrorGetCode());
}
} // namespace

bool KcBassCapture::start(QIODevice *device, HSTREAM stream, bool bassInitialised)
{
    if (!bassInitialised)
        return false;
    if (captureDevice) {
        if (captureDevice->isOpen())
            captureDevice->close();
        BASS_Encode_StopEx(m_encodedStream, 1);
        captureDevice = nullptr;
        m_encodedStream = 0;
    }
    auto *file = qobject_cast<QFile *>(device);
    if (!file || !file->isOpen())
        return false;
    if (!BASS_Encode_Start(stream, file->fileName().toLocal8Bit().constData(),
                           BASS_ENCODE_PCM | BASS_ENCODE_AUTOFREE, nullptr, nullptr)) {
        logBassError();
        return false;
    }
    captureDevice = device;
    m_encodedStream = stream;
    return true;
}

bool KcBassCapture::stop(HSTREAM stream)
{
    if (!captureDevice)
        return false;
    captureDevice = nullptr;
    m_encodedStream = 0;
    // The encoder ends with its stream: after a stop or the stream's end
    // there is nothing left to stop (false), and that is no error to log.
    if (!BASS_Encode_StopEx(stream, 1)) {
        if (stream != 0 && BASS_ErrorGetCode() != BASS_ERROR_HANDLE)
            logBassError();
        return false;
    }
    return true;
}
